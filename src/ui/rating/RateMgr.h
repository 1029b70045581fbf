#pragma once

#include "framework/core/Singleton.h"

namespace ui {

// Asks the player for a rating when the first floor reaches its level.
class RateMgr : public framework::Singleton<RateMgr> {
public:
    void Init() {}
    void Clear() {}
};

}  // namespace ui
