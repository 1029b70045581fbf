/*
 * Counts review requests and logs a fixed line for each.
 */
#include "publisher/DesktopRating.h"

#include "engine/Log.h"

namespace publisher {

void DesktopRating::RequestReview() {
    ++requests_;
    engine::Log::Info(kAskedLine);
}

}  // namespace publisher
