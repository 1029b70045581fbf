/*
 * Builds the offers from the shop table and finds them by kind or id with linear searches.
 */
#include "economy/ShopMgr.h"

namespace economy {

void ShopMgr::Init() {
    // Frees the old offers, so pointers from ItemsOf or Find must not be kept across Init or
    // Clear.
    items.clear();
    for (const auto& entry : framework::RefShop::cacheMap()) items.push_back(std::make_unique<ShopItemInfo>(entry.value));
}

std::vector<ShopItemInfo*> ShopMgr::ItemsOf(framework::ItemType type) const {
    std::vector<ShopItemInfo*> found;
    for (const auto& item : items) {
        if (item->Ref().ItemType == type) found.push_back(item.get());
    }
    return found;
}

ShopItemInfo* ShopMgr::Find(int32_t itemId) const {
    for (const auto& item : items) {
        if (item->ItemId() == itemId) return item.get();
    }
    return nullptr;
}

}  // namespace economy
