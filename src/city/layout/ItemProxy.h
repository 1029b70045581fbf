#pragma once

#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "framework/bus/MsgArgs.h"

namespace engine {
class Node;
}

namespace city {

class ItemEffectProxy;

// The controller on a prop's root: chooses a variant, shows the shadows while nothing is
// captured, re-arms the parts on reuse and returns the prop to the pool when it is cleared.
class ItemProxy : public engine::Component {
public:
    static constexpr std::string_view SHADOW_NAME = "Shadow";
    static constexpr float BIG_DEBRIS_CLEAR_RADIUS = 100.0f;

    ~ItemProxy() override;
    void Awake() override;

    void SetData();
    void RefreshShadows();
    void ClearData();
    void OnBossClearItem(engine::Vec3 position, float radius);
    // Whether the prop should go for a boss clear at `position` with `radius` (tornado at x).
    bool IsBossCleared(engine::Vec3 position, float radius, float tornadoX) const;

    bool isMultiple = false;
    // The prop's own part: the root's, else the first part below it.
    ItemEffectProxy* itemEffectProxy = nullptr;
    std::vector<engine::Node*> list;
    std::vector<engine::Node*> m_shadowGos;
    std::vector<ItemEffectProxy*> m_itemEffects;
    bool m_isClearing = false;

private:
    void CollectShadows(engine::Node& at);
    void ChooseVariant();
    void OnResetAllItem(const framework::MsgArgs& args);
    void OnBossClearItemMsg(const framework::MsgArgs& args);
};

}  // namespace city
