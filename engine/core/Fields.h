#pragma once
#include <functional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Object.h"

namespace hr {

// One scene field of a component, type-erased: enough to copy it and to find the
// references it holds.
struct Field {
  const char* name = "";
  void* ptr = nullptr;
  std::type_index type = typeid(void);
  void (*copy)(void* dst, const void* src) = nullptr;
  // Calls `f` on every object reference the field holds; null for plain values.
  void (*forEachRef)(void* ptr, const std::function<void(RefBase&)>& f) = nullptr;
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

template <class T>
Field makeField(const char* name, T& value) {
  Field f;
  f.name = name;
  f.ptr = &value;
  f.type = typeid(T);
  if constexpr (std::is_copy_assignable_v<T>)
    f.copy = [](void* d, const void* s) { *static_cast<T*>(d) = *static_cast<const T*>(s); };
  if constexpr (IsRef<T>::value) {
    f.forEachRef = [](void* p, const std::function<void(RefBase&)>& fn) { fn(*static_cast<T*>(p)); };
  } else if constexpr (requires { typename T::value_type; } && !std::is_same_v<T, std::string>) {
    if constexpr (IsRef<typename T::value_type>::value)
      f.forEachRef = [](void* p, const std::function<void(RefBase&)>& fn) {
        for (auto& r : *static_cast<T*>(p)) fn(r);
      };
  }
  return f;
}

// Walks a component's scene fields. Components call `v("name", field)` for each one.
class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  template <class T>
  void operator()(const char* name, T& value) {
    visitField(makeField(name, value));
  }
  virtual void visitField(const Field& f) = 0;
};

// Collects the fields into a list, in visiting order.
class FieldCollector : public FieldVisitor {
 public:
  std::vector<Field> fields;
  void visitField(const Field& f) override { fields.push_back(f); }
};

}  // namespace hr
