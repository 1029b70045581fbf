#include "engine/Routine.h"

#include <algorithm>
#include <string>

#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {
namespace {
// Clocks sum float frame deltas, so a wait that should end exactly on a frame can miss it by a
// rounding error and cost a whole extra frame.
constexpr double kTimeTolerance = 1e-6;

using Wait = detail::RoutineWait;

Wait& WaitOf(Routine::Handle routine) { return routine.promise().root->wait; }

// Seconds that cannot be compared (NaN) or lie in the past count as "next frame".
double SanitizedSeconds(float seconds) { return seconds > 0.0f ? double{seconds} : 0.0; }

void WaitForTime(Routine::Handle routine, Wait::Kind kind, double clock, float seconds) {
    Wait& wait = WaitOf(routine);
    wait = {};
    wait.kind = kind;
    wait.earliestFrame = Time::Instance().FrameCount() + 1;
    wait.start = clock;
    wait.duration = SanitizedSeconds(seconds);
}

std::string Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

void LogFailure(uint64_t id, const std::exception_ptr& error) {
    Log::Error("routine " + std::to_string(id) + " failed: " + Describe(error));
}
}  // namespace

// --- Routine -------------------------------------------------------------------------------

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) const noexcept {
    promise_type& promise = finished.promise();
    if (!promise.continuation) return std::noop_coroutine();
    promise.root->leaf = promise.continuation;
    return promise.continuation;
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

Routine::ChildAwaiter::~ChildAwaiter() {
    if (child_) child_.destroy();
}

bool Routine::ChildAwaiter::await_ready() const noexcept {
    if (child_) return false;
    Log::Error("co_await on a routine that is null");
    return true;
}

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
    promise_type& child = child_.promise();
    child.root = parent.promise().root;
    child.continuation = parent;
    child.root->leaf = child_;
    return child_;
}

void Routine::ChildAwaiter::await_resume() const {
    if (child_ && child_.promise().exception) std::rethrow_exception(child_.promise().exception);
}

// --- Waits ---------------------------------------------------------------------------------

void WaitFrame::await_suspend(Routine::Handle routine) const noexcept {
    Wait& wait = WaitOf(routine);
    wait = {};
    wait.kind = Wait::Kind::Frame;
    wait.earliestFrame = Time::Instance().FrameCount() + 1;
}

void WaitSeconds::await_suspend(Routine::Handle routine) const noexcept {
    WaitForTime(routine, Wait::Kind::ScaledTime, Time::Instance().TimeSinceStart(), seconds);
}

void WaitSecondsRealtime::await_suspend(Routine::Handle routine) const noexcept {
    WaitForTime(routine, Wait::Kind::RealTime, Time::Instance().UnscaledTime(), seconds);
}

void detail::WaitForCondition(Routine::Handle routine, bool (*check)(void*),
                              void* context) noexcept {
    Wait& wait = WaitOf(routine);
    wait = {};
    wait.kind = Wait::Kind::Condition;
    wait.check = check;
    wait.context = context;
}

bool WaitRoutine::await_ready() const noexcept {
    return !RoutineRunner::Instance().IsRunning(routine);
}

bool WaitRoutine::await_suspend(Routine::Handle waiter) const noexcept {
    if (waiter.promise().root->id == routine.id) {
        Log::Error("WaitRoutine: a routine cannot wait for itself to end");
        return false;
    }
    Wait& wait = WaitOf(waiter);
    wait = {};
    wait.kind = Wait::Kind::Routine;
    wait.routineId = routine.id;
    return true;
}

// --- RoutineRunner -------------------------------------------------------------------------

RoutineRunner::~RoutineRunner() { StopAll(); }

RoutineHandle RoutineRunner::Start(Routine routine, const void* owner) {
    if (!routine) {
        Log::Error("RoutineRunner::Start: routine is null");
        return {};
    }
    const Routine::Handle handle = routine.Release();
    Routine::promise_type& promise = handle.promise();
    promise.id = ++nextId_;
    promise.leaf = handle;
    entries_.push_back(Entry{promise.id, owner, handle});
    const RoutineHandle started{promise.id};
    Resume(entries_.size() - 1);
    return started;
}

void RoutineRunner::Stop(RoutineHandle handle) {
    const size_t index = Find(handle.id);
    if (index < entries_.size()) StopAt(index);
}

