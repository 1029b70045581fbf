/*
 * Passes frame time on to the gifts; until the current world has an unlocked floor, that time is
 * dropped, not saved up.
 */
#include "ui/gifts/TipMgr.h"

#include "economy/WorldMgr.h"

namespace ui {

void TipMgr::Update(float dt) {
    if (economy::CurrentWorldUnlockedFloors() < 1) return;
    tipGift.m_Update(dt);
}

}  // namespace ui
