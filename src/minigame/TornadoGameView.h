#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/bus/MsgArgs.h"

namespace engine {
class Node;
}

namespace minigame {

class ArchitectureView;
class TornadoPlayerView;
struct TornadoGameInfo;

// The arena of one game: the chosen scene of the "ScenesGroup" model, its start points, and
// its buildings laid out group by group (the group's place is the buildings' level). Counts the
// buildings down and tells the screen how far the arena has fallen.
class TornadoGameView {
public:
    static constexpr std::string_view kTemplate = "ScenesGroup";
    static constexpr std::string_view kPoolFolder = "World";
    static constexpr std::string_view kLayoutPrefix = "JsonData/MiniGame/";
    static constexpr std::string_view kItemFolder = "Item/MiniGameItem/";
    static constexpr std::string_view kCommonFolder = "Item/MiniGameItem/Common";
    static constexpr float kItemProgressMul = 1.05f;

    explicit TornadoGameView(engine::Node& node);
    ~TornadoGameView();
    TornadoGameView(const TornadoGameView&) = delete;
    TornadoGameView& operator=(const TornadoGameView&) = delete;

    // Shows the game's scene and builds its buildings; the player has to exist already, its
    // start points are read here.
    void SetData(const TornadoGameInfo& info, TornadoPlayerView* player);
    void Update(float dt);
    // Every building back to the pool, then the arena.
    void ClearData();

    // Progress as the screen shows it: 1.05 x destroyed / all, at most 1.
    float Progress() const;
    // The active scene node: the player's start when there are no start points.
    engine::Node* SceneNode() const { return sceneNode; }

    engine::Node* itemGO = nullptr;
    engine::Node* Trans = nullptr;
    engine::Node* sceneRoot = nullptr;
    engine::Node* playerBirthRoot = nullptr;
    engine::Node* arcGo = nullptr;
    engine::Node* sceneNode = nullptr;
    std::vector<engine::Node*> birthPosList;
    std::vector<std::unique_ptr<ArchitectureView>> architectureViews;
    int destoryItemCount = 0;
    int allItemCount = 0;
    float itemProgressMul = kItemProgressMul;
    std::vector<std::string> CommonItems{"Item_1_5", "PR_BoxA", "PR_BoxB", "Item_3_9"};

private:
    void ShowScene(std::string_view scene);
    void BuildGroup(std::string_view scene, engine::Node& group, int level, TornadoPlayerView* player);
    bool IsCommon(std::string_view name) const;
    void OnCheckAllDestory(const framework::MsgArgs& args);

    bool listening_ = false;
};

}  // namespace minigame
