#pragma once

#include <string>
#include <string_view>

#include "engine/math/Vec3.h"
#include "framework/core/Singleton.h"

namespace engine {
class Node;
}
namespace framework {
class MsgArgs;
}

namespace camera {

enum class FxType : int;

// Small scene feedback triggered through the bus: a particle burst at a world position (FxPlay)
// and a floating money text with a coin burst over the main window (FlyText). Every object comes
// from the object pool under "Particle" and goes back to it after kLifeTime seconds.
class FxMgr : public framework::Singleton<FxMgr> {
public:
    static constexpr std::string_view kPoolPath = "Particle";
    static constexpr std::string_view kExplosion = "FX_explosion";
    static constexpr std::string_view kMoneyFx = "FX_Money";
    static constexpr std::string_view kMoneyText = "MoneyCount";
    static constexpr std::string_view kMoneyTextPath = "Root/Text (TMP)";
    static constexpr float kLifeTime = 2;
    static constexpr engine::Vec3 kFlyTextPosition{30, 100, 0};
    static constexpr engine::Vec3 kFlyTextScale{585, 810, 1};

    void Init();
    void Clear();

    // objs = [FxType, world position, float scale]; only Explode has an effect.
    void OnFxPlay(const framework::MsgArgs& objs);
    // objs = [double amount].
    void OnFlyText(const framework::MsgArgs& objs);

    // "+" and the abbreviated amount.
    static std::string FlyTextOf(double amount);

    // The effect of OnFxPlay, for callers with the values at hand; nullptr when nothing shows.
    engine::Node* PlayFx(FxType type, engine::Vec3 position, float scale);
    // The text object of OnFlyText; nullptr when its template is missing.
    engine::Node* ShowFlyText(double amount);

    // Where a flying sprite on the system canvas must start to cover a scene point as the main
    // camera shows it (the centre of the screen without a camera or a canvas).
    static engine::Vec3 SceneFlyPoint(engine::Vec3 world);
};

}  // namespace camera
