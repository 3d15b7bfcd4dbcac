#pragma once

// Registers the "RadialBlur" image effect the race camera's blur draws with: the picture
// smeared along lines through "_Center", more as "_BlurScale" grows.
void RegisterRadialBlurShader();
