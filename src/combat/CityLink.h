#pragma once

#include <memory>
#include <optional>

#include "engine/math/Vec3.h"
#include "framework/core/Link.h"

namespace engine {
class Node;
}

namespace combat {

// What the fight needs of a tornado body (the city's absorber on a tornado model): where its
// centre is, how tall and wide its funnel is, and how fast it pulls things in.
struct TornadoBody {
    engine::Vec3 position;  // the body's world position
    engine::Vec3 centralPoint;
    float height = 0;
    float radius = 0;
    float strength = 0;
};

struct AdTornadoPlace {
    engine::Vec3 localPosition;
    float scale = 1;
};

// The few questions the fight asks of the city scene, in one place: the current world view's
// root, the city tornado, its level, the prop flow's speed, the meteorite launch point and the
// mini-game. The game answers them from the city's managers; tests install a small stand-in.
class CityScene {
public:
    virtual ~CityScene() = default;
    // The answers of the city's managers.
    static std::unique_ptr<CityScene> MakeDefault();
    // The current world view's root node; nullptr before the city is built.
    virtual engine::Node* WorldRoot() const = 0;
    // The city tornado's body; nothing when there is no tornado view.
    virtual std::optional<TornadoBody> CityTornado() const = 0;
    // The city tornado's level; nothing when there is no tornado view.
    virtual std::optional<int> CityTornadoLevel() const = 0;
    virtual float ItemMoveSpeed() const = 0;
    virtual engine::Vec3 MeteoritePos() const = 0;
    virtual bool MiniGameRunning() const = 0;
    // The tornado body on the node itself, else the first one among its descendants (inactive
    // ones included); nothing when there is none.
    virtual std::optional<TornadoBody> BodyIn(const engine::Node& node) const = 0;
    // Where the ad tornado stands and how large it is for a number of unlocked floors (the
    // fight framings of the "BossCameraPos" object); nothing when that object is missing.
    virtual std::optional<AdTornadoPlace> AdTornadoPlacement(int floors) const = 0;
};

// The city's own answers unless a test installed others.
using CityLink = framework::Link<CityScene>;

// Shortcut for CityLink::Instance().Get().
inline const CityScene& City() { return CityLink::Instance().Get(); }

}  // namespace combat
