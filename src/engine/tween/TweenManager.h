#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Singleton.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

// Owns and steps every tween; game code makes them with the engine::tween factories.
//
// Callbacks may create and kill tweens freely. New tweens wait in a side list and take their
// first step in the next Step, so a Step never moves the tweens it is walking; killed ones are
// only marked and are swept out once the Step is over.
//
// In a steady stream of tweens nothing is allocated: the side list's slots and the shapes of
// ended shakes and paths (with their buffers) are kept for the next ones.
class TweenManager : public Singleton<TweenManager> {
public:
    TweenManager() = default;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Once per frame from the frame loop: unscaled tweens advance by unscaledDt, the others by
    // dt (0 while the game is paused). Tweens run in the order they were created.
    void Step(float dt, float unscaledDt);
    // Tweens not yet ended or killed, waiting and paused ones included.
    size_t ActiveCount() const { return activeCount_; }

    TweenHandle Add(Tween tween);
    // A shape for a new shaped tween: one of an ended tween, buffers kept, or a new one.
    std::unique_ptr<TweenShape> TakeShape();
    // The tween with this id while it is active; nullptr after it ended or was killed.
    Tween* Find(uint64_t id);
    void Kill(uint64_t id, bool complete);
    void KillTweensOf(const void* target, bool complete);
    void KillAll(bool complete);

private:
    void Run(Tween& tween, float delta);
    void CompleteNow(Tween& tween);
    void Finish(Tween& tween, bool withUpdate);
    void Retire(Tween& tween);
    void CallUpdate(Tween& tween);
    template <class Visit>
    void ForEachAlive(Visit visit);
    void MergeNew();
    void SweepEnded();
    void KeepShape(Tween& tween);

    std::vector<Tween> tweens_;
    // Boxed, so a new tween stays in place while the list grows: callbacks of a new tween
    // (completed before its first step) may create more. Emptied boxes wait in spareSlots_.
    std::vector<std::unique_ptr<Tween>> new_;
    std::vector<std::unique_ptr<Tween>> spareSlots_;
    std::vector<std::unique_ptr<TweenShape>> spareShapes_;
    uint64_t lastId_ = 0;
    size_t activeCount_ = 0;
    // Non-zero while tweens are walked or callbacks run: nothing may be moved then.
    int busy_ = 0;
};

}  // namespace engine
