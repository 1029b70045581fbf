#pragma once

#include <string_view>
#include <vector>

#include "framework/core/Singleton.h"
#include "monetisation/IAPData.h"

namespace monetisation {

// The game's side of the store: the catalogue, the requests, and what the store's outcomes mean
// for the player (rewards granted, bus messages for the screens that wait on a purchase).
class IAPManager : public framework::Singleton<IAPManager> {
public:
    // The products on sale, in the order the shop lists them.
    static std::vector<IAPData> Catalogue();

    // Hands the catalogue and the reactions to the store; once at start-up, before anything sells.
    void InitIAP();
    // For the shop as it opens: a store that was not reachable at start-up gets another try.
    bool CheckIAPInit();
    // The store's record of the product; nullptr for an id it does not sell.
    const IAPData* GetIAPData(std::string_view id) const;
    const std::vector<IAPData>& GetIAPList() const;
    // The first product that grants this reward, for screens that sell one kind; nullptr when none.
    const IAPData* FindByReward(IAPRewardType type) const;
    void Purchase(std::string_view id);
    void RestorePurchase();

    // The store's outcomes.
    void OnPurchaseFailedEvent(const IAPData& data);
    void OnPurchaseSuccessEvent(const IAPData& data, int count);
    void OnPurchaseRewardUserEvent(const IAPData& data, int count);
};

}  // namespace monetisation
