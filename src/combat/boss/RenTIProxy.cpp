/*
 * Gathers the body parts below its node and drives them together through entrance, frenzy and
 * draw-in. Awake takes the part order from the child order, and the waves and both RefreshProgress
 * methods count by that index. Show runs the entrance as a coroutine; another Show or a new
 * enabling stops it, and its end callback is then not called.
 */
#include "combat/boss/RenTIProxy.h"

#include <algorithm>
#include <limits>

#include "engine/scene/Node.h"
#include "engine/template/ComponentRegistry.h"
#include "framework/bus/Send.h"

namespace combat {

void RenTIProxy::RegisterType() { engine::ComponentRegistry::Instance().Register<RenTIProxy>("RenTIProxy"); }

void RenTIProxy::Awake() {
    renTiViews.clear();
    for (size_t i = 0; i < node().ChildCount(); ++i) {
        engine::Node* child = node().Child(i);
        if (child->Name() == "Hp" || child->Name() == "Canvas") continue;
        renTiViews.push_back(std::make_unique<RenTiView>(child));
    }
}

void RenTIProxy::OnEnable() {
    // An entrance left running would go on dropping parts that InitShow has just put in place.
    if (showRoutine_) StopRoutine(showRoutine_);
    showRoutine_ = {};
    for (const auto& part : renTiViews) part->InitShow();
}

void RenTIProxy::Show(std::function<void()> action, std::function<void()> downAction) {
    if (showRoutine_) StopRoutine(showRoutine_);
    showRoutine_ = StartRoutine(ShowRoutine(std::move(action), std::move(downAction)));
}

void RenTIProxy::DownParts(int first, int last) {
    // Cutting to the last index lets callers pass an open end. With 4 parts, DownParts(5, max)
    // gets top = 3 and drops nothing.
    const int top = std::min(last, static_cast<int>(renTiViews.size()) - 1);
    for (int index = top; index >= first; --index) renTiViews[static_cast<size_t>(index)]->Down();
}

engine::Routine RenTIProxy::ShowRoutine(std::function<void()> action, std::function<void()> downAction) {
    // Scale 0 keeps the parts out of sight until Down grows each one in its wave.
    for (const auto& part : renTiViews) part->go->SetLocalScale(0.0f);
    if (downAction) downAction();
    // Parts listed past the ninth sit on top too (a giant's "Back"): they come with the first
    // wave rather than standing at scale 0 all fight.
    DownParts(5, std::numeric_limits<int>::max());
    co_await engine::WaitSeconds{0.5f};
    framework::Send::SendMsg(framework::SendType::CameraShake, WAVE_SHAKE, WAVE_SHAKE);
    DownParts(2, 4);
    co_await engine::WaitSeconds{0.5f};
    framework::Send::SendMsg(framework::SendType::CameraShake, WAVE_SHAKE, WAVE_SHAKE);
    DownParts(0, 1);
    co_await engine::WaitSeconds{1.0f};
    framework::Send::SendMsg(framework::SendType::CameraShake, WAVE_SHAKE, WAVE_SHAKE);
    // Cleared before the callback, so that a Show called from it doesn't try to stop this routine.
    showRoutine_ = {};
    if (action) action();
}

void RenTIProxy::RefreshProgress(int count) {
    // The count is an index and is included: 2 reaches parts 0, 1 and 2, and a negative count
    // reaches none.
    for (size_t i = 0; i < renTiViews.size() && static_cast<int>(i) <= count; ++i) renTiViews[i]->Indraft();
}

// The argument's type picks the overload: a float draws parts in, an int only sets them in a
// frenzy. With 9 parts, 0.5 gives k = 4, so parts 0 to 4 go.
void RenTIProxy::RefreshProgress(float progress) {
    const int k = static_cast<int>(static_cast<float>(renTiViews.size()) * progress);
    for (size_t i = 0; i < renTiViews.size() && static_cast<int>(i) <= k; ++i) renTiViews[i]->IndraftRotato();
}

void RenTIProxy::PrepareShadowsForShow() {
    for (const auto& part : renTiViews) part->PrepareShadowsForShow();
}

void RenTIProxy::HideShadows() {
    for (const auto& part : renTiViews) part->HideShadows();
}

}  // namespace combat
