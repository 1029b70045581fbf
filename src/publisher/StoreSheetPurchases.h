#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Routine.h"
#include "engine/services/ServiceInterfaces.h"

namespace publisher {

// How the store answers a purchase: the player taps the sheet's Buy or Cancel, or the answer is
// given without a tap (scripted runs and tests).
enum class StoreAnswer { Sheet, Approve, Decline, Pending };

// The desktop's store: a purchase opens StoreSheetWindow (title, price, Buy, Cancel) as a
// platform's purchase dialog does, and every order is kept in a ledger, the table
// purchases(order_id, product_id, state, time) of the game's save.db.
//
// An order is granted exactly once, even when the program dies between payment and reward:
// - the payment is written at once in its own transaction ("paid"), as a platform's store keeps
//   its record of the money taken whatever the game does next;
// - the grant (the game's rewardUser, which changes stored values) and the row's "granted" go
//   into the same frame commit, so the file holds both or neither;
// - at the next start every "paid" order (and every "pending" one, which settles then) is
//   granted, once the game has read its save.
// Restore re-grants the non-consumable products the ledger holds as granted.
//
// With no save file open the ledger lives in memory only, for that run.
class StoreSheetPurchases final : public engine::IPurchaseService {
public:
    struct Order {
        std::string orderId;
        std::string productId;
        std::string state;  // "pending", "paid", "granted"
        int64_t time = 0;
    };

    static constexpr std::string_view kPending = "pending";
    static constexpr std::string_view kPaid = "paid";
    static constexpr std::string_view kGranted = "granted";

    explicit StoreSheetPurchases(StoreAnswer answer = StoreAnswer::Sheet);
    ~StoreSheetPurchases() override;
    StoreSheetPurchases(const StoreSheetPurchases&) = delete;
    StoreSheetPurchases& operator=(const StoreSheetPurchases&) = delete;

    void Init(std::vector<engine::ProductRecord> catalogue, Events events) override;
    bool CheckInit() override { return initialised_; }
    bool IsInitialised() const override { return initialised_; }
    const std::vector<engine::ProductRecord>& Products() const override { return products_; }
    void Purchase(std::string_view productId) override;
    void Restore() override;

    StoreAnswer Answer() const { return answer_; }
    // The ledger as this run knows it, oldest first.
    const std::vector<Order>& Ledger() const { return ledger_; }

private:
    const engine::ProductRecord* Find(std::string_view productId) const;
    void Fail(const engine::ProductRecord& product);
    void Settle(const engine::ProductRecord& product, bool bought);
    void Defer(const engine::ProductRecord& product);
    Order* Open(const engine::ProductRecord& product, std::string_view state);
    void Grant(Order& order, const engine::ProductRecord& product);
    void FinishOpenOrders();
    static engine::Routine FinishOpenOrdersOnceStarted(std::weak_ptr<StoreSheetPurchases*> self);
    void LoadLedger();
    std::string NewOrderId(int64_t now);
    static bool WriteNow(const Order& order);

    StoreAnswer answer_;
    bool initialised_ = false;
    std::vector<engine::ProductRecord> products_;
    Events events_;
    std::vector<Order> ledger_;
    int orderCount_ = 0;
    // The sheet's answer may come after this service was replaced; it then speaks to nobody.
    std::shared_ptr<StoreSheetPurchases*> self_;
};

}  // namespace publisher
