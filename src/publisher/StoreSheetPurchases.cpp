/*
 * Sells catalogue products through the purchase sheet or a preset answer, and records orders in
 * ledger_ and, when a save is open, in the purchases table. A purchase runs from Purchase to
 * Settle or Defer; Open writes its row, and Grant marks it granted and calls the reward event.
 * Refused or unwritable purchases end in Fail. Init has to come first: it supplies the catalogue,
 * the events and the ledger, and sees that orders left paid or pending are granted. Callbacks that
 * may outlive the store reach it through self_, a shared cell the destructor nulls.
 */
#include "publisher/StoreSheetPurchases.h"

#include <algorithm>
#include <utility>

#include "engine/Log.h"
#include "engine/services/Services.h"
#include "engine/store/KeyValueStore.h"
#include "framework/core/CoDelegator.h"
#include "framework/flow/Launch.h"
#include "publisher/StoreSheetWindow.h"

namespace publisher {

namespace {

using engine::KeyValueStore;

constexpr const char* kLedgerTable =
    "CREATE TABLE IF NOT EXISTS purchases(order_id TEXT PRIMARY KEY, product_id TEXT, state TEXT, time INTEGER)";
// A second write of the same order_id changes only state and time, so moving from paid to granted
// updates the one row and keeps its product_id.
constexpr const char* kLedgerUpsert =
    "INSERT INTO purchases(order_id, product_id, state, time) VALUES(?1, ?2, ?3, ?4) "
    "ON CONFLICT(order_id) DO UPDATE SET state = excluded.state, time = excluded.time";
// Orders of the same second are sorted by order_id as text, so one ending in -10 comes before one
// ending in -2.
constexpr const char* kLedgerRows = "SELECT order_id, product_id, state, time FROM purchases ORDER BY time, order_id";

constexpr int kNonConsumable = 1;

// The values must stay in the order of ?1 to ?4 in kLedgerUpsert.
KeyValueStore::SqlRow LedgerParams(const StoreSheetPurchases::Order& order) {
    return {order.orderId, order.productId, order.state, order.time};
}

// A NULL or non-text column gives an empty string, where std::get would throw.
std::string LedgerText(const KeyValueStore::SqlValue& value) {
    const auto* text = std::get_if<std::string>(&value);
    return text ? *text : std::string();
}

int64_t StoreNow() { return engine::Services::Instance().System().UtcNowSeconds(); }

}  // namespace

StoreSheetPurchases::StoreSheetPurchases(StoreAnswer answer)
    : answer_(answer), self_(std::make_shared<StoreSheetPurchases*>(this)) {}

// A callback that has just locked the cell keeps it alive past this point; the null tells it that
// the store is gone.
StoreSheetPurchases::~StoreSheetPurchases() { *self_ = nullptr; }

void StoreSheetPurchases::Init(std::vector<engine::ProductRecord> catalogue, Events events) {
    products_ = std::move(catalogue);
    events_ = std::move(events);
    initialised_ = true;
    // Must follow the catalogue and the events, and precede both ways of finishing orders, which
    // need all three.
    LoadLedger();
    // The game starts its store before its managers read the save: an order granted then would
    // be overwritten by the balances read after it, so open orders wait for the start to end.
    if (framework::Launch::Existing() && !framework::Launch::IsInit()) {
        framework::CoDelegator::Instance().Coroutine(FinishOpenOrdersOnceStarted(self_));
        return;
    }
    FinishOpenOrders();
}

// Static and given the weak cell by value: the coroutine frame keeps its own copy across the wait
// and never depends on a live store.
engine::Routine StoreSheetPurchases::FinishOpenOrdersOnceStarted(std::weak_ptr<StoreSheetPurchases*> self) {
    co_await engine::WaitUntil{[] { return framework::Launch::IsInit(); }};
    const std::shared_ptr<StoreSheetPurchases*> store = self.lock();
    if (store && *store) (*store)->FinishOpenOrders();
}

// Clearing first keeps a repeated Init from doubling the entries. With no save open the ledger is
// left empty.
void StoreSheetPurchases::LoadLedger() {
    ledger_.clear();
    KeyValueStore& store = KeyValueStore::Instance();
    if (!store.IsOpen()) return;
    // On a new save this makes the query below return no rows instead of failing on a missing
    // table.
    store.ExecuteNow(kLedgerTable);
    store.Query(kLedgerRows, {}, [this](const KeyValueStore::SqlRow& row) {
        const auto* time = std::get_if<int64_t>(&row[3]);
        ledger_.push_back({LedgerText(row[0]), LedgerText(row[1]), LedgerText(row[2]), time ? *time : 0});
    });
}

// What the last run paid for but did not live to grant, and what was still pending, is
// granted now; both were paid for as far as the player is concerned.
void StoreSheetPurchases::FinishOpenOrders() {
    // By index: a reaction may buy again, which grows the ledger.
    for (size_t i = 0; i < ledger_.size(); ++i) {
        Order& order = ledger_[i];
        if (order.state != kPaid && order.state != kPending) continue;
        const engine::ProductRecord* product = Find(order.productId);
        if (!product) {
            engine::Log::Error("store: order " + order.orderId + " is for unknown product " + order.productId);
            // The row keeps its state, so a later Init whose catalogue has the product can still
            // finish it.
            continue;
        }
        engine::Log::Info("store: finishing order " + order.orderId + " (" + order.state + ")");
        // Copied: the reactions may re-initialise the store.
        const engine::ProductRecord bought = *product;
        // order must not be used after this call: a reward that buys again can grow ledger_ and
        // move its elements.
        Grant(order, bought);
        if (events_.purchaseSucceeded) events_.purchaseSucceeded(bought, 1);
    }
}

// The pointer leads into products_ and is good only until Init replaces the list, so callers copy
// the record before raising events.
const engine::ProductRecord* StoreSheetPurchases::Find(std::string_view productId) const {
    const auto it = std::find_if(products_.begin(), products_.end(),
                                 [&](const engine::ProductRecord& p) { return p.id == productId; });
    return it == products_.end() ? nullptr : &*it;
}

void StoreSheetPurchases::Purchase(std::string_view productId) {
    const engine::ProductRecord* product = Find(productId);
    if (!product) {
        engine::Log::Error("store: no product '" + std::string(productId) + "' in the catalogue");
        // The failure event still needs a record, so it gets one with only the id filled in.
        engine::ProductRecord asked;
        asked.id = std::string(productId);
        Fail(asked);
        return;
    }
    const engine::ProductRecord wanted = *product;
    switch (answer_) {
        case StoreAnswer::Approve: Settle(wanted, true); return;
        case StoreAnswer::Decline: Settle(wanted, false); return;
        case StoreAnswer::Pending: Defer(wanted); return;
        case StoreAnswer::Sheet: break;
    }
    // The product is captured by value because the answer comes after this call has returned.
    auto answered = [self = std::weak_ptr<StoreSheetPurchases*>(self_), wanted](bool bought) {
        const auto alive = self.lock();
        if (alive && *alive) (*alive)->Settle(wanted, bought);
    };
    // Ask returns false only when it will never call the callback, so the failure is reported here
    // and only once.
    if (!StoreSheetWindow::Ask(wanted, std::move(answered))) {
        engine::Log::Warning("store: the purchase sheet could not open for " + wanted.id);
        Fail(wanted);
    }
}

void StoreSheetPurchases::Fail(const engine::ProductRecord& product) {
    if (events_.purchaseFailed) events_.purchaseFailed(product);
}

void StoreSheetPurchases::Settle(const engine::ProductRecord& product, bool bought) {
    if (!bought) {
        Fail(product);
        return;
    }
    Order* order = Open(product, kPaid);
    // The payment could not be recorded, so nothing is granted and the purchase counts as failed.
    if (!order) {
        Fail(product);
        return;
    }
    Grant(*order, product);
    if (events_.purchaseSucceeded) events_.purchaseSucceeded(product, 1);
}

// Records the order without a reward; FinishOpenOrders grants it after a later Init has loaded the
// ledger.
void StoreSheetPurchases::Defer(const engine::ProductRecord& product) {
    if (!Open(product, kPending)) {
        Fail(product);
        return;
    }
    if (events_.pending) events_.pending();
}

// The payment's record must be on disk before anything is granted: were it only staged, a
// death before the commit would lose the money's trace along with the reward.
StoreSheetPurchases::Order* StoreSheetPurchases::Open(const engine::ProductRecord& product, std::string_view state) {
    const int64_t now = StoreNow();
    Order order{NewOrderId(now), product.id, std::string(state), now};
    // Written before it joins ledger_, so a refused write leaves no order in memory either.
    if (!WriteNow(order)) return nullptr;
    ledger_.push_back(std::move(order));
    // Valid only until ledger_ grows again; Settle passes it straight to Grant.
    return &ledger_.back();
}

bool StoreSheetPurchases::WriteNow(const Order& order) {
    KeyValueStore& store = KeyValueStore::Instance();
    if (!store.IsOpen()) return true;  // a run without a save keeps its ledger in memory
    // The table is created here too, since LoadLedger skips that step when no save is open.
    return store.ExecuteNow(kLedgerTable) && store.ExecuteNow(kLedgerUpsert, LedgerParams(order));
}

void StoreSheetPurchases::Grant(Order& order, const engine::ProductRecord& product) {
    // Set before LedgerParams copies the order, or the staged row would still say paid. The time
    // stays that of the purchase.
    order.state = std::string(kGranted);
    KeyValueStore& store = KeyValueStore::Instance();
    // Staged before the reward so that both land in the frame's one commit.
    if (store.IsOpen()) store.Stage(kLedgerUpsert, LedgerParams(order));
    if (events_.rewardUser) events_.rewardUser(product, 1);
}

// orderCount_ starts at 0 in each run, so a restart within the same second could repeat an id.
// With now = 1700000000 and desktop-1700000000-1 already in the ledger, the loop moves on to
// desktop-1700000000-2. A repeated id would make the upsert overwrite the older order.
std::string StoreSheetPurchases::NewOrderId(int64_t now) {
    const std::string stem = "desktop-" + std::to_string(now) + "-";
    std::string id;
    do {
        id = stem + std::to_string(++orderCount_);
    } while (std::any_of(ledger_.begin(), ledger_.end(), [&](const Order& o) { return o.orderId == id; }));
    return id;
}

void StoreSheetPurchases::Restore() {
    // Collected as copies before any reward goes out, because a reaction may buy again and grow
    // ledger_ during the loop.
    std::vector<engine::ProductRecord> owned;
    for (const Order& order : ledger_) {
        const engine::ProductRecord* product = Find(order.productId);
        if (order.state != kGranted || !product || product->productType != kNonConsumable) continue;
        // Two granted orders for one product give a single reward.
        const bool listed = std::any_of(owned.begin(), owned.end(),
                                        [&](const engine::ProductRecord& p) { return p.id == product->id; });
        if (!listed) owned.push_back(*product);
    }
    for (const engine::ProductRecord& product : owned) {
        if (events_.rewardUser) events_.rewardUser(product, 1);
    }
    // Reports success even when nothing was owned.
    if (events_.restoreResult) events_.restoreResult(true);
}

}  // namespace publisher
