#pragma once

#include <string_view>

#include "engine/scene/Component.h"
#include "framework/bus/MsgArgs.h"
#include "monetisation/AdType.h"

namespace engine {
class Node;
}  // namespace engine

namespace monetisation {

// The badge on a rationed video button: the advert icon and the reward texts while videos are
// left today, the time until tomorrow once the day's videos are used up.
class RewardPlusBtnProxy : public engine::Component {
public:
    static constexpr std::string_view kMissingChild = "RewardPlusBtnProxy  is null : ";

    AdType type = AdType::None;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // With the day's videos used up, shows `text` in place of the icon and the reward texts.
    void Refresh(std::string_view text);

    void OnRewadPlusCountChange(const framework::MsgArgs& args);
    void OnRefreshRewardPlusTime(const framework::MsgArgs& args);

    engine::Node* ImgAD() const { return imgAD; }
    engine::Node* TxtDes() const { return txtDes; }
    engine::Node* TxtDes2() const { return txtDes_2; }
    engine::Node* TxtTime() const { return txtTime; }

private:
    engine::Node* FindPart(std::string_view name) const;
    void Bind();

    engine::Node* imgAD = nullptr;
    engine::Node* txtDes = nullptr;
    engine::Node* txtDes_2 = nullptr;
    engine::Node* txtTime = nullptr;
    bool bound = false;
};

}  // namespace monetisation
