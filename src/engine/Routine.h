#pragma once

#include <concepts>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

#include "engine/Singleton.h"

// Routines: steps that wait and resume on the main thread between frames.
//
//     engine::Routine Blink(Node* n) {
//         co_await engine::WaitFrame{};
//         co_await engine::WaitSeconds{1.5f};
//         co_await engine::WaitUntil{[&] { return n->Ready(); }};
//         co_await FadeOut(n);  // runs another routine inside this one, resumes when it ends
//     }
//     auto handle = engine::RoutineRunner::Instance().Start(Blink(node), this);
//
// A routine's parameters are copied into its frame, but what references and pointers point at
// must outlive the routine: owners stop their routines (StopAllOf) before they go away.

namespace engine {

// Identifies one started routine. A default handle is invalid; ids are never reused.
struct RoutineHandle {
    uint64_t id = 0;

    bool Valid() const { return id != 0; }
    explicit operator bool() const { return Valid(); }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

namespace detail {

// What a suspended routine waits for. It lives in the outermost routine's promise, so the
// runner finds it without knowing which nested routine is suspended.
struct RoutineWait {
    enum class Kind : uint8_t { None, Frame, ScaledTime, RealTime, Condition, Routine };

    Kind kind = Kind::None;
    uint64_t earliestFrame = 0;
    double start = 0.0;
    double duration = 0.0;
    bool (*check)(void* context) = nullptr;
    void* context = nullptr;
    uint64_t routineId = 0;
};

}  // namespace detail

// The return type of a routine coroutine. Nothing runs until it is started (RoutineRunner::Start)
// or awaited by a running routine (`co_await Child();`), which owns it from then on.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) const noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept { exception = std::current_exception(); }

        // The started routine this one runs inside (itself when started by the runner).
        promise_type* root = this;
        // Who resumes when this one ends, when it was awaited by another routine.
        Handle continuation;
        std::exception_ptr exception;
        // Kept on the root only: the innermost routine currently suspended, what it waits
        // for, and the runner's id.
        Handle leaf;
        detail::RoutineWait wait;
        uint64_t id = 0;
    };

    class ChildAwaiter {
    public:
        explicit ChildAwaiter(Handle child) noexcept : child_(child) {}
        ~ChildAwaiter();
        ChildAwaiter(const ChildAwaiter&) = delete;
        ChildAwaiter& operator=(const ChildAwaiter&) = delete;

        bool await_ready() const noexcept;
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        // Passes on what the child threw, so the parent can catch it.
        void await_resume() const;

    private:
        Handle child_;
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(handle_); }
    explicit operator bool() const { return Valid(); }

    // `co_await Child();` inside a routine runs Child at once, as part of this routine.
    ChildAwaiter operator co_await() && noexcept { return ChildAwaiter(Release()); }

private:
    friend class RoutineRunner;
    explicit Routine(Handle handle) noexcept : handle_(handle) {}
    Handle Release() noexcept { return std::exchange(handle_, {}); }

    Handle handle_;
};

// Resumes in the next frame's RoutineRunner::Step.
struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes at the first Step at which at least `seconds` of scaled time have passed since the
// wait began, and never earlier than the next frame. Never resumes while the time scale is 0.
struct WaitSeconds {
    float seconds = 0.0f;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const noexcept;
    void await_resume() const noexcept {}
};

// As WaitSeconds, in real time: pausing the game does not hold it.
struct WaitSecondsRealtime {
    float seconds = 0.0f;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const noexcept;
    void await_resume() const noexcept {}
};

namespace detail {
void WaitForCondition(Routine::Handle routine, bool (*check)(void*), void* context) noexcept;
}

// Goes on at once when the predicate already holds; otherwise checks it once per Step.
template <class Predicate>
    requires std::predicate<Predicate&>
class WaitUntil {
public:
    explicit WaitUntil(Predicate predicate) : predicate_(std::move(predicate)) {}

    bool await_ready() { return static_cast<bool>(predicate_()); }
    void await_suspend(Routine::Handle routine) noexcept {
        // The awaiter sits in the suspended frame until it resumes, so pointing at it is safe.
        detail::WaitForCondition(routine, &Check, this);
    }
    void await_resume() const noexcept {}

private:
    static bool Check(void* self) {
        return static_cast<bool>(static_cast<WaitUntil*>(self)->predicate_());
    }

    Predicate predicate_;
};

// Waits until another routine has ended or been stopped; goes on at once if it is not running.
struct WaitRoutine {
    RoutineHandle routine;

    bool await_ready() const noexcept;
    bool await_suspend(Routine::Handle waiter) const noexcept;
    void await_resume() const noexcept {}
};

// Owns every started routine and resumes them from the frame loop.
class RoutineRunner : public Singleton<RoutineRunner> {
public:
    RoutineRunner() = default;
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    // Runs the routine at once up to its first wait. The owner is only a key for StopAllOf.
    RoutineHandle Start(Routine routine, const void* owner = nullptr);
    // The routine never resumes again and its frame is destroyed. A routine that stops itself
    // (or one it is running inside of) goes on up to its next wait and ends there.
    void Stop(RoutineHandle handle);
    void StopAllOf(const void* owner);
    void StopAll();

    bool IsRunning(RoutineHandle handle) const;
    size_t Count() const;
    // The routine whose code is running now; invalid outside routines.
    RoutineHandle Current() const { return current_; }

    // Once per frame, after the scene's updates: resumes every routine whose wait is over, in
    // the order they were started. Routines started during the step wait for the next one.
    void Step();

private:
    struct Entry {
        uint64_t id = 0;
        const void* owner = nullptr;
        Routine::Handle routine;  // null once ended or stopped
        bool running = false;
        bool stopRequested = false;

        bool Alive() const { return routine && !stopRequested; }
    };

    struct Clocks {
        uint64_t frame = 0;
        double scaled = 0.0;
        double real = 0.0;
    };

    static Clocks Now();
    bool WaitIsOver(size_t index, const Clocks& now);
    bool CheckCondition(size_t index);
    void Resume(size_t index);
    void Finish(size_t index);
    void StopAt(size_t index);
    // Index of the entry with this id, or entries_.size(); ids grow in start order.
    size_t Find(uint64_t id) const;

    std::vector<Entry> entries_;
    uint64_t nextId_ = 0;
    int resumeDepth_ = 0;
    bool stepping_ = false;
    RoutineHandle current_;
};

}  // namespace engine
