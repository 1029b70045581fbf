/*
 * Checks how Resources turns asset names into files below its root, and what it returns and logs
 * when it can't. The fixture resets the singletons around each test, points the root at the test
 * assets and keeps a log sink, so a test can compare a result with what was logged for it. The
 * last test changes the process environment; the others set the root themselves and so don't
 * depend on it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "engine/Log.h"
#include "engine/Singleton.h"
#include "engine/resources/Resources.h"

namespace {

using namespace engine;

class ResourcesTest : public ::testing::Test {
protected:
    // The reset comes first because it discards the Resources instance, and a root set before it
    // would be lost with it.
    void SetUp() override {
        SingletonRegistry::ResetAll();
        sink = Log::Instance().Capture();
        Resources::Instance().SetRoot(TORNADO_TEST_ASSET_DIR);
    }
    void TearDown() override { SingletonRegistry::ResetAll(); }

    std::shared_ptr<MemoryLogSink> sink;
};

TEST_F(ResourcesTest, LoadTextTriesTheTextExtensionsInOrderThenTheBareName) {
    struct Case {
        const char* path;
        const char* text;
    };
    const Case cases[] = {
        {"refdata/both", "from txt\n"},           // .txt wins over .json
        {"refdata/table", "a,b\n1,2\n"},          // .csv
        {"refdata/bom", "id\tname\n1\tfloor\n"},  // .tsv, byte order mark dropped
        {"refdata/NOTES", "bare\n"},              // no extension at all
        {"refdata/both.json", "{\"from\": \"json\"}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Resources::Instance().LoadText(c.path), std::optional<std::string>(c.text));
    }
    // A fallback that succeeds leaves the log empty, so trying .txt in vain before .csv is found
    // must not be reported as an error.
    EXPECT_TRUE(sink->Entries().empty());
}

TEST_F(ResourcesTest, AMissingResourceYieldsNothingAndLogsItsPath) {
    Resources& resources = Resources::Instance();
    EXPECT_FALSE(resources.Exists("refdata/nope"));
    EXPECT_TRUE(sink->Entries().empty()) << "Exists only asks";
    EXPECT_EQ(resources.LoadText("refdata/nope"), std::nullopt);
    EXPECT_TRUE(sink->Contains(LogLevel::Error, "refdata/nope"));
    EXPECT_EQ(resources.Locate("sounds/boom"), std::nullopt);
    EXPECT_TRUE(sink->Contains(LogLevel::Error, "sounds/boom"));
    EXPECT_EQ(resources.LoadTemplate("Prefab/Nope"), nullptr);
    EXPECT_TRUE(sink->Contains(LogLevel::Error, "Prefab/Nope"));
}

TEST_F(ResourcesTest, LocateFindsBinaryAssetsByNameWithOrWithoutExtension) {
    Resources& resources = Resources::Instance();
    const auto byStem = resources.Locate("sounds/click");
    ASSERT_TRUE(byStem.has_value());
    EXPECT_EQ(byStem->filename(), "click.ogg");
    EXPECT_EQ(resources.Locate("sounds/click.ogg"), byStem);
    EXPECT_TRUE(resources.Exists("sounds/click"));
    EXPECT_FALSE(resources.Exists("sounds")) << "a folder is not an asset";
}

TEST_F(ResourcesTest, PathsThatCouldLeaveTheAssetFolderAreRejected) {
    // Rooted one level down, "../refdata/both" would name a real file.
    Resources::Instance().SetRoot(std::string(TORNADO_TEST_ASSET_DIR) + "/Prefab");
    const char* paths[] = {"../refdata/both", "Test/../../refdata/both", "..", "..\\refdata\\both",
                           "/etc/passwd",     "\\etc\\passwd",           "C:/Windows/win", ""};
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        Resources& resources = Resources::Instance();
        // Cleared for each path, so the count below is per path. The four calls together log four
        // rejections, Exists included, though Exists stays silent for a path that is merely
        // missing.
        sink->Clear();
        EXPECT_EQ(resources.LoadText(path), std::nullopt);
        EXPECT_EQ(resources.LoadTemplate(path), nullptr);
        EXPECT_FALSE(resources.Exists(path));
        EXPECT_EQ(resources.Locate(path), std::nullopt);
        EXPECT_EQ(sink->Count("rejected"), 4u);
        EXPECT_TRUE(sink->Contains(LogLevel::Error, std::string("'").append(path).append("'")));
    }
}

TEST_F(ResourcesTest, TheRootComesFromTheEnvironmentWhenSet) {
    const char* previous = std::getenv("TORNADO_ASSETS");
    // Copied into a string because the pointer from getenv may no longer be valid once setenv or
    // unsetenv changes the environment.
    const std::optional<std::string> saved = previous ? std::optional<std::string>(previous) : std::nullopt;

    // A reset goes with each change of the variable, so that the next Instance() call builds a
    // fresh Resources and picks its root anew.
    SingletonRegistry::ResetAll();
    ::setenv("TORNADO_ASSETS", TORNADO_TEST_ASSET_DIR, 1);
    const auto fromEnvironment = Resources::Instance().Root();
    SingletonRegistry::ResetAll();
    ::unsetenv("TORNADO_ASSETS");
    const auto byDefault = Resources::Instance().Root();
    if (saved) ::setenv("TORNADO_ASSETS", saved->c_str(), 1);

    EXPECT_EQ(fromEnvironment, std::filesystem::path(TORNADO_TEST_ASSET_DIR));
    EXPECT_EQ(byDefault.filename(), "assets");
    EXPECT_NE(byDefault, fromEnvironment);
}

}  // namespace
