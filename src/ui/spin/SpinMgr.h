#pragma once

#include "framework/core/Singleton.h"

namespace ui {

// The spin wheel's segments and its weighted draw.
class SpinMgr : public framework::Singleton<SpinMgr> {
public:
    void Init() {}
    void Clear() {}
};

}  // namespace ui
