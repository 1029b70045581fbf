#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/ui/BaseWindowWrapper.h"

namespace engine {
class Node;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

namespace combat {

// The stage window shown in the city after a boss dies: the tornado has reached the next stage,
// and the model of the prop it can now absorb turns on its stand.
class GameOverWindow : public framework::BaseWindowWrapper<GameOverWindow> {
public:
    static constexpr std::string_view kName = "GameOverWindow";
    static constexpr std::string_view kContinuePath = "Root/UIBtnBase";
    static constexpr std::string_view kModelsPath = "Root/PropModle/Scale20";
    static constexpr std::string_view kStagePath = "Root/PropModle/Tet (1)";
    static constexpr std::string_view kNamePath = "Root/PropModle/Tet (2)";

    // Opens the window for the prop model "Item_{theme index}_{floors}" and the stage.
    static void OpenWin(std::string name, int stage);

    void InitCtrl() override;
    void InitBtn() override;
    void OnPreOpen() override;

    // The prop model shown; nullptr when none has the name.
    engine::Node* ShownModel() const { return shownModel_; }

private:
    // The current world's model name and stage, for an open by name alone.
    static std::pair<std::string, int> CurrentStage();
    void Show(const std::string& name, int stage);
    void OnContinueClick();

    engine::ui::Button* btnContinue = nullptr;
    std::vector<engine::Node*> models_;
    engine::ui::Text* txtStage = nullptr;
    engine::ui::Text* txtName = nullptr;
    engine::Node* shownModel_ = nullptr;
    std::optional<std::pair<std::string, int>> pending_;
};

}  // namespace combat
