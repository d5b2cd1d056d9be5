// Raising events and notifying variable listeners: the cost per listener called.
#include "framework/events/GameEvent.h"
#include "framework/variables/IntVariable.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

struct Counting : game::IEventListener {
    void OnEventRaised() override { ++calls; }
    long calls = 0;
};

// GameEvent.Raise with N listener objects (range(0)) and no delegates.
void RaiseGameEvent(benchmark::State& state) {
    const auto n = static_cast<size_t>(state.range(0));
    game::GameEvent event;
    std::vector<std::unique_ptr<Counting>> listeners;
    for (size_t i = 0; i < n; ++i) {
        listeners.push_back(std::make_unique<Counting>());
        event.RegisterListener(listeners.back().get());
    }
    for (auto _ : state)
        event.Raise();
    benchmark::DoNotOptimize(listeners.front()->calls);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(n));
}
BENCHMARK(RaiseGameEvent)->Arg(1)->Arg(10)->Arg(100);

// GameEvent.Raise with N delegates on its chain.
void RaiseGameEventDelegates(benchmark::State& state) {
    const auto n = static_cast<size_t>(state.range(0));
    game::GameEvent event;
    long calls = 0;
    for (size_t i = 0; i < n; ++i)
        event.RegisterDelegate(engine::Delegate<>::make([&calls] { ++calls; }));
    for (auto _ : state)
        event.Raise();
    benchmark::DoNotOptimize(calls);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(n));
}
BENCHMARK(RaiseGameEventDelegates)->Arg(1)->Arg(10)->Arg(100);

// IntVariable.SetValue with 10 change listeners that read the new value.
void SetValueTenListeners(benchmark::State& state) {
    game::IntVariable v;
    long sum = 0;
    for (int i = 0; i < 10; ++i)
        v.onChange.add([&sum, &v] { sum += v.Value(); });
    int value = 0;
    for (auto _ : state)
        v.SetValue(++value);
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 10);
}
BENCHMARK(SetValueTenListeners);

} // namespace
