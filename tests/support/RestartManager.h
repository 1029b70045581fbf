#pragma once

namespace engine::test {

// A fresh start of the process for one manager over the same save: the old instance lets go of
// the bus, a new one is made and initialised.
template <class Mgr>
Mgr& RestartManager() {
    if (Mgr::Exists()) Mgr::Instance().Clear();
    Mgr::Reset();
    Mgr::Instance().Init();
    return Mgr::Instance();
}

}  // namespace engine::test
