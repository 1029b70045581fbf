#pragma once

#include <memory>

#include "framework/core/Link.h"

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

// The few questions the camera and its effects ask of the screens and the mini-game above them.
// The answers here are the neutral ones, given while nothing above has installed its own: the
// camera stays in the city and nothing on screen asks for more.
class CameraSurroundings {
public:
    virtual ~CameraSurroundings() = default;
    static std::unique_ptr<CameraSurroundings> MakeDefault();

    // Whether a mini-game runs. Neutral: no.
    virtual bool IsTornadoGame() const { return false; }
    // The player's tornado of the running mini-game. Neutral: none.
    virtual MiniGamePlayer MiniGameTornado() const { return {}; }
    // Whether the upgrade panel is raised. Neutral: the last state the panel told the camera.
    virtual bool IsUpgradePanelUp() const;
    // Whether the main window shows its drag hint. Neutral: no.
    virtual bool IsGuideDragShow() const { return false; }
    // The main window's node, parent of the fly texts. Neutral: none.
    virtual engine::Node* MainWindowNode() const { return nullptr; }
};

// The neutral answers unless the screens (or a test) installed others.
using CameraLink = framework::Link<CameraSurroundings>;

// Shortcut for CameraLink::Instance().Get().
inline const CameraSurroundings& Surroundings() { return CameraLink::Instance().Get(); }

}  // namespace camera
