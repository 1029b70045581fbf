#pragma once

#include "engine/Singleton.h"

namespace engine::test {

// A fresh start of the process for one manager over the same save: the old instance lets go of
// the bus, a new one is made and initialised.
template <class Mgr>
Mgr& RestartManager() {
    if (Mgr::Exists()) Mgr::Instance().Clear();
    // Through the base: managers may have a Reset() of their own (a game reset).
    engine::Singleton<Mgr>::Reset();
    Mgr::Instance().Init();
    return Mgr::Instance();
}

}  // namespace engine::test
