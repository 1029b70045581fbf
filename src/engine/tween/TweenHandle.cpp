/*
 * Resolves a tween's id afresh on each call that needs the tween, so a handle never holds a
 * pointer that could go stale. Setters look it up through ForSetter, which warns when the tween
 * has ended; queries use Peek and controls ask the manager directly, both without a warning.
 * Setters return a copy of the handle, so a chain of calls goes on even when a lookup finds
 * nothing.
 */
#include "engine/tween/TweenHandle.h"

#include <cmath>
#include <string>

#include "engine/Log.h"
#include "engine/tween/TweenManager.h"

namespace engine {

Tween* TweenHandle::ForSetter(std::string_view what) const {
    // A default handle comes from a factory that already logged why it made no tween.
    if (id_ == 0) return nullptr;
    // Good only for the current call: the next Step may move or erase tweens in the manager's
    // vector.
    Tween* tween = TweenManager::Instance().Find(id_);
    if (tween == nullptr) Log::Warning("tween " + std::to_string(id_) + ": " + std::string(what) + " after it ended");
    return tween;
}

const Tween* TweenHandle::Peek() const { return id_ == 0 ? nullptr : TweenManager::Instance().Find(id_); }

TweenHandle TweenHandle::SetEase(Ease ease, const EaseParams& params) const {
    if (Tween* t = ForSetter("SetEase")) {
        t->ease = ease;
        // Replaced on each call: the one-argument overload passes defaults, so old parameters do
        // not carry over.
        t->easeParams = params;
    }
    return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
    Tween* t = ForSetter("SetDelay");
    if (t == nullptr) return *this;
    if (t->started) {
        Log::Warning("tween " + std::to_string(id_) + ": SetDelay after it started is ignored");
    } else if (!(seconds >= 0) || !std::isfinite(seconds)) {
        // The test !(seconds >= 0) brings NaN here too; an infinite delay would never run out.
        Log::Warning("tween " + std::to_string(id_) + ": delay " + std::to_string(seconds) + " taken as 0");
        t->delayLeft = 0;
    } else {
        t->delayLeft = seconds;
    }
    return *this;
}

TweenHandle TweenHandle::SetLoops(int loops, LoopType type) const {
    if (Tween* t = ForSetter("SetLoops")) {
        // -7 is stored as -1, 0 as 1, and 3 stays 3.
        t->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        t->loopType = type;
    }
    return *this;
}

TweenHandle TweenHandle::SetUnscaled(bool unscaled) const {
    if (Tween* t = ForSetter("SetUnscaled")) t->unscaled = unscaled;
    return *this;
}

TweenHandle TweenHandle::SetRelative(bool relative) const {
    Tween* t = ForSetter("SetRelative");
    if (t == nullptr) return *this;
    if (t->started) {
        Log::Warning("tween " + std::to_string(id_) + ": SetRelative after it started is ignored");
    } else {
        t->relative = relative;
    }
    return *this;
}

TweenHandle TweenHandle::OnUpdate(std::function<void()> fn) const {
    if (Tween* t = ForSetter("OnUpdate")) t->onUpdate = std::move(fn);
    return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> fn) const {
    if (Tween* t = ForSetter("OnComplete")) t->onComplete = std::move(fn);
    return *this;
}

TweenHandle TweenHandle::SetTarget(const void* target) const {
    if (Tween* t = ForSetter("SetTarget")) t->target = target;
    return *this;
}

bool TweenHandle::IsActive() const { return Peek() != nullptr; }

bool TweenHandle::IsPlaying() const {
    const Tween* t = Peek();
    return t != nullptr && !t->paused;
}

float TweenHandle::Duration() const {
    const Tween* t = Peek();
    // An ended tween also answers 0; IsActive tells it from a live tween of zero length.
    return t != nullptr ? t->duration : 0.0f;
}

float TweenHandle::Elapsed() const {
    const Tween* t = Peek();
    return t != nullptr ? t->Elapsed() : 0.0f;
}

int64_t TweenHandle::CompletedLoops() const {
    const Tween* t = Peek();
    return t != nullptr ? t->completedLoops : 0;
}

void TweenHandle::Kill(bool complete) const {
    if (id_ != 0) TweenManager::Instance().Kill(id_, complete);
}

void TweenHandle::Pause() const {
    if (id_ == 0) return;
    // Step does not advance a paused tween, but still retires it when its target is gone.
    if (Tween* t = TweenManager::Instance().Find(id_)) t->paused = true;
}

void TweenHandle::Play() const {
    if (id_ == 0) return;
    if (Tween* t = TweenManager::Instance().Find(id_)) t->paused = false;
}

}  // namespace engine
