/*
 * Keeps every parameter in one map by name, where a setter replaces the value and its type
 * together and a getter asks for one exact type.
 */
#include "engine/anim/Animator.h"


namespace hr {
namespace {

// Types are never converted: after SetInteger stores 3, GetFloat on the same name gives 0, just as
// for a missing name.
template <class T, class V>
T read(const V& params, const std::string& name) {
  auto it = params.find(name);
  if (it == params.end()) return T{};
  if (const T* p = std::get_if<T>(&it->second)) return *p;
  return T{};
}

}  // namespace

void Animator::SetFloat(const std::string& name, float value) { params_[name] = value; }
float Animator::GetFloat(const std::string& name) const { return read<float>(params_, name); }
void Animator::SetInteger(const std::string& name, int value) { params_[name] = value; }
int Animator::GetInteger(const std::string& name) const { return read<int>(params_, name); }
void Animator::SetBool(const std::string& name, bool value) { params_[name] = value; }
bool Animator::GetBool(const std::string& name) const { return read<bool>(params_, name); }
void Animator::SetTrigger(const std::string& name) { params_[name] = Trigger{true}; }
void Animator::ResetTrigger(const std::string& name) { params_[name] = Trigger{false}; }
bool Animator::GetTrigger(const std::string& name) const { return read<Trigger>(params_, name).set; }

// Clears the flag in place and keeps the entry, so HasParameter stays true afterwards. With
// several callers, only the first sees each set trigger.
bool Animator::ConsumeTrigger(const std::string& name) {
  auto it = params_.find(name);
  if (it == params_.end()) return false;
  auto* t = std::get_if<Trigger>(&it->second);
  if (!t || !t->set) return false;
  t->set = false;
  return true;
}

void Animator::visit(FieldVisitor& v) {
  Behaviour::visit(v);
  v("speed", speed);
  v("parameters", params_);
}

}  // namespace hr
