/* The PNG writer that Debian's libstb gives the desktop build, compiled for the browser. */
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
