#pragma once

#include <string_view>

#include "engine/math/Vec3.h"
#include "engine/tween/TweenHandle.h"
#include "monetisation/AdType.h"

namespace engine {
class Animator;
class Node;
class ParticleSystem;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

namespace combat {

class TornadoFightInfo;

// The main window's "Root/Strengthen" panel while a boss stands: the fight card raises the
// fight tornado's level for gold (or several levels for a video), the meteorite card summons one
// meteorite for gold (or five for a video). The main window builds it over that node and owns it.
class StrengthenPanel {
public:
    static constexpr std::string_view FIGHT_CARD = "BG/Target";
    static constexpr std::string_view METEORITE_CARD = "BG/Target (1)";
    static constexpr monetisation::AdType FIGHT_AD = monetisation::AdType::UpgradeTornadoAttack;
    static constexpr monetisation::AdType METEORITE_AD = monetisation::AdType::SummonMeteorite;
    static constexpr float MOVE_TIME = 0.5f;

    explicit StrengthenPanel(engine::Node& panel);
    ~StrengthenPanel();
    StrengthenPanel(const StrengthenPanel&) = delete;
    StrengthenPanel& operator=(const StrengthenPanel&) = delete;

    // The main window opened: takes the current world's fight model, refreshes the buttons.
    void OnOpen();
    // Prices, greys and texts again (also on every gold change).
    void RefreshButton();
    // A boss arrived: the tutorial finger, unless that tutorial is done.
    void Guide();
    void SetActive(bool active);
    // Slides to a world position in MOVE_TIME, replacing a running slide.
    void Move(engine::Vec3 position);
    // Stops the slide and jumps to the world position.
    void SetPos(engine::Vec3 position);

    void SetInfo();
    // The meteorite flight speed for a boss index (100 outside 1..10).
    static float GetMeteoriteSpeed(int index);

    void OnFightClick();
    void OnFightADClick();
    void OnMeteoriteClick();
    void OnMeteoriteADClick();
    void SuccessFightAD();
    void SuccessMeteorite();

    engine::Node* go = nullptr;
    engine::Node* Trans = nullptr;
    engine::ui::Text* txtFightLevel = nullptr;
    engine::ui::Text* txtMeteoriteCount = nullptr;
    engine::ui::Text* txtFightPrice = nullptr;
    engine::ui::Text* txtMeteoritePrice = nullptr;
    engine::ui::Text* txtFightDesc = nullptr;
    engine::ui::Text* txtMeteoriteDesc = nullptr;
    engine::ui::Text* txtFightUpgradeLevel = nullptr;
    engine::ui::Button* btnUpgradeFight = nullptr;
    engine::ui::Button* btnMeteorite = nullptr;
    engine::ui::Button* btnFightAD = nullptr;
    engine::ui::Button* btnMeteoriteAD = nullptr;
    engine::Animator* aniFightDesc = nullptr;
    engine::Animator* aniFightUpgrade = nullptr;
    engine::Animator* aniMeteoriteDesc = nullptr;
    engine::Animator* aniMeteoriteUpgrade = nullptr;
    engine::Node* grayFight = nullptr;
    engine::Node* grayRotato = nullptr;
    engine::ParticleSystem* fightFx = nullptr;
    engine::ParticleSystem* rotatoFx = nullptr;
    engine::Node* guideGo = nullptr;
    TornadoFightInfo* info = nullptr;
    engine::TweenHandle tween;

private:
    // The price text: "MAX" at the maximum, "Free" at no cost, else the short number.
    static void SetPriceText(engine::ui::Text* text, bool isMax, double price);
    void AfterFightRaise();
    void SendMeteorites(int count);
    void AfterPurchase();
    static void RestartAnimation(engine::Animator* animator);
};

}  // namespace combat