void RoutineRunner::StopAllOf(const void* owner) {
    // The size is read each time: a destructor run by a stop may start more routines.
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].owner == owner) StopAt(i);
    }
}

void RoutineRunner::StopAll() {
    for (size_t i = 0; i < entries_.size(); ++i) StopAt(i);
}

bool RoutineRunner::IsRunning(RoutineHandle handle) const {
    const size_t index = Find(handle.id);
    return index < entries_.size() && entries_[index].Alive();
}

size_t RoutineRunner::Count() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.Alive(); }));
}

void RoutineRunner::Step() {
    if (stepping_ || resumeDepth_ > 0) {
        Log::Error("RoutineRunner::Step: called while already stepping or inside a routine");
        return;
    }
    stepping_ = true;
    const Clocks now = Now();
    // Routines started during this step run up to their first wait in Start and are not
    // visited again until the next step.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        if (entries_[i].Alive() && WaitIsOver(i, now)) Resume(i);
    }
    // Indices stay put during the step (callers hold none across it); ids keep their order.
    std::erase_if(entries_, [](const Entry& e) { return !e.routine; });
    stepping_ = false;
}

RoutineRunner::Clocks RoutineRunner::Now() {
    const Time& time = Time::Instance();
    return {time.FrameCount(), time.TimeSinceStart(), time.UnscaledTime()};
}

bool RoutineRunner::WaitIsOver(size_t index, const Clocks& now) {
    const Wait& wait = entries_[index].routine.promise().wait;
    switch (wait.kind) {
        case Wait::Kind::None:  // suspended on a foreign awaitable such as std::suspend_always
            return true;
        case Wait::Kind::Frame:
            return now.frame >= wait.earliestFrame;
        case Wait::Kind::ScaledTime:
            return now.frame >= wait.earliestFrame &&
                   now.scaled - wait.start + kTimeTolerance >= wait.duration;
        case Wait::Kind::RealTime:
            return now.frame >= wait.earliestFrame &&
                   now.real - wait.start + kTimeTolerance >= wait.duration;
        case Wait::Kind::Routine:
            return !IsRunning(RoutineHandle{wait.routineId});
        case Wait::Kind::Condition:
            return CheckCondition(index);
    }
    return true;
}

bool RoutineRunner::CheckCondition(size_t index) {
    const Wait& wait = entries_[index].routine.promise().wait;
    // Marked running so a predicate that stops its own routine does not destroy the frame that
    // holds the predicate while it runs.
    entries_[index].running = true;
    bool over = false;
    std::exception_ptr error;
    try {
        over = wait.check(wait.context);
    } catch (...) {
        error = std::current_exception();
    }
    Entry& entry = entries_[index];
    entry.running = false;
    if (error) LogFailure(entry.id, error);
    if (error || entry.stopRequested) {
        Finish(index);
        return false;
    }
    return over;
}

void RoutineRunner::Resume(size_t index) {
    const Routine::Handle root = entries_[index].routine;
    Routine::promise_type& promise = root.promise();
    promise.wait = {};
    entries_[index].running = true;
    const RoutineHandle outer = std::exchange(current_, RoutineHandle{promise.id});
    ++resumeDepth_;
    promise.leaf.resume();
    --resumeDepth_;
    current_ = outer;
    // The routine may have started others, so the vector may have moved: index again.
    Entry& entry = entries_[index];
    entry.running = false;
    if (root.done()) {
        if (promise.exception) LogFailure(entry.id, promise.exception);
        Finish(index);
    } else if (entry.stopRequested) {
        Finish(index);
    }
}

void RoutineRunner::StopAt(size_t index) {
    Entry& entry = entries_[index];
    if (!entry.Alive()) return;
    if (entry.running) {
        // Its code is on the stack: end it when it next suspends.
        entry.stopRequested = true;
        return;
    }
    Finish(index);
}

void RoutineRunner::Finish(size_t index) {
    // Cleared before destroying: the locals' destructors may call back into the runner.
    Routine::Handle routine = std::exchange(entries_[index].routine, {});
    entries_[index].stopRequested = false;
    routine.destroy();
}

size_t RoutineRunner::Find(uint64_t id) const {
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                                     [](const Entry& e, uint64_t value) { return e.id < value; });
    if (it == entries_.end() || it->id != id) return entries_.size();
    return static_cast<size_t>(it - entries_.begin());
}

}  // namespace engine
