#pragma once
#include <string>
#include <vector>

#include "content/level/LevelFile.h"

// What is wrong with a level, for a track maker: the editor's problems list and
// `hillrush-track validate`. First whether it loads at all (the loader's own line), then what
// the loader lets through but a race shows: props that stick out past the road's edge, props
// past the finish line on the run-out, obstacles in a jump's run-up or gap.
struct LevelProblem {
  int prop = -1;  // the prop it is about, or -1
  std::string text;
};
std::vector<LevelProblem> LevelProblems(const LevelData& level);

// How far a prop reaches to each side of its offset (half its width across the road).
float PropHalfWidth(const LevelProp& prop);
