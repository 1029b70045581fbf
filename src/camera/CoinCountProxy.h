#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/Routine.h"
#include "engine/scene/Component.h"

namespace engine {
class Animator;
namespace ui {
class Text;
}
}  // namespace engine

namespace camera {

// The recurring income pop-up above a floor (template "CoinCount"): shows "+amount", hides
// itself after delayTime seconds and tells its owner.
class CoinCountProxy : public engine::Component {
public:
    static constexpr std::string_view kTextPath = "Text (TMP)";

    engine::Animator* anim = nullptr;
    engine::ui::Text* txtMoney = nullptr;
    float delayTime = 4;
    double value = 0;
    bool isDouble = false;
    std::function<void(CoinCountProxy*)> action;
    engine::RoutineHandle coDelay;

    // Shows the pop-up for an amount; action is called once when it hides.
    void SetData(double value, std::function<void(CoinCountProxy*)> action);
    // Hides it at once and gives it back to the pool (parked, still active).
    void ClearData();

    // "<sprite=0>+" + the abbreviated amount + " x2" with double income.
    static std::string TextOf(double amount, bool doubleIncome);

    void Awake() override;

private:
    engine::Routine DelayHide();
    bool shownOnce_ = false;  // value and isDouble describe the text on show
};

}  // namespace camera
