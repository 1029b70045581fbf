/*
 * Shows the remaining time of one boost, read from the manager that owns it, so a row holds no
 * countdown of its own. Refresh rewrites the text only when the second has changed, and Show
 * refreshes before it switches the node.
 */
#include "ui/TimeProgressView.h"

#include "combat/fight/TornadoFightMgr.h"
#include "economy/WorldMgr.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/tools/ToolMgr.h"
#include "framework/tools/Util.h"
#include "framework/tools/Visibility.h"
#include "ui/UiText.h"

namespace ui {

TimeProgressView::TimeProgressView(engine::Node* root, FlyRewardType type) : root_(root), type_(type) {
    if (root_) framework::Util::BindControls(*root_, {{"Icon", imgIcon}, {"Text", txtTime}});
    framework::SetVisible(root_, false);
}

int TimeProgressView::Seconds() const {
    if (type_ == FlyRewardType::TornadoAD) {
        // The cast cuts off any fraction, so 59.9 would count as 59.
        return combat::TornadoFightMgr::Exists() ? static_cast<int>(combat::TornadoFightMgr::Instance().tornadoADTime) : 0;
    }
    return economy::WorldMgr::Exists() ? economy::WorldMgr::Instance().GetTime(static_cast<int>(type_)) : 0;
}

void TimeProgressView::Refresh() {
    const int seconds = Seconds();
    // lastTime starts at -1, so a first reading of 0 is still written.
    if (seconds == lastTime) return;
    lastTime = seconds;
    SetPlainText(txtTime, framework::ToolMgr::GetTimeDesc(static_cast<float>(seconds), true));
}

void TimeProgressView::Show(bool show) {
    Refresh();
    framework::SetVisible(root_, show);
}

bool TimeProgressView::IsShown() const { return root_ && root_->ActiveSelf(); }

}  // namespace ui
