#pragma once

namespace economy {

// The main screen's mode.
enum class SceneType : int { World = 0, Movie = 1, Shop = 2 };

}  // namespace economy
