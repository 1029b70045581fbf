#pragma once

#include <memory>
#include <optional>

#include "combat/CityLink.h"

namespace minigame {

// The city's answers to the fight, with the one the city cannot give: whether a mini-game runs.
// Everything else is asked of the city's own answers.
class MiniGameCityScene final : public combat::CityScene {
public:
    explicit MiniGameCityScene(std::unique_ptr<combat::CityScene> city) : city_(std::move(city)) {}

    engine::Node* WorldRoot() const override { return city_->WorldRoot(); }
    std::optional<combat::TornadoBody> CityTornado() const override { return city_->CityTornado(); }
    std::optional<int> CityTornadoLevel() const override { return city_->CityTornadoLevel(); }
    float ItemMoveSpeed() const override { return city_->ItemMoveSpeed(); }
    engine::Vec3 MeteoritePos() const override { return city_->MeteoritePos(); }
    bool MiniGameRunning() const override;
    std::optional<combat::TornadoBody> BodyIn(const engine::Node& node) const override { return city_->BodyIn(node); }
    std::optional<combat::AdTornadoPlace> AdTornadoPlacement(int floors) const override {
        return city_->AdTornadoPlacement(floors);
    }

private:
    std::unique_ptr<combat::CityScene> city_;
};

// Gives the fight the city's answers with the mini-game's flag.
void InstallMiniGameCityScene();

}  // namespace minigame
