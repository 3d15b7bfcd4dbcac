// The framework's hot paths: the bound singleton getter, a send without parameters, and
// the delayed-call step with many pending calls.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "framework/events/EventSystem.h"
#include "framework/timer/Timer.h"

using namespace Korvane::Game;

namespace {

struct Counter {
  void OnEvt(int, const EventParams&) { ++n; }
  long n = 0;
};

void BM_TimerS(benchmark::State& state) {
  hr::Engine engine;
  // The first call is made before the loop, so whatever it sets up stays out of the timing.
  Timer::S();
  for (auto _ : state) benchmark::DoNotOptimize(Timer::S());
}
BENCHMARK(BM_TimerS);

void BM_SendNoParams(benchmark::State& state) {
  EventSystem* bus = EventSystem::ResetInstance();
  // Sized once, before registering: each handler is given its listener's address, and growing the
  // vector later could move them.
  std::vector<Counter> listeners(static_cast<size_t>(state.range(0)));
  for (auto& l : listeners) bus->Register(EventID::OnGameStart, OnEvent(&l, &Counter::OnEvt));
  for (auto _ : state) benchmark::DoNotOptimize(bus->Send(EventID::OnGameStart));
  // Counts deliveries, not sends: 1000 sends to 100 listeners make 100000 items.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SendNoParams)->Arg(1)->Arg(100);

void BM_TimerStep(benchmark::State& state) {
  hr::Engine engine;
  hr::GameObject* owner = engine.createObject("Owner");
  Timer* timer = Timer::S();
  // A delay of 1e9 lies far beyond what steps of 1/60 add up to, so the pending count stays
  // constant while measuring.
  for (int i = 0; i < state.range(0); ++i) timer->DelayCall(1e9f, [] {}, owner);
  for (auto _ : state) engine.frame(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TimerStep)->Arg(10)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
