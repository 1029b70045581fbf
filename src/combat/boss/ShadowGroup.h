#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "engine/Lifetime.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Node;
class SpriteRenderer;
}  // namespace engine

namespace combat {

// The flat shadow sprites under a figure: every node named "Shadow" below a root (with its
// active state when recorded) and the sprite renderers of their descendants named "Img". The
// figures fade them in when they land and hide them when they break up or fly into a tornado.
class ShadowGroup {
public:
    static constexpr std::string_view SHADOW_NAME = "Shadow";
    static constexpr std::string_view SHADOW_IMG_NAME = "Img";
    // The resting opacity of shadow sprites (64 / 255).
    static constexpr float SHADOW_ALPHA = 0.2509804f;

    // Records the shadows below root (root itself excluded; inactive ones included). Nothing
    // below `skip` (and not skip itself) is recorded, when given.
    void Cache(const engine::Node& root, const engine::Node* skip = nullptr);
    void Forget();

    // Fades killed, recorded active states back, opacity 0: ready to fade in.
    void PrepareForShow();
    // Fades killed, opacity 0.
    void Hide();
    // Fades killed, then every sprite fades to SHADOW_ALPHA over `time`.
    void Show(float time);
    // Fades killed, recorded active states back, opacity SHADOW_ALPHA.
    void Restore();
    // Each recorded node to (its recorded state and active), touching only those that differ.
    void SetActive(bool active);
    // Opacity of every sprite, keeping its colour.
    void SetAlpha(float alpha);
    void KillTweens();

    size_t NodeCount() const { return states_.size(); }
    size_t SpriteCount() const { return sprites_.size(); }

private:
    void CollectBelow(const engine::Node& node, const engine::Node* skip);
    void AddShadow(engine::Node& shadow);
    void CollectSprites(const engine::Node& node);

    std::vector<std::pair<engine::WeakRef<engine::Node>, bool>> states_;
    std::vector<engine::SpriteRenderer*> sprites_;
    std::vector<engine::TweenHandle> tweens_;
};

}  // namespace combat
