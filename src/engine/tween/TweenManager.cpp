/*
 * Keeps tweens in creation order, steps them and runs their callbacks without letting these
 * disturb the walk. A tween enters new_ through Add, is moved to tweens_ by the next Step, and
 * leaves in two stages: Retire only marks it dead, a later merge or sweep removes it and saves its
 * shape. Run handles the result of an ordinary step and CompleteNow an early finish; both end in
 * Finish. Callbacks may kill the tween in hand, so alive is checked again after they ran.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Log.h"

namespace engine {
namespace {

float SanitizedDelta(float delta, const char* name) {
    // NaN fails the first comparison, so it is replaced as well.
    if (delta >= 0 && std::isfinite(delta)) return delta;
    Log::Warning(std::string("TweenManager::Step: ") + name + " " + std::to_string(delta) + " taken as 0");
    return 0;
}

// Lets FindIn search tweens held by value and boxed ones with the same code.
Tween& Deref(Tween& tween) { return tween; }
const Tween& Deref(const Tween& tween) { return tween; }
Tween& Deref(const std::unique_ptr<Tween>& slot) { return *slot; }

template <class Container>
Tween* FindIn(Container& tweens, uint64_t id) {
    // Binary search needs ascending ids: Add hands them out rising, MergeNew appends in that order
    // and the sweep keeps it.
    const auto it = std::lower_bound(tweens.begin(), tweens.end(), id,
                                     [](const auto& t, uint64_t wanted) { return Deref(t).id < wanted; });
    return it != tweens.end() && Deref(*it).id == id ? &Deref(*it) : nullptr;
}

// Runs a callback from a local, so it may replace or clear itself through its handle while it
// runs. Moving a std::function never allocates.
void CallOwned(std::function<void()>& slot) {
    std::function<void()> fn = std::move(slot);
    slot = nullptr;
    fn();
    if (!slot) slot = std::move(fn);
}

}  // namespace

TweenHandle TweenManager::Add(Tween tween) {
    // The first id is 1, which leaves 0 for the handle that names no tween.
    tween.id = ++lastId_;
    tween.alive = true;
    std::unique_ptr<Tween> slot;
    if (spareSlots_.empty()) {
        slot = std::make_unique<Tween>(std::move(tween));
    } else {
        slot = std::move(spareSlots_.back());
        spareSlots_.pop_back();
        *slot = std::move(tween);
    }
    new_.push_back(std::move(slot));
    ++activeCount_;
    return TweenHandle(lastId_);
}

// A reused shape still holds the last tween's settings and points, so the caller must overwrite
// them, as ShapedNode does.
std::unique_ptr<TweenShape> TweenManager::TakeShape() {
    if (spareShapes_.empty()) return std::make_unique<TweenShape>();
    std::unique_ptr<TweenShape> shape = std::move(spareShapes_.back());
    spareShapes_.pop_back();
    return shape;
}

void TweenManager::KeepShape(Tween& tween) {
    if (tween.shape) spareShapes_.push_back(std::move(tween.shape));
}

Tween* TweenManager::Find(uint64_t id) {
    Tween* t = FindIn(tweens_, id);
    if (t == nullptr) t = FindIn(new_, id);
    return t != nullptr && t->alive ? t : nullptr;
}

void TweenManager::Step(float dt, float unscaledDt) {
    if (busy_ > 0) {
        Log::Error("TweenManager::Step called from a tween callback; ignored");
        return;
    }
    dt = SanitizedDelta(dt, "dt");
    unscaledDt = SanitizedDelta(unscaledDt, "unscaledDt");
    // Must come before busy_ goes up: appending may reallocate tweens_, which would break
    // references to tweens in hand.
    MergeNew();
    ++busy_;
    // Indexing, not iterators: the walk must not care what the callbacks do.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        Tween& t = tweens_[i];
        if (!t.alive) continue;
        if (!t.paused) {
            Run(t, t.unscaled ? unscaledDt : dt);
        } else if (t.TargetLost()) {
            // A paused tween is not stepped, so without this check it would outlive its target
            // until someone resumed or killed it.
            Retire(t);
        }
    }
    --busy_;
    SweepEnded();
}

void TweenManager::Run(Tween& tween, float delta) {
    switch (tween.Step(delta)) {
        case Tween::Progress::Waiting: return;
        case Tween::Progress::Lost: Retire(tween); return;
        case Tween::Progress::Running:
            if (tween.alive && tween.onUpdate) CallOwned(tween.onUpdate);
            return;
        case Tween::Progress::Finished:
            if (tween.alive) Finish(tween, true);
            return;
    }
}

void TweenManager::Finish(Tween& tween, bool withUpdate) {
    tween.ApplyEnd();
    if (!tween.alive) return;  // killed by its own setter
    if (withUpdate && tween.onUpdate) CallOwned(tween.onUpdate);
    if (!tween.alive) return;
    // Retired before the callback, so a Kill or Complete from inside it finds nothing to do.
    Retire(tween);
    if (!tween.onComplete) return;
    // Moved to a local, so what the callback captured is released on return and not at the sweep.
    const std::function<void()> done = std::move(tween.onComplete);
    tween.onComplete = nullptr;
    done();
}

void TweenManager::CompleteNow(Tween& tween) {
    if (tween.TargetLost()) {
        Retire(tween);
        return;
    }
    if (!tween.started) {
        // A tween still waiting needs its start values now, since a relative end or a path builds
        // on them.
        tween.started = true;
        tween.delayLeft = 0;
        if (!tween.Begin()) {
            Retire(tween);
            return;
        }
        if (!tween.alive) return;
    }
    // With false, onUpdate is skipped on this route; onComplete still runs.
    Finish(tween, false);
}

void TweenManager::Retire(Tween& tween) {
    // Keeps a second Retire from lowering activeCount_ twice for one tween.
    if (!tween.alive) return;
    tween.alive = false;
    --activeCount_;
}

void TweenManager::Kill(uint64_t id, bool complete) {
    Tween* tween = Find(id);
    if (tween == nullptr) return;
    if (!complete) {
        Retire(*tween);
        return;
    }
    // Makes Step refuse calls from the callbacks, as it could move or erase the tween in hand.
    ++busy_;
    CompleteNow(*tween);
    --busy_;
}

template <class Visit>
void TweenManager::ForEachAlive(Visit visit) {
    ++busy_;
    // Only the tweens there when the walk began; new ones made by callbacks are left alone.
    const size_t stepped = tweens_.size();
    const size_t waiting = new_.size();
    for (size_t i = 0; i < stepped; ++i) {
        if (tweens_[i].alive) visit(tweens_[i]);
    }
    // Indexed because callbacks may grow new_ and move its storage; the boxed tweens themselves
    // stay put.
    for (size_t i = 0; i < waiting; ++i) {
        if (new_[i]->alive) visit(*new_[i]);
    }
    --busy_;
}

void TweenManager::KillTweensOf(const void* target, bool complete) {
    if (target == nullptr) {
        Log::Warning("KillTweensOf: no target given");
        return;
    }
    ForEachAlive([&](Tween& t) {
        if (t.target != target) return;
        if (complete) {
            CompleteNow(t);
        } else {
            Retire(t);
        }
    });
}

void TweenManager::KillAll(bool complete) {
    ForEachAlive([&](Tween& t) {
        if (complete) {
            CompleteNow(t);
        } else {
            Retire(t);
        }
    });
}

void TweenManager::MergeNew() {
    if (new_.empty()) return;
    for (std::unique_ptr<Tween>& slot : new_) {
        if (slot->alive) {
            tweens_.push_back(std::move(*slot));
        } else {
            // Saved before the reset below, which would free the shape and its buffers.
            KeepShape(*slot);
        }
        // Emptied now, so the callbacks of a dead tween end with it, as they would without slots.
        *slot = Tween();
        spareSlots_.push_back(std::move(slot));
    }
    new_.clear();
}

void TweenManager::SweepEnded() {
    if (busy_ > 0) return;
    // Shapes are taken first, as erasing a tween destroys the one it still owns.
    for (Tween& t : tweens_) {
        if (!t.alive) KeepShape(t);
    }
    std::erase_if(tweens_, [](const Tween& t) { return !t.alive; });
}

}  // namespace engine
