#pragma once

#include <memory>
#include <vector>

#include "economy/ShopItemInfo.h"
#include "framework/core/Singleton.h"

namespace economy {

// The shop's offers from the shop table, in table order.
class ShopMgr : public framework::Singleton<ShopMgr> {
public:
    void Init();
    void Clear() { items.clear(); }

    // The offers of one kind, in table order.
    std::vector<ShopItemInfo*> ItemsOf(framework::ItemType type) const;
    ShopItemInfo* Find(int32_t itemId) const;
    const std::vector<std::unique_ptr<ShopItemInfo>>& Items() const { return items; }

private:
    std::vector<std::unique_ptr<ShopItemInfo>> items;
};

}  // namespace economy
