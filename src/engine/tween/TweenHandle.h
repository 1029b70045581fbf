#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {

// Names one tween. Cheap to copy and to keep after the tween has ended: queries then answer
// "not active" and controls do nothing. A default handle names no tween. Ids are never reused.
//
//     auto h = tween::LocalMove(node, {0, 2, 0}, 0.5f).SetEase(Ease::OutBack).SetDelay(0.1f)
//                  .OnComplete([this] { Arrived(); });
//     h.Kill();
//
// The setters are meant for a tween that has not started; they work on a running one too, except
// SetDelay and SetRelative, which only matter before the start.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(uint64_t id) : id_(id) {}

    uint64_t Id() const { return id_; }
    bool Valid() const { return id_ != 0; }
    explicit operator bool() const { return Valid(); }
    friend bool operator==(TweenHandle, TweenHandle) = default;

    TweenHandle SetEase(Ease ease) const { return SetEase(ease, EaseParams{}); }
    TweenHandle SetEase(Ease ease, const EaseParams& params) const;
    // Seconds to wait before starting; the start values are read when it is over.
    TweenHandle SetDelay(float seconds) const;
    // loops < 0: forever (never completes until killed); 0 and 1 both play once.
    TweenHandle SetLoops(int loops, LoopType type = LoopType::Restart) const;
    // Runs on real time: plays on while the game is slowed down or paused.
    TweenHandle SetUnscaled(bool unscaled = true) const;
    // The end value is taken as an offset from the start value (a turn added to the rotation).
    TweenHandle SetRelative(bool relative = true) const;
    // Runs after every step that wrote a value, the final one included.
    TweenHandle OnUpdate(std::function<void()> fn) const;
    // Runs once, after the end value was written; never for a tween that is killed.
    TweenHandle OnComplete(std::function<void()> fn) const;
    // The key for tween::KillTweensOf; node tweens are keyed by their node already.
    TweenHandle SetTarget(const void* target) const;

    bool IsActive() const;
    // Active and not paused (waiting out its delay counts as playing).
    bool IsPlaying() const;
    // Seconds of one loop, delay not included.
    float Duration() const;
    // Seconds played, loops included, delay not.
    float Elapsed() const;
    int64_t CompletedLoops() const;

    // Stops the tween for good. With complete, it first jumps to its end value (the end of the
    // last loop; of the current one when it loops forever) and runs OnComplete, as Complete does.
    // A tween still waiting out its delay reads its start values first.
    void Kill(bool complete = false) const;
    void Complete() const { Kill(true); }
    void Pause() const;
    void Play() const;

private:
    // The live tween, or nullptr with a warning that the setter `what` came too late.
    Tween* ForSetter(std::string_view what) const;
    const Tween* Peek() const;

    uint64_t id_ = 0;
};

}  // namespace engine
