/*
 * Declares the owner of the built city views. worldViewDic owns them by worldID, while
 * currentWorldView only points at one of its entries and worldInfo at data held elsewhere. Callers
 * must therefore check currentWorldView for null and never delete it.
 */
#pragma once

#include <map>
#include <memory>
#include <string_view>

#include "engine/math/Vec3.h"
#include "framework/bus/MsgArgs.h"
#include "framework/core/Singleton.h"

namespace economy {
class WorldInfo;
}

namespace city {

class WorldView;

// Builds the current world's city, rebuilds it on world changes, forwards the city messages to
// it and ticks it every frame.
class WorldViewMgr : public framework::Singleton<WorldViewMgr> {
public:
    static constexpr std::string_view WORLD_POOL_FOLDER = "World";

    // The constructor and destructor are defined in the source file, because destroying a
    // unique_ptr to WorldView needs the complete type and here it is only forward declared.
    WorldViewMgr();
    ~WorldViewMgr();
    WorldViewMgr(const WorldViewMgr&) = delete;
    WorldViewMgr& operator=(const WorldViewMgr&) = delete;

    void Init();
    void Clear();
    void InitWorld();
    WorldView* CreateView(economy::WorldInfo* info);
    void Update(float dt);
    void Reset();
    engine::Vec3 GetMeteoritePos() const;

    WorldView* currentWorldView = nullptr;
    std::map<int, std::unique_ptr<WorldView>> worldViewDic;
    economy::WorldInfo* worldInfo = nullptr;

private:
    void InitMsg();
    void ClearMsg();
    void OnWorldChange(const framework::MsgArgs& args);
    void OnFloorUnlock(const framework::MsgArgs& args);
    void OnPlayUpgradeFx(const framework::MsgArgs& args);
    void OnChangeScene(const framework::MsgArgs& args);
    void OnAddItem(const framework::MsgArgs& args);
    void OnAddMoneyItem(const framework::MsgArgs& args);
    void OnTornadoAddItem(const framework::MsgArgs& args);
    void OnTornadoRemoveItem(const framework::MsgArgs& args);
};

}  // namespace city
