#pragma once

namespace camera {

// What an FxPlay burst shows.
enum class FxType : int { Unlock = 0, Explode = 1 };

}  // namespace camera
