/*
 * Finds the shadows below a root and switches or fades them as one. Cache fills two lists that the
 * other methods work on: states_ holds the shadow nodes with their active flags, sprites_ the
 * renderers whose alpha changes. The methods that start a fade or set a final look kill running
 * fades first, so no old tween overwrites the new alpha.
 */
#include "combat/boss/ShadowGroup.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"

namespace combat {

void ShadowGroup::Cache(const engine::Node& root, const engine::Node* skip) {
    // Emptying the lists first lets Cache be called again without entering shadows twice.
    Forget();
    CollectBelow(root, skip);
}

void ShadowGroup::Forget() {
    KillTweens();
    states_.clear();
    sprites_.clear();
}

void ShadowGroup::CollectBelow(const engine::Node& node, const engine::Node* skip) {
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        engine::Node* child = node.Child(i);
        // This leaves out the whole branch below skip, not just the node.
        if (child == skip) continue;
        if (child->Name() == SHADOW_NAME) AddShadow(*child);
        CollectBelow(*child, skip);
    }
}

void ShadowGroup::AddShadow(engine::Node& shadow) {
    states_.emplace_back(shadow.Weak(), shadow.ActiveSelf());
    CollectSprites(shadow);
}

void ShadowGroup::CollectSprites(const engine::Node& node) {
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        engine::Node* child = node.Child(i);
        if (child->Name() == SHADOW_IMG_NAME) {
            if (auto* sprite = child->GetComponent<engine::SpriteRenderer>()) sprites_.push_back(sprite);
        }
        CollectSprites(*child);
    }
}

// The shadows become active but transparent, ready for Show to fade them in.
void ShadowGroup::PrepareForShow() {
    KillTweens();
    SetActive(true);
    SetAlpha(0.0f);
}

void ShadowGroup::Hide() {
    KillTweens();
    SetAlpha(0.0f);
}

void ShadowGroup::Show(float time) {
    KillTweens();
    for (engine::SpriteRenderer* sprite : sprites_) {
        // The fade starts at the present alpha, so one cut short goes on without a jump.
        tweens_.push_back(engine::tween::Float(sprite->color.a, SHADOW_ALPHA, time,
                                               [sprite](float a) { sprite->color.a = a; }));
    }
}

void ShadowGroup::Restore() {
    KillTweens();
    SetActive(true);
    SetAlpha(SHADOW_ALPHA);
}

void ShadowGroup::SetActive(bool active) {
    for (auto& [node, recorded] : states_) {
        engine::Node* shadow = node.Get();
        // A shadow that was inactive when cached stays off even when active is true.
        if (shadow) shadow->SetActive(recorded && active);
    }
}

void ShadowGroup::SetAlpha(float alpha) {
    for (engine::SpriteRenderer* sprite : sprites_) sprite->color.a = alpha;
}

void ShadowGroup::KillTweens() {
    for (const engine::TweenHandle& tween : tweens_) tween.Kill();
    tweens_.clear();
}

}  // namespace combat
