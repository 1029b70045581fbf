/*
 * Gathers the absorber, upgrade effect and sounds found below a tornado group and answers for its
 * reach and wind. SetData has to run before the rest is useful, since it fills the pointers that
 * the other methods test or walk. The music setting is turned into source volumes, and those
 * volumes together with each source's active state decide whether WindClip returns a clip.
 */
#include "city/view/TornadoView.h"

#include "city/absorb/DT_Tornado.h"
#include "city/view/TornadoSound.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "framework/bus/Send.h"
#include "framework/settings/SettingsMgr.h"

namespace city {

using framework::Handler;
using framework::Send;
using framework::SendType;

namespace {
constexpr int kEffectDistance[] = {5, 10, 15, 20, 25, 30, 35, 40, 60, 80};
constexpr std::string_view kUpgradeFx = "FX_BeamupCylinderRed";
}  // namespace

TornadoView::~TornadoView() {
    if (registered_ && Send::Exists()) Send::UnregisterMsg(SendType::OpenMusicChange, Handler(this, &TornadoView::OnOpenMusicChange));
}

void TornadoView::Awake() {
    Send::RegisterMsg(SendType::OpenMusicChange, Handler(this, &TornadoView::OnOpenMusicChange));
    registered_ = true;
}

void TornadoView::SetData(int newLevel) {
    level = newLevel;
    // SetData runs again each time the group is shown, so old finds are dropped first; otherwise
    // the sound list would collect duplicates.
    dT_Tornado = nullptr;
    upgradeFX = nullptr;
    audioSourceList.clear();
    for (size_t i = 0; i < node().ChildCount(); ++i) {
        engine::Node* child = node().Child(i);
        if (auto* absorber = child->GetComponent<DT_Tornado>()) dT_Tornado = absorber;
        // The effect may sit below a child or be the child itself; with several matches the last
        // one is kept.
        if (engine::Node* fx = child->Find(kUpgradeFx)) {
            if (auto* particles = fx->GetComponent<engine::ParticleSystem>()) upgradeFX = particles;
        } else if (child->Name() == kUpgradeFx) {
            if (auto* particles = child->GetComponent<engine::ParticleSystem>()) upgradeFX = particles;
        }
        for (TornadoSound* sound : child->GetComponentsInChildren<TornadoSound>(true)) audioSourceList.push_back(sound);
    }
    // Must follow the search, as it sets the volume of the sources just collected.
    SetMusic();
    SetEffectDistance();
}

std::string_view TornadoView::WindClip() const { return LoudestSound() ? WIND_CLIP : std::string_view(); }

const TornadoSound* TornadoView::LoudestSound() const {
    const TornadoSound* loudest = nullptr;
    for (const TornadoSound* sound : audioSourceList) {
        if (!sound->loop || sound->clip.empty() || !(sound->volume > 0)) continue;
        // Sources under a hidden group don't count, so a tornado that is not shown is silent.
        if (!sound->IsActiveAndEnabled()) continue;
        if (!loudest || sound->volume > loudest->volume) loudest = sound;
    }
    return loudest;
}

void TornadoView::SetMusic() {
    const bool on = framework::SettingsMgr::Instance().OpenMusic();
    for (TornadoSound* sound : audioSourceList) sound->volume = on ? MUSIC_VOLUME : 0.0f;
}

int TornadoView::EffectDistanceFor(int forLevel, int fallback) {
    // Level 1 gives 5 and level 10 gives 80; level 0 or 11 returns the fallback, which
    // SetEffectDistance sets to the present reach.
    if (forLevel < 1 || forLevel > 10) return fallback;
    return kEffectDistance[forLevel - 1];
}

void TornadoView::SetEffectDistance() { effectDistance = EffectDistanceFor(level, effectDistance); }

void TornadoView::PlayFx() {
    if (upgradeFX) upgradeFX->Play();
}

void TornadoView::ClearData() {
    if (dT_Tornado) dT_Tornado->ClearData();
}

void TornadoView::TakeOver(TornadoView& previous) {
    // Parts can be handed over only between two absorbers; if either is absent, the previous
    // tornado's are cleared instead.
    if (previous.dT_Tornado && dT_Tornado) {
        dT_Tornado->TakeOver(*previous.dT_Tornado);
    } else {
        previous.ClearData();
    }
}

engine::Vec3 TornadoView::GetMeteoritePos() const {
    // The point lies 2.5 heights above the node: a height of 4 puts it 10 up, and without an
    // absorber it is the node's own position.
    const float h = dT_Tornado ? dT_Tornado->height : 0.0f;
    return node().Position() + engine::Vec3{0, 2.5f * h, 0};
}

void TornadoView::OnOpenMusicChange(const framework::MsgArgs&) { SetMusic(); }

}  // namespace city
