/*
 * Shows short-lived pooled effects on bus messages and places flying sprites over scene points.
 * Init subscribes two handlers, which unpack their arguments and pass them to PlayFx and
 * ShowFlyText; Clear takes the same two subscriptions away. Each effect shown is given a timer
 * that hands it back to the pool. SceneFlyPoint stands apart from this and only converts
 * coordinates.
 */
#include "camera/FxMgr.h"

#include "camera/CameraLink.h"
#include "camera/CameraMgr.h"
#include "camera/FxType.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/services/Services.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "framework/bus/Send.h"
#include "framework/pool/ObjectPool.h"
#include "framework/tools/ToolMgr.h"
#include "framework/ui/UIRootTwoD.h"

namespace camera {

using framework::Handler;
using framework::ObjectPool;
using framework::Send;
using framework::SendType;

namespace {

// Pooled effects are held weakly: a scene torn down meanwhile leaves nothing to recycle.
void RecycleLater(engine::Node* node) {
    framework::ToolMgr::Timer(FxMgr::kLifeTime, [ref = node->Weak()] {
        if (engine::Node* alive = ref.Get()) ObjectPool::Instance().Recycle(alive);
    });
}

// A reused effect plays again from its start; only a new one plays by itself when it wakes.
void Replay(engine::Node* node) {
    // Clear drops the particles left from the last use before Play, so that old ones do not appear
    // at the new place.
    for (engine::ParticleSystem* particles : node->GetComponentsInChildren<engine::ParticleSystem>(false)) {
        particles->Clear();
        particles->Play();
    }
}

}  // namespace

void FxMgr::Init() {
    // The handlers are bound to this object and method, and Clear must name the same pairs to
    // remove them.
    Send::RegisterMsg(SendType::FxPlay, Handler(this, &FxMgr::OnFxPlay));
    Send::RegisterMsg(SendType::FlyText, Handler(this, &FxMgr::OnFlyText));
}

void FxMgr::Clear() {
    Send::UnregisterMsg(SendType::FxPlay, Handler(this, &FxMgr::OnFxPlay));
    Send::UnregisterMsg(SendType::FlyText, Handler(this, &FxMgr::OnFlyText));
}

void FxMgr::OnFxPlay(const framework::MsgArgs& objs) {
    // The argument order is the message's contract: type at 0, position at 1, scale at 2.
    PlayFx(objs.Enum<FxType>(0), objs.Vector3(1), objs.Float(2));
}

void FxMgr::OnFlyText(const framework::MsgArgs& objs) { ShowFlyText(objs.Double(0)); }

std::string FxMgr::FlyTextOf(double amount) { return "+" + framework::ToolMgr::ACNum(amount, false, 3); }

engine::Node* FxMgr::PlayFx(FxType type, engine::Vec3 position, float scale) {
    // Nothing in the game asks for an unlock burst, and there is no effect for it.
    if (type != FxType::Explode) return nullptr;
    engine::Node* fx = ObjectPool::Instance().Get(kPoolPath, kExplosion, false);
    if (!fx) return nullptr;
    fx->SetPosition(position);
    fx->SetLocalScale(scale);
    Replay(fx);
    RecycleLater(fx);
    return fx;
}

engine::Node* FxMgr::ShowFlyText(double amount) {
    const std::string text = FlyTextOf(amount);
    ObjectPool& pool = ObjectPool::Instance();
    // The label and the coins are fetched and checked separately, so one still shows when the
    // other is missing.
    engine::Node* label = pool.Get(kPoolPath, kMoneyText, false);
    engine::Node* coins = pool.Get(kPoolPath, kMoneyFx, false);
    if (label) {
        if (engine::Node* textNode = label->Find(kMoneyTextPath)) {
            if (auto* field = textNode->GetComponent<engine::ui::Text>()) field->text = text;
        }
        // The parent is set first because the position and scale below are local to it. Without a
        // main window the label keeps the parent it has.
        if (engine::Node* window = Surroundings().MainWindowNode()) label->SetParent(window, false);
        label->SetLocalPosition(kFlyTextPosition);
        label->SetLocalScale(kFlyTextScale);
        RecycleLater(label);
    }
    if (coins) {
        // Read after the label is placed, so the burst starts where the text ended up. Without a
        // label the coins keep their position.
        if (label) coins->SetPosition(label->Position());
        Replay(coins);
        RecycleLater(coins);
    }
    return label;
}

engine::Vec3 FxMgr::SceneFlyPoint(engine::Vec3 world) {
    engine::Node* panel = framework::UIRootTwoD::Instance().Panel(framework::WindowType::System);
    const engine::ui::Canvas* canvas = panel ? engine::ui::Canvas::Of(*panel) : nullptr;
    if (!canvas) return {};
    const engine::Camera* camera = CameraMgr::Exists() ? CameraMgr::Instance().m_camera : nullptr;
    // Without a camera there is nothing to project with, so the panel's own position is the
    // answer.
    if (!camera) return panel->Position();
    const engine::ISystemInfo& system = engine::Services::Instance().System();
    const engine::Vec2 screen{static_cast<float>(system.ScreenWidth()), static_cast<float>(system.ScreenHeight())};
    const engine::Vec3 pixel = camera->WorldToScreenPoint(world, screen);
    // Half the canvas size is taken off to measure from the centre: on a 750 x 1334 canvas, (750,
    // 1334) becomes (375, 667) and (375, 667) becomes (0, 0).
    const engine::Vec2 onCanvas = canvas->ScreenToCanvas({pixel.x, pixel.y}) - canvas->Size() * 0.5f;
    return panel->TransformPoint({onCanvas.x, onCanvas.y, 0});
}

}  // namespace camera
