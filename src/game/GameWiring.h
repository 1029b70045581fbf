#pragma once

namespace game {

// Installs the whole game's plan into the framework's flow: the managers' start-up order, their
// frame steps, every component and window registration, and what the game does when the player
// leaves, when play starts and when a loading screen ends. Call it before Launch is created.
void InstallGamePlan();

}  // namespace game
