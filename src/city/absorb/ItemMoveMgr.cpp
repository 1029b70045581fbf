/*
 * Combines authored numbers with the state of the game into one scroll speed. The constructor
 * loads the numbers and subscribes to RefreshMoveSpeed; each such message recomputes MoveSpeed and
 * announces it with MoveSpeedChange. Loading alone does not compute a speed, so MoveSpeed stays 0
 * until the first refresh.
 */
#include "city/absorb/ItemMoveMgr.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "city/view/TornadoView.h"
#include "city/view/WorldView.h"
#include "city/view/WorldViewMgr.h"
#include "economy/ObstacleClearing.h"
#include "economy/WorldInfo.h"
#include "economy/WorldMgr.h"
#include "engine/Log.h"
#include "engine/resources/Resources.h"
#include "framework/bus/Send.h"

namespace city {

using framework::Handler;
using framework::Send;
using framework::SendType;

ItemMoveMgr::ItemMoveMgr() {
    LoadValues();
    Send::RegisterMsg(SendType::RefreshMoveSpeed, Handler(this, &ItemMoveMgr::OnRefreshMoveSpeed));
}

ItemMoveMgr::~ItemMoveMgr() {
    if (Send::Exists()) Send::UnregisterMsg(SendType::RefreshMoveSpeed, Handler(this, &ItemMoveMgr::OnRefreshMoveSpeed));
}

void ItemMoveMgr::LoadValues() {
    const auto text = engine::Resources::Instance().LoadText(kValuesPath);
    if (!text) return;  // the loader has named the path
    // With exceptions switched off, broken JSON gives a discarded value, which is not an object
    // and so ends in the error below.
    const auto json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_object()) {
        engine::Log::Error("ItemMoveMgr: " + std::string(kValuesPath) + " is not a JSON object");
        return;
    }
    // Each key stands alone: a bad one keeps its current value and the rest are still read. A
    // number in quotes does not count as a number.
    const auto read = [&json](const char* key, float& value) {
        // A number beyond a float's range would read as infinity and fling every prop away.
        if (const auto it = json.find(key); it != json.end() && it->is_number() &&
                                            std::isfinite(static_cast<float>(it->get<double>()))) {
            value = it->get<float>();
        } else {
            engine::Log::Warning("ItemMoveMgr: " + std::string(kValuesPath) + " has no number \"" + key + "\", keeping " +
                                 std::to_string(value));
        }
    };
    read("DefaultMoveSpeed", DefaultMoveSpeed);
    read("UpgradeMoveSpeed", UpgradeMoveSpeed);
    read("Offest", Offest);
    read("CameraFar", CameraFar);
}

void ItemMoveMgr::RefreshMoveSpeed() {
    // A missing manager, view or tornado all end up as a null tornado, which means standing still.
    // A missing world does not stop the scroll; only a boss in an existing one does.
    const WorldView* view = WorldViewMgr::Exists() ? WorldViewMgr::Instance().currentWorldView : nullptr;
    const TornadoView* tornado = view ? view->tornadoView : nullptr;
    const economy::WorldInfo* world = economy::CurrentWorld();
    const bool obstacleClearing = economy::ObstacleClearing::Exists() && economy::ObstacleClearing::Instance().active;
    if (!tornado || (world && world->HasBoss()) || obstacleClearing) {
        MoveSpeed = 0;
    } else {
        // At tornado level 4 the built-in defaults give 6 + 0.5 * 4 = 8.
        MoveSpeed = DefaultMoveSpeed + UpgradeMoveSpeed * static_cast<float>(tornado->level);
    }
    // Sent after the new value is stored, so listeners read the current speed; it goes out even
    // when the value is unchanged.
    Send::SendMsg(SendType::MoveSpeedChange);
}

void ItemMoveMgr::OnRefreshMoveSpeed(const framework::MsgArgs&) { RefreshMoveSpeed(); }

}  // namespace city
