/*
 * Measures what the message bus costs per send and per register/unregister round, in time and in
 * heap allocations. Listen resets the registry and registers a vector of Listener objects. Except
 * where nobody listens, one unmeasured pass follows so that first-time growth stays out of the
 * figures. The loop then adds up the difference between two AllocationCount readings taken around
 * the bus call. Sum keeps the handlers' work observable, and Report turns the total into a counter
 * after checking that the counting works.
 */
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "engine/Singleton.h"
#include "framework/bus/Send.h"

namespace {

using framework::Handler;
using framework::MsgArgs;
using framework::Send;
using framework::SendType;

// Reads its payload the way the game's handlers do.
class Listener {
public:
    // With the payload 3, 2, 1.5 this adds 6.5, so all three arguments have to be read and none of
    // the reads can be dropped.
    void OnSummon(const MsgArgs& args) { sum += args.Int(0) + args.Int(1) + args.Float(2); }
    // The extra 1 makes the handler change sum even when the argument count is 0.
    void OnNothing(const MsgArgs& args) { sum += static_cast<double>(args.Count()) + 1; }
    // Takes just the length of the text, 8 for "23:59:59", so the handler itself copies no string
    // into the count.
    void OnText(const MsgArgs& args) { sum += static_cast<double>(args.Text(0).size()); }
    // Passes the message on one level down, as a manager reacting by telling the views does.
    void OnRelay(const MsgArgs& args) { Send::SendMsg(SendType::SummonMeteorite, args.Int(0), 2, 1.5f); }

