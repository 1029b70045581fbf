/*
 * Draws one wheel segment: it turns the node to its angle and fills in the prize's icon and
 * amount. The view keeps a pointer to the SpinInfo, not a copy, so the info must outlive it or be
 * replaced by another SetData or Hide.
 */
#include "ui/spin/SpinView.h"

#include <cmath>
#include <string>

#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/tools/ToolMgr.h"
#include "framework/tools/Util.h"
#include "ui/spin/SpinInfo.h"

namespace ui {

SpinView::SpinView(engine::Node* item) : itemGO(item) {
    if (!itemGO) return;
    framework::Util::BindControls(*itemGO, {
        {"Image", imgIcon},
        {"Text", txtCount},
    });
}

void SpinView::SetData(const SpinInfo* info, float segmentAngle) {
    spinInfo = info;
    angle = segmentAngle;
    if (!itemGO) return;
    itemGO->SetLocalEulerAngles({0, 0, angle});
    if (info) {
        const double value = info->GetRewardValue();
        switch (info->Type()) {
            case RewardType::Coin:
                framework::Util::SetSprite(imgIcon, kCoinIcon, kIconAtlas);
                if (txtCount) txtCount->text = framework::ToolMgr::ACNum(value, false, 3);
                break;
            case RewardType::Diamond:
                framework::Util::SetSprite(imgIcon, kDiamondIcon, kIconAtlas);
                if (txtCount) txtCount->text = std::to_string(static_cast<long long>(std::llround(value)));
                break;
            // An item leaves the icon and the text as they were.
            case RewardType::Item: break;
        }
    }
    framework::Util::SetExpandActive(itemGO, true);
}

void SpinView::Hide() {
    // Cleared even without a node, so that SpinWindow::RotationTo passes over a hidden segment.
    spinInfo = nullptr;
    if (itemGO) framework::Util::SetExpandActive(itemGO, false);
}

}  // namespace ui
