/*
 * Drives one slot of the star row: whether it is shown, whether its star is lit, and the flight of
 * a star towards it. AddStar marks the slot as busy and sends a StarProxy; Land clears the mark,
 * lights the star and tells the caller. Callers ask CanAddStar first, as AddStar does not check
 * it.
 */
#include "ui/minigame/StarView.h"

#include <utility>

#include "engine/anim/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "framework/pool/ObjectPool.h"
#include "framework/tools/Visibility.h"
#include "ui/minigame/StarProxy.h"
#include "framework/ui/UiFlyPoint.h"

namespace ui {

StarView::StarView(engine::Node& slot) : node_(&slot) {
    lit_ = slot.Find(kLitPath);
    // The lit star, effect and animator may each be missing; the slot then does without that part.
    if (engine::Node* fx = slot.Find(kFxPath)) fx_ = fx->GetComponent<engine::ParticleSystem>();
    animator_ = slot.GetComponent<engine::Animator>();
}

void StarView::SetActive(bool active) { framework::SetVisible(node_, active); }

void StarView::ShowStar() {
    framework::SetVisible(lit_, true);
    if (animator_ && animator_->HasController()) animator_->Play(kScaleState, 0);
    if (fx_) fx_->Play();
}

void StarView::HindStar() { framework::SetVisible(lit_, false); }

bool StarView::IsLit() const { return lit_ && lit_->ActiveSelf(); }

bool StarView::IsShown() const { return node_->ActiveSelf(); }

// A star on its way counts as taken, so no second one is sent to the same slot before the first
// lands.
bool StarView::CanAddStar() const { return IsShown() && !isFly && !IsLit(); }

void StarView::AddStar(engine::Vec3 position, std::function<void()> done) {
    isFly = true;
    engine::Node* star = framework::ObjectPool::Instance().Get(StarProxy::kPoolPath, StarProxy::kTemplate, false);
    if (!star) {
        // Without a pooled star the slot lights at once, so done runs before AddStar returns.
        Land(done);
        return;
    }
    // The flight keeps only a weak reference. If the view is gone on arrival, neither Land nor
    // done runs.
    std::weak_ptr<StarView*> self = self_;
    star->GetOrAddComponent<StarProxy>()->FlyTo(position, framework::UiFlyPoint(*node_), [self, done = std::move(done)] {
        if (const std::shared_ptr<StarView*> view = self.lock()) (*view)->Land(done);
    });
}

void StarView::Land(const std::function<void()>& done) {
    // The state is settled before done runs, so a callback that asks this slot sees the star
    // landed.
    isFly = false;
    ShowStar();
    if (done) done();
}

}  // namespace ui