    // Grows over the whole run and is read after the loop, which gives the handlers a visible
    // effect.
    double sum = 0;
};

// A fresh bus with `count` listeners on one message.
std::vector<Listener> Listen(SendType type, void (Listener::*method)(const MsgArgs&), size_t count) {
    // The benchmark library may call a benchmark function several times with growing iteration
    // counts; without the reset, listeners of an earlier run could still be registered.
    engine::SingletonRegistry::ResetAll();
    // Sized once before any address is taken: growing the vector later would move the elements
    // away from the pointers given to the handlers.
    std::vector<Listener> listeners(count);
    for (Listener& listener : listeners) Send::RegisterMsg(type, Handler(&listener, method));
    // Returning the vector elides the copy or moves it, and both keep the elements at the
    // addresses just registered. A copy of the vector would not be what the bus calls.
    return listeners;
}

// Adds up the listeners' totals for DoNotOptimize, so that the compiler has to keep the additions
// made in the handlers.
double Sum(const std::vector<Listener>& listeners) {
    double sum = 0;
    for (const Listener& listener : listeners) sum += listener.sum;
    return sum;
}

// A zero means nothing only if the counter sees allocations at all.
bool CounterIsHooked() {
    const size_t before = AllocationCount();
    // Four ints need one heap block. DoNotOptimize on its address stops the compiler from removing
    // the allocation, which it may do for an unused vector.
    std::vector<int> probe(4);
    benchmark::DoNotOptimize(probe.data());
    return AllocationCount() != before;
}

// Heap allocations per iteration, counted around the measured call only.
void Report(benchmark::State& state, size_t allocations) {
    // Marks the case as failed but does not leave the function, so the counters below are still
    // set.
    if (!CounterIsHooked()) state.SkipWithError("operator new is not counted");
    // kAvgIterations divides the total by the iteration count: 3000 allocations over 1000
    // iterations show as 3.
    state.counters["allocs_per_send"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations());
}

void BM_BusSendThreeArgsTenHandlers(benchmark::State& state) {
    auto listeners = Listen(SendType::SummonMeteorite, &Listener::OnSummon, 10);
    Send::SendMsg(SendType::SummonMeteorite, 3, 2, 1.5f);  // warm-up
    size_t allocations = 0;
    int count = 0;
    for (auto _ : state) {
        const size_t before = AllocationCount();
        // The first argument changes with every send (1, 2, 3 and so on), so the payload is not
        // one constant the compiler could fold.
        Send::SendMsg(SendType::SummonMeteorite, ++count, 2, 1.5f);
        allocations += AllocationCount() - before;
    }
    benchmark::DoNotOptimize(Sum(listeners));
    Report(state, allocations);
    engine::SingletonRegistry::ResetAll();
}
BENCHMARK(BM_BusSendThreeArgsTenHandlers);

void BM_BusSendNoArgsTenHandlers(benchmark::State& state) {
    auto listeners = Listen(SendType::FreshPerIncome, &Listener::OnNothing, 10);
    Send::SendMsg(SendType::FreshPerIncome);
    size_t allocations = 0;
    for (auto _ : state) {
        const size_t before = AllocationCount();
        Send::SendMsg(SendType::FreshPerIncome);
        allocations += AllocationCount() - before;
    }
    benchmark::DoNotOptimize(Sum(listeners));
    Report(state, allocations);
    engine::SingletonRegistry::ResetAll();
}
BENCHMARK(BM_BusSendNoArgsTenHandlers);

// The once-a-second countdown text: the sender owns the string, the bus passes a view.
void BM_BusSendTextTenHandlers(benchmark::State& state) {
    auto listeners = Listen(SendType::RefreshRewardPlusTime, &Listener::OnText, 10);
    const std::string left = "23:59:59";
    Send::SendMsg(SendType::RefreshRewardPlusTime, left);
    size_t allocations = 0;
    for (auto _ : state) {
        const size_t before = AllocationCount();
        Send::SendMsg(SendType::RefreshRewardPlusTime, left);
        allocations += AllocationCount() - before;
    }
    benchmark::DoNotOptimize(Sum(listeners));
    Report(state, allocations);
    engine::SingletonRegistry::ResetAll();
}
BENCHMARK(BM_BusSendTextTenHandlers);

// One handler relays to ten more: two snapshots in use at once.
void BM_BusSendNested(benchmark::State& state) {
    auto listeners = Listen(SendType::SummonMeteorite, &Listener::OnSummon, 10);
    Listener relay;
    // Only the relay listens to the outer message; it answers with 1, 2, 1.5, which adds 4.5 to
    // each of the ten listeners per outer send.
    Send::RegisterMsg(SendType::FightTornadoUpgrade, Handler(&relay, &Listener::OnRelay));
    Send::SendMsg(SendType::FightTornadoUpgrade, 1);
    size_t allocations = 0;
    for (auto _ : state) {
        const size_t before = AllocationCount();
        Send::SendMsg(SendType::FightTornadoUpgrade, 1);
        allocations += AllocationCount() - before;
    }
    benchmark::DoNotOptimize(Sum(listeners));
    Report(state, allocations);
    engine::SingletonRegistry::ResetAll();
}
BENCHMARK(BM_BusSendNested);

void BM_BusSendNobodyListens(benchmark::State& state) {
    // The single listener is on another message than the one sent below, so this times a send that
    // finds no receiver on a bus that is in use.
    auto listeners = Listen(SendType::SummonMeteorite, &Listener::OnSummon, 1);
    size_t allocations = 0;
    for (auto _ : state) {
        const size_t before = AllocationCount();
        Send::SendMsg(SendType::AddObstacle, 1, 2, 3.0f);
        allocations += AllocationCount() - before;
    }
    Report(state, allocations);
    engine::SingletonRegistry::ResetAll();
}
BENCHMARK(BM_BusSendNobodyListens);

// A window opening and closing: registers five handlers, then unregisters them.
void BM_BusWindowOpenClose(benchmark::State& state) {
    // Six listeners stay on GoldChange throughout, so the window is the seventh there and the only
    // one on the other four messages.
    auto listeners = Listen(SendType::GoldChange, &Listener::OnNothing, 6);
    const SendType types[] = {SendType::GoldChange, SendType::DiamondChange, SendType::FreshPerIncome,
                              SendType::ChangeScene, SendType::WorldChange};
    Listener window;
    const auto openAndClose = [&] {
        for (SendType type : types) Send::RegisterMsg(type, Handler(&window, &Listener::OnNothing));
        // Unregistering builds a second Handler from the same object and method; the bus has to
        // match it by those, not by the identity of the first one.
        for (SendType type : types) Send::UnregisterMsg(type, Handler(&window, &Listener::OnNothing));
    };
    openAndClose();  // the lists keep their room once they have grown
    size_t allocations = 0;
    for (auto _ : state) {
        const size_t before = AllocationCount();
        // One iteration is ten bus calls, so allocs_per_send stands here for a whole open and
        // close.
        openAndClose();
        allocations += AllocationCount() - before;
    }
    Report(state, allocations);
    engine::SingletonRegistry::ResetAll();
}
BENCHMARK(BM_BusWindowOpenClose);

void BM_BusSendThreeArgsManyHandlers(benchmark::State& state) {
    // The number of listeners comes from the Arg values below, 1 and 100, to show how the cost of
    // a send grows with the handlers.
    auto listeners = Listen(SendType::OnFloorUnlock, &Listener::OnSummon, static_cast<size_t>(state.range(0)));
    Send::SendMsg(SendType::OnFloorUnlock, 1, 2, 3.0f);
    size_t allocations = 0;
    for (auto _ : state) {
        const size_t before = AllocationCount();
        Send::SendMsg(SendType::OnFloorUnlock, 1, 2, 3.0f);
        allocations += AllocationCount() - before;
    }
    benchmark::DoNotOptimize(Sum(listeners));
    Report(state, allocations);
    engine::SingletonRegistry::ResetAll();
}
BENCHMARK(BM_BusSendThreeArgsManyHandlers)->Arg(1)->Arg(100);

}  // namespace
