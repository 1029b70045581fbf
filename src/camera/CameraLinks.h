#pragma once

#include <functional>

#include "engine/Singleton.h"

namespace engine {
class Node;
}

namespace camera {

// What the camera needs of the player's tornado in the mini-game.
struct MiniGamePlayer {
    engine::Node* tornado = nullptr;       // followed
    engine::Node* heading = nullptr;       // its forward gives the lead direction while steering
    engine::Node* cameraAnchor = nullptr;  // its local pose is copied onto the main camera
    int playerLevel = 0;                   // the arena row's PlayerLevel
    float speedMul = 1;                    // the tornado's speed factor for that level
    float cameraOffset = 0;                // distance from the player to its stage camera x 0.02
};

// The one place where the camera and its effects reach other screens and the mini-game. Each
// link has a default that works with what exists; the owner of the other side (or a test)
// replaces it by assigning the function.
class CameraLinks : public engine::Singleton<CameraLinks> {
public:
    CameraLinks();

    // Whether a mini-game runs (TornadoGameViewMgr.isTornadoGame). Default: false.
    std::function<bool()> isTornadoGame;
    // The player's tornado of the running mini-game. Default: nothing.
    std::function<MiniGamePlayer()> miniGamePlayer;
    // Whether the upgrade panel is raised. Default: the main window's panel, else the last state
    // it told the camera.
    std::function<bool()> isUpgradePanelUp;
    // Whether the main window shows its drag hint. Default: MainWindow::IsGuideDragShow.
    std::function<bool()> isGuideDragShow;
    // The main window's node, parent of the fly texts. Default: the loaded main window.
    std::function<engine::Node*()> mainWindowNode;
};

}  // namespace camera
