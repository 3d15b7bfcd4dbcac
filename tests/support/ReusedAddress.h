#pragma once
#include <cstddef>
#include <new>

namespace hr::test {

// Mixed into a test class, this hands the address of the last freed instance to the next
// one made, as a busy allocator would: a stale pointer then aliases a live object. The
// sanitizers' quarantine never reuses memory that soon, which hides exactly these faults.
// One slot per class; further instances while it is taken come from the heap.
template <class T>
class ReusedAddress {
 public:
  static void* operator new(std::size_t size) {
    if (size <= sizeof(slot_) && !taken_) {
      taken_ = true;
      return slot_;
    }
    return ::operator new(size);
  }
  static void operator delete(void* p) {
    if (p == slot_)
      taken_ = false;
    else
      ::operator delete(p);
  }

 private:
  alignas(std::max_align_t) static inline unsigned char slot_[1024];
  static inline bool taken_ = false;
};

}  // namespace hr::test
