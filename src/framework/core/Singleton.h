#pragma once

#include "engine/Singleton.h"

namespace framework {

// The base of every manager: created on first use with T's default constructor, alive for the
// rest of the run. The game never tears one down; tests do, through SingletonRegistry::ResetAll.
//
//     class WorldMgr : public Singleton<WorldMgr> { ... };
template <class T>
using Singleton = engine::Singleton<T>;

}  // namespace framework
