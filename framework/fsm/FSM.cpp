/*
 * Runs named states whose changes are requested first and carried out later. SetNextState only
 * notes the name, and Update does the work: with a change pending it runs exit and enter,
 * otherwise the current state's update. A state's update therefore first runs one Update after its
 * enter.
 */
#include "framework/fsm/FSM.h"

#include <cctype>
#include <cstdint>

#include "engine/core/Log.h"

namespace Korvane::Game {

void FSM::AddState(const std::string& name, FSMStateEventDg enter, FSMStateEventDg update, FSMStateEventDg exit,
                   bool isDefault) {
  auto it = states.find(name);
  if (it != states.end()) {
    it->second = FSMStateInfo(std::move(enter), std::move(update), std::move(exit));
    return;
  }
  states.emplace(name, FSMStateInfo(std::move(enter), std::move(update), std::move(exit)));
  // Only a request: the default state's enter runs at the first Update.
  if (isDefault) SetNextState(name, false, false);
}

void FSM::SetNextState(const std::string& name, bool immediate, bool repeatState) {
  if (name.empty()) return;
  if (name == currName && !repeatState) return;
  if (states.count(name)) {
    nextName = name;
    if (immediate) Update();
  } else {
    hr::Debug::LogWarning("FSM::SetNextState(" + name + ") state does not exist");
  }
}

void FSM::Update() {
  // Empty names mean "no current state" and "nothing pending", whatever the map holds.
  auto c = currName.empty() ? states.end() : states.find(currName);
  auto n = nextName.empty() ? states.end() : states.find(nextName);
  const bool hasC = c != states.end();
  const bool hasN = n != states.end();
  // Callbacks run from copies, so one that re-adds its own state can't replace the
  // function that is running.
  if (!hasN) {
    if (hasC && c->second.update) {
      FSMStateEventDg update = c->second.update;
      update();
    }
    return;
  }
  // Copied before exit runs, as exit may re-add the new state and replace its callbacks.
  FSMStateEventDg enter = n->second.enter;
  if (hasC && c->second.exit) {
    FSMStateEventDg exit = c->second.exit;
    exit();
  }
  prevName = currName;
  currName = nextName;
  // Cleared before enter, so a change that enter requests stays pending for the next Update.
  nextName.clear();
  if (enter) enter();
}

int FSM::GetCurrStateHash() const {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char ch : currName) {
    crc ^= static_cast<unsigned char>(std::tolower(ch));
    // The bracket is all ones when the low bit is set and zero otherwise, which applies the
    // polynomial without a branch. An empty name hashes to 0.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return static_cast<int>(crc ^ 0xFFFFFFFFu);
}

}  // namespace Korvane::Game
