/*
 * Answers the fight's questions about the city by reading the city's managers at the moment of
 * each call. Nothing is cached, so an answer follows a world change at once. A missing manager,
 * view or tornado turns into nullptr, nothing or zero, which spares the fight from checking the
 * managers itself.
 */
#include "camera/BossCameraPos.h"
#include "city/absorb/DT_Tornado.h"
#include "city/absorb/ItemMoveMgr.h"
#include "city/view/TornadoView.h"
#include "city/view/WorldView.h"
#include "city/view/WorldViewMgr.h"
#include "combat/CityLink.h"
#include "engine/scene/Node.h"

namespace combat {

namespace {

// Copies the numbers out of the absorber, so the result doesn't follow a tornado that moves or
// grows later. Ask again for fresh values.
TornadoBody BodyOf(const city::DT_Tornado& tornado) {
    TornadoBody body;
    body.position = tornado.node().Position();
    body.centralPoint = tornado.centralPoint;
    body.height = tornado.height;
    // Trails land on the funnel's narrow part, not at the edge of its reach.
    body.radius = tornado.smallRadius;
    body.strength = tornado.tornadoStrength;
    return body;
}

city::TornadoView* CurrentTornadoView() {
    // Exists is asked before Instance throughout, so a question put before the city starts or
    // after it ends gets an empty answer.
    if (!city::WorldViewMgr::Exists()) return nullptr;
    const city::WorldView* view = city::WorldViewMgr::Instance().currentWorldView;
    return view ? view->tornadoView : nullptr;
}

class CitySceneOfManagers final : public CityScene {
public:
    engine::Node* WorldRoot() const override {
        if (!city::WorldViewMgr::Exists()) return nullptr;
        const city::WorldView* view = city::WorldViewMgr::Instance().currentWorldView;
        return view ? view->Trans : nullptr;
    }
    std::optional<TornadoBody> CityTornado() const override {
        const city::TornadoView* view = CurrentTornadoView();
        if (!view || !view->dT_Tornado) return std::nullopt;
        return BodyOf(*view->dT_Tornado);
    }
    // Needs only the view, whereas CityTornado also needs its absorber. A view without one
    // therefore has a level but no body.
    std::optional<int> CityTornadoLevel() const override {
        const city::TornadoView* view = CurrentTornadoView();
        if (!view) return std::nullopt;
        return view->level;
    }
    float ItemMoveSpeed() const override {
        return city::ItemMoveMgr::Exists() ? city::ItemMoveMgr::Instance().MoveSpeed : 0.0f;
    }
    engine::Vec3 MeteoritePos() const override {
        return city::WorldViewMgr::Exists() ? city::WorldViewMgr::Instance().GetMeteoritePos() : engine::Vec3{};
    }
    // The city's managers never run a mini-game.
    bool MiniGameRunning() const override { return false; }
    std::optional<TornadoBody> BodyIn(const engine::Node& node) const override {
        const city::DT_Tornado* tornado = node.GetComponentInChildren<city::DT_Tornado>(true);
        if (!tornado) return std::nullopt;
        return BodyOf(*tornado);
    }
    std::optional<AdTornadoPlace> AdTornadoPlacement(int floors) const override {
        const camera::BossCameraPos* framings = camera::BossCameraPos::FindInScene();
        if (!framings) return std::nullopt;
        return AdTornadoPlace{framings->GetTornadoPos(floors), framings->GetTornadoScale(floors)};
    }
};

}  // namespace

// The concrete class is local to this source file, so callers hold it only through the CityScene
// interface.
std::unique_ptr<CityScene> CityScene::MakeDefault() { return std::make_unique<CitySceneOfManagers>(); }

}  // namespace combat
