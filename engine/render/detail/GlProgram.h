#pragma once
#include <string>
#include <unordered_map>

#include "engine/platform/detail/GlApi.h"

namespace hr {

// A linked shader program with a cache of uniform locations.
class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links; false with `error` holding the driver's log.
  bool build(const std::string& vertexBody, const std::string& fragmentBody, std::string& error);
  bool ok() const { return id_ != 0; }
  void use() const { glUseProgram(id_); }
  // -1 when the program has no such active uniform.
  GLint loc(const std::string& name);

 private:
  GLuint id_ = 0;
  std::unordered_map<std::string, GLint> locs_;
};

}  // namespace hr
