#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace hr {

// A list of callbacks without arguments (a button's onClick).
// Invoke runs the listeners present when it starts, so a listener may add or remove listeners.
class UiEvent {
 public:
  // Returns an id for RemoveListener.
  int AddListener(std::function<void()> f) {
    listeners_.emplace_back(++nextId_, std::move(f));
    return nextId_;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  void Invoke() const {
    auto copy = listeners_;
    for (auto& l : copy)
      if (l.second) l.second();
  }

 private:
  std::vector<std::pair<int, std::function<void()>>> listeners_;
  int nextId_ = 0;
};

}  // namespace hr
