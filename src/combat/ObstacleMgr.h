#pragma once

#include "framework/core/Singleton.h"

namespace combat {

// Spawns the small obstacles that roll up to the city tornado and tears them down.
class ObstacleMgr : public framework::Singleton<ObstacleMgr> {
public:
    // An obstacle exists, from its spawn to its removal.
    bool hasObstacle = false;
    // The obstacle has arrived and is being torn down: the prop flow and the floors' income
    // payments both stop while this is set.
    bool isClearObstacle = false;
};

}  // namespace combat
