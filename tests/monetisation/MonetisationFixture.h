#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "economy/EconomyFixture.h"
#include "engine/BuiltInComponents.h"
#include "engine/Log.h"
#include "engine/resources/Resources.h"
#include "engine/services/Services.h"
#include "engine/ui/Text.h"
#include "framework/managers/LangProxy.h"
#include "framework/ui/WindowMgr.h"
#include "framework/ui/WindowRegistration.h"
#include "framework/ui/ZarvoMsgTipWindow.h"
#include "monetisation/MyAdManager.h"
#include "monetisation/NotAdsMgr.h"

namespace monetisation::test {

// The facade over the quiet advert service and clock, with the game's own tip window, so a tip
// shown is a tip the player would read.
class MonetisationTest : public economy::test::EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        engine::Resources::Instance().SetRoot(std::string(TORNADO_TEST_ASSET_DIR) + "/../../assets");
        engine::RegisterBuiltInComponents();
        framework::LangProxy::RegisterType();
        framework::RegisterWindowComponents();
    }

    static engine::QuietAdverts& Adverts() { return engine::Services::Instance().QuietAdvertService(); }
    static int64_t& Clock() { return engine::Services::Instance().QuietSystemService().utcNow; }
    static NotAdsMgr& NotAds() { return NotAdsMgr::Instance(); }

    // The whole start-up of the folder, as the game runs it.
    static void Start() {
        MyAdManager::Init();
        NotAds().Init();
    }

    static std::string TipText() {
        auto* tip = framework::ZarvoMsgTipWindow::Instance();
        return tip && tip->HasOpen() && tip->Title() ? tip->Title()->text : std::string();
    }
    static void CloseTip() { framework::WindowMgr::Instance().CloseWindow<framework::ZarvoMsgTipWindow>(); }

    // The offer window is built above this folder: asking for it by name is what shows here.
    size_t OfferRequests() const { return log->Count("window is null " + std::string(NotAdsMgr::NOT_ADS_WINDOW)); }
};

}  // namespace monetisation::test
