/*
 * Passes the fight's rewarded video calls straight to the advert service.
 */
#include "combat/FightAdvert.h"

#include <utility>

#include "engine/services/Services.h"

namespace combat {

bool IsRewardedReady() { return engine::Services::Instance().Adverts().IsRewardedReady(); }

void ShowRewarded(std::string_view placement, std::function<void()> onSuccess) {
    engine::Services::Instance().Adverts().ShowRewarded(placement, [done = std::move(onSuccess)](bool rewarded) {
        // An empty callback is accepted and simply skipped.
        if (rewarded && done) done();
    });
}

}  // namespace combat
