#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace tornado::test {

// ctest runs every test in its own process, many at once: a folder that one test's tear-down
// removes must not be another's, so its name carries the test and the process.
inline std::filesystem::path ScratchPath(const std::string& prefix) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = prefix;
    if (info) name += std::string("-") + info->test_suite_name() + "." + info->name();
    return std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()));
}

}  // namespace tornado::test
