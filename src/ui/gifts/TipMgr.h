#pragma once

#include "framework/core/Singleton.h"

namespace ui {

// Times the gifts offered in the city's left column.
class TipMgr : public framework::Singleton<TipMgr> {
public:
    void Init() {}
    void Clear() {}
    void Update(float /*dt*/) {}
};

}  // namespace ui
