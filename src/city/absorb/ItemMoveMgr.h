#pragma once

#include <string_view>

#include "framework/bus/MsgArgs.h"
#include "framework/core/Singleton.h"

namespace city {

// The city's scroll speed. The authored values come from "JsonData/MainScene/ItemMoveMgr"
// (DefaultMoveSpeed, UpgradeMoveSpeed, Offest, CameraFar); they are read when the manager is
// first used, so every reader sees them from the start.
class ItemMoveMgr : public framework::Singleton<ItemMoveMgr> {
public:
    static constexpr std::string_view kValuesPath = "JsonData/MainScene/ItemMoveMgr";

    ItemMoveMgr();
    ~ItemMoveMgr();
    ItemMoveMgr(const ItemMoveMgr&) = delete;
    ItemMoveMgr& operator=(const ItemMoveMgr&) = delete;

    // Reads the authored values; missing ones keep their defaults (logged).
    void LoadValues();
    // 0 without a tornado, while the world has a boss or an obstacle is being torn down;
    // otherwise DefaultMoveSpeed + UpgradeMoveSpeed × tornado level. Sends MoveSpeedChange.
    void RefreshMoveSpeed();

    float DefaultMoveSpeed = 6;
    float UpgradeMoveSpeed = 0.5f;
    float Offest = 60;
    float CameraFar = 60;
    float MoveSpeed = 0;

private:
    void OnRefreshMoveSpeed(const framework::MsgArgs& args);
};

}  // namespace city
