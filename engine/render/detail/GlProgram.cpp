/*
 * Compiles a vertex and a fragment body, each behind the shared GLSL preamble, links them and
 * answers uniform lookups through a cache. The new program replaces the old one only after linking
 * succeeds, so a failed build leaves the earlier program and its locations in use. The destructor
 * makes a GL call too, so the context must still be current when a built program dies.
 */
#include "engine/render/detail/GlProgram.h"

#include <vector>

namespace hr {

namespace {
GLuint compile(GLenum kind, const std::string& body, std::string& error) {
  std::string src = std::string(GlslPreamble()) + body;
  const char* p = src.c_str();
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint n = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &n);
    // A log length of 0 still gets one zeroed char, so the error text is empty, not unterminated.
    std::vector<char> log(static_cast<size_t>(n > 1 ? n : 1));
    glGetShaderInfoLog(s, n, nullptr, log.data());
    error = (kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + std::string(log.data());
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

bool GlProgram::build(const std::string& vertexBody, const std::string& fragmentBody, std::string& error) {
  GLuint vs = compile(GL_VERTEX_SHADER, vertexBody, error);
  if (!vs) return false;
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentBody, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint n = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &n);
    std::vector<char> log(static_cast<size_t>(n > 1 ? n : 1));
    glGetProgramInfoLog(p, n, nullptr, log.data());
    error = "link: " + std::string(log.data());
    glDeleteProgram(p);
    return false;
  }
  if (id_) glDeleteProgram(id_);
  id_ = p;
  // Uniform locations belong to one linked program and mean nothing for its successor.
  locs_.clear();
  return true;
}

GLint GlProgram::loc(const std::string& name) {
  auto it = locs_.find(name);
  if (it != locs_.end()) return it->second;
  GLint l = glGetUniformLocation(id_, name.c_str());
  // A -1 is kept too, so a missing uniform asks the driver once per build.
  locs_.emplace(name, l);
  return l;
}

}  // namespace hr
