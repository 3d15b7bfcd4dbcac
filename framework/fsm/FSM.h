#pragma once
#include <functional>
#include <map>
#include <string>

namespace Korvane::Game {

using FSMStateEventDg = std::function<void()>;

// The callbacks of one state; each may be empty.
struct FSMStateInfo {
  FSMStateInfo() = default;
  FSMStateInfo(FSMStateEventDg _enter, FSMStateEventDg _update, FSMStateEventDg _exit)
      : enter(std::move(_enter)), update(std::move(_update)), exit(std::move(_exit)) {}
  FSMStateEventDg enter;
  FSMStateEventDg update;
  FSMStateEventDg exit;
};

// A small state machine keyed by name, without a clock of its own: the owner calls Update
// (typically once a frame). A requested change takes effect on the next Update (or at once
// when asked), running the old state's exit, then the new state's enter.
class FSM {
 public:
  // Adding an existing name only replaces its callbacks (isDefault is then ignored).
  void AddState(const std::string& name, FSMStateEventDg enter, FSMStateEventDg update, FSMStateEventDg exit,
                bool isDefault = false);
  // Requesting the current state is ignored unless repeatState; an unknown name is
  // reported and changes nothing.
  void SetNextState(const std::string& name, bool immediate = false, bool repeatState = false);
  void Update();

  const std::string& GetCurrState() const { return currName; }
  const std::string& GetNextState() const { return nextName; }
  const std::string& GetPrevState() const { return prevName; }
  // CRC-32 (IEEE 802.3, as zlib computes it) of the lower-cased current name, as int.
  int GetCurrStateHash() const;
  bool IsEmpty() const { return states.empty(); }

  std::map<std::string, FSMStateInfo> states;
  std::string prevName;
  std::string currName;
  std::string nextName;
};

}  // namespace Korvane::Game
