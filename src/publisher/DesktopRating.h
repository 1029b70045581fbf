#pragma once

#include "engine/services/ServiceInterfaces.h"

namespace publisher {

// The desktop has no store to rate the game in: a request is written to the log, so a run shows
// that the game asked, and nothing opens.
class DesktopRating final : public engine::IRatingService {
public:
    static constexpr const char* kAskedLine = "rating: the game asked the player for a review (the desktop has no store to open)";

    void RequestReview() override;

    int Requests() const { return requests_; }

private:
    int requests_ = 0;
};

}  // namespace publisher
