#pragma once

namespace game {

// Installs the whole game's plan into the framework's flow: the managers' start-up order, their
// frame steps, every component and window registration, and what the game does when the player
// leaves, when play starts and when a loading screen ends. Call it before Launch is created.
void InstallGamePlan();

// Registers every component and window type the game's templates name (the plan does this when
// the game wakes); for programs that read the game's templates without running it.
void RegisterGameComponents();

}  // namespace game
