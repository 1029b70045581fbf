/*
 * Connects the store service with the game: it hands over the product list, passes purchase
 * requests on and turns the store's callbacks into bus messages and rewards. InitIAP must run
 * first, since it supplies both the list and the callbacks, and the product lookups read the list
 * back from the store. Rewards arrive through a callback of their own, apart from the success
 * message. Diamonds go to the currency manager, while the advert products change the advert state
 * and then announce it with RemoveAd.
 */
#include "monetisation/IAPManager.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/Log.h"
#include "engine/services/Services.h"
#include "framework/bus/Send.h"
#include "framework/managers/CurrencyMgr.h"
#include "monetisation/MyAdManager.h"
#include "monetisation/NotAdsMgr.h"

namespace monetisation {

namespace {

IAPData CatalogueEntry(std::string id, int productType, float defaultPrice, std::string desc, IAPRewardType reward,
                int rewardNum, std::string iconStr) {
    IAPData data;
    data.id = std::move(id);
    data.productType = productType;
    data.defaultPrice = defaultPrice;
    data.desc = std::move(desc);
    // Stored as text through the same function that HasReward and ParseIAPRewardType compare with,
    // so the spellings cannot drift apart.
    data.rewardType = std::string(IAPRewardTypeName(reward));
    data.rewardNum = rewardNum;
    data.iconStr = std::move(iconStr);
    return data;
}

engine::IPurchaseService& PurchaseStore() { return engine::Services::Instance().Purchases(); }

constexpr int kDaysPerLimitedPack = 7;

}  // namespace

std::vector<IAPData> IAPManager::Catalogue() {
    using enum IAPRewardType;
    // "$9.99 " keeps its trailing blank: it is the store listing's text as published.
    return {
        CatalogueEntry("tornadoiap1", 0, 1.99f, "$1.99", Diamond, 200, "diamond_13"),
        CatalogueEntry("tornadoiap2", 0, 4.99f, "$4.99", Diamond, 550, "diamond_14"),
        CatalogueEntry("tornadoiap3", 0, 9.99f, "$9.99 ", Diamond, 1150, "diamond_15"),
        CatalogueEntry("tornadoiap4", 0, 19.99f, "$19.99", Diamond, 2400, "diamond_16"),
        CatalogueEntry("tornadoiap5", 0, 49.99f, "$49.99", Diamond, 6000, "diamond_17"),
        CatalogueEntry("tornadoiap6", 0, 99.99f, "$99.99", Diamond, 13000, "diamond_18"),
        CatalogueEntry("tornadoiap7", 0, 4.99f, "$4.99", NoAdsLimit7, 1, "ads06"),
        CatalogueEntry("tornadonoadsplus", 1, 9.99f, "$9.99", NoAdsPlus, 1, "ads06"),
    };
}

void IAPManager::InitIAP() {
    // Through Instance() rather than this object: the store may report long after this call.
    engine::IPurchaseService::Events events;
    events.purchaseFailed = [](const IAPData& data) { Instance().OnPurchaseFailedEvent(data); };
    events.purchaseSucceeded = [](const IAPData& data, int count) { Instance().OnPurchaseSuccessEvent(data, count); };
    events.rewardUser = [](const IAPData& data, int count) { Instance().OnPurchaseRewardUserEvent(data, count); };
    // Pending payments and restore results speak to the waiting window through the bus.
    events.pending = [] { framework::Send::SendMsg(framework::SendType::PurchasePending); };
    events.restoreResult = [](bool ok) { framework::Send::SendMsg(framework::SendType::PurchaseRestoreResult, ok); };
    // The callbacks are moved into the store here, so they must all be set before this line.
    PurchaseStore().Init(Catalogue(), std::move(events));
}

bool IAPManager::CheckIAPInit() { return PurchaseStore().CheckInit(); }

const std::vector<IAPData>& IAPManager::GetIAPList() const { return PurchaseStore().Products(); }

// The pointer leads into the store's own list, so it is good only while that list is unchanged; an
// unknown id gives null.
const IAPData* IAPManager::GetIAPData(std::string_view id) const {
    const std::vector<IAPData>& list = GetIAPList();
    const auto it = std::find_if(list.begin(), list.end(), [&](const IAPData& d) { return d.id == id; });
    return it == list.end() ? nullptr : &*it;
}

const IAPData* IAPManager::FindByReward(IAPRewardType type) const {
    const std::vector<IAPData>& list = GetIAPList();
    // Takes the first match in list order. The catalogue has one product for each advert reward
    // but six for Diamond, so for Diamond the result depends on the order.
    const auto it = std::find_if(list.begin(), list.end(),
                                 [&](const IAPData& d) { return HasReward(d, type); });
    return it == list.end() ? nullptr : &*it;
}

// Only passes the request on; the outcome comes back later through the callbacks set in InitIAP.
void IAPManager::Purchase(std::string_view id) { PurchaseStore().Purchase(id); }

// The answer arrives as a PurchaseRestoreResult message.
void IAPManager::RestorePurchase() { PurchaseStore().Restore(); }

void IAPManager::OnPurchaseFailedEvent(const IAPData& data) {
    // The message carries a pointer to the record, not a copy, so a receiver that keeps it depends
    // on the record's lifetime.
    framework::Send::SendMsg(framework::SendType::PurchaseFail, &data);
}

// Only announces the purchase; OnPurchaseRewardUserEvent does the granting.
void IAPManager::OnPurchaseSuccessEvent(const IAPData& data, int count) {
    framework::Send::SendMsg(framework::SendType::PurchaseSuccess, &data, count);
}

// Granted from our own catalogue, not from what the store reported: a store record with a
// changed reward or amount must not change what a product gives.
void IAPManager::OnPurchaseRewardUserEvent(const IAPData& data, int count) {
    // Only the id and the count of the report are used; the reward and its amount come from the
    // record found here.
    const IAPData* product = GetIAPData(data.id);
    if (!product) {
        engine::Log::Error("IAP reward for unknown product: " + data.id);
        return;
    }
    const std::optional<IAPRewardType> type = ParseIAPRewardType(product->rewardType);
    // A reward text outside the three known names grants nothing and leaves a log entry.
    if (!type) {
        engine::Log::Error("IAP unknown reward type: " + product->rewardType + " of " + product->id);
        return;
    }
    switch (*type) {
        case IAPRewardType::Diamond:
            // Multiplied as double, so a large count cannot overflow an int: 550 x 3 gives 1650.
            framework::CurrencyMgr::Instance().AddDiamond(static_cast<double>(product->rewardNum) * count);
            // Returns instead of breaking, because diamonds must not send the RemoveAd message
            // below.
            return;
        case IAPRewardType::NoAdsLimit7:
            // Two packs in one report give 7 x 2 = 14 days.
            NotAdsMgr::Instance().SetLimit(kDaysPerLimitedPack * count);
            break;
        case IAPRewardType::NoAdsPlus:
            // A plain switch, so the count plays no part.
            MyAdManager::SetIsRemoveAD(true);
            break;
    }
    framework::Send::SendMsg(framework::SendType::RemoveAd);
}

}  // namespace monetisation
