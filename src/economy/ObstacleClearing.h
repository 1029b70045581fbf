#pragma once

#include "framework/core/Singleton.h"

namespace economy {

// Whether an obstacle has arrived and is being torn down. The obstacle manager above sets it
// (as its isClearObstacle); the income tick and the prop flow read it, and both stand below
// combat, so the flag lives here.
class ObstacleClearing : public framework::Singleton<ObstacleClearing> {
public:
    bool active = false;
};

}  // namespace economy
