/*
 * Checks that a rating request made through the service registry is counted and logged, and that
 * it opens no window.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Log.h"
#include "engine/services/Services.h"
#include "framework/ui/WindowMgr.h"
#include "publisher/DesktopRating.h"
#include "support/FreshEngineTest.h"

namespace {

using DesktopRatingTest = engine::test::FreshEngineTest;

TEST_F(DesktopRatingTest, EachRequestWritesOneLineAndOpensNothing) {
    auto log = engine::Log::Instance().Capture();
    auto service = std::make_unique<publisher::DesktopRating>();
    // Taken before the move: ownership passes to the registry, but the object stays where it is,
    // so the reference holds.
    publisher::DesktopRating& rating = *service;
    engine::Services::Instance().SetRating(std::move(service));

    engine::Services::Instance().Rating().RequestReview();
    engine::Services::Instance().Rating().RequestReview();

    EXPECT_EQ(rating.Requests(), 2);
    EXPECT_EQ(engine::Services::Instance().QuietRatingService().requests, 0) << "the stand-in answered, not the quiet one";
    int lines = 0;
    // Counts exact matches, so log lines from elsewhere do not disturb the result.
    for (const auto& entry : log->Entries()) lines += entry.message == publisher::DesktopRating::kAskedLine ? 1 : 0;
    EXPECT_EQ(lines, 2);
    EXPECT_TRUE(framework::WindowMgr::Instance().OpenList().empty());
}

}  // namespace
