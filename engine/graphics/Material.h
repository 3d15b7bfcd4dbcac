/*
 * Holds what a surface is drawn with: pixel data in a texture, and a material that pairs a shader
 * name with fixed settings and named properties. The named values live in three separate maps by
 * type, so one name can exist in more than one of them. Setters add or overwrite, and getters
 * return a fallback for an absent name without adding it.
 */
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace hr {

// RGBA8 pixels, bottom row first.
class Texture {
 public:
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  bool filterLinear = true;
  bool repeat = true;
  unsigned version = 1;
  std::shared_ptr<void> gpu;
  static std::shared_ptr<Texture> Solid(Color c);
};

// Shader name, colour, texture and named float/vector/colour properties.
// Known shaders: "Lit" (default), "Unlit", "Sprite", "Particle", "Sky", and image effects
// registered by name with the renderer.
class Material {
 public:
  Material() = default;
  explicit Material(std::string shader_) : shader(std::move(shader_)) {}
  std::string shader = "Lit";
  Color color = Color::white();
  std::shared_ptr<Texture> mainTexture;
  bool transparent = false;
  bool doubleSided = false;
  int renderQueue = 2000;

  void SetFloat(const std::string& n, float v) { floats[n] = v; }
  float GetFloat(const std::string& n, float def = 0.f) const {
    auto it = floats.find(n);
    return it == floats.end() ? def : it->second;
  }
  // Tells a value that was set from a getter's fallback, whichever map holds it.
  bool HasProperty(const std::string& n) const { return floats.count(n) || vectors.count(n) || colors.count(n); }
  void SetVector(const std::string& n, Vector3 v) { vectors[n] = v; }
  Vector3 GetVector(const std::string& n) const {
    auto it = vectors.find(n);
    return it == vectors.end() ? Vector3{} : it->second;
  }
  void SetColor(const std::string& n, Color c) { colors[n] = c; }
  // An absent colour reads as white, which leaves a colour it multiplies unchanged.
  Color GetColor(const std::string& n) const {
    auto it = colors.find(n);
    return it == colors.end() ? Color::white() : it->second;
  }

  std::map<std::string, float> floats;
  std::map<std::string, Vector3> vectors;
  std::map<std::string, Color> colors;
};

}  // namespace hr
