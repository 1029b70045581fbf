/*
 * Starts and clears the coin effects on plain nodes, so callers need not handle the proxy
 * components, which are added on first use and found again later.
 */
#include "camera/EffectStarters.h"

#include <utility>

#include "camera/CoinCountProxy.h"
#include "camera/FxCoinProxy.h"
#include "engine/scene/Node.h"
#include "framework/pool/ObjectPool.h"

namespace camera {

void StartCoinCount(engine::Node& coin, double amount, std::function<void()> done) {
    coin.GetOrAddComponent<CoinCountProxy>()->SetData(amount, [done = std::move(done)](CoinCountProxy*) {
        if (done) done();
    });
}

void ClearCoinCount(engine::Node& coin) {
    if (CoinCountProxy* proxy = coin.GetComponent<CoinCountProxy>()) {
        // ClearData runs the done callback and recycles the node itself, hence the return: falling
        // through would recycle it twice.
        proxy->ClearData();
        return;
    }
    framework::ObjectPool::Instance().Recycle(&coin);
}

void StartFlyCoin(engine::Node& fx, std::string_view icon, engine::Vec3 from, engine::Vec3 to, float rotSpeed, float speed) {
    auto* coin = fx.GetOrAddComponent<FxCoinProxy>();
    coin->SetData(icon);
    coin->SetSpeed(rotSpeed, speed);
    coin->Spawn(from, to, kFlyCoinRadius, 1);
}

}  // namespace camera
