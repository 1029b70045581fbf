#pragma once

#include <gtest/gtest.h>

#include "engine/Singleton.h"

namespace engine::test {

// Every test starts and ends with no engine singleton alive, so no state leaks between tests.
class FreshEngineTest : public ::testing::Test {
protected:
    void SetUp() override { SingletonRegistry::ResetAll(); }
    void TearDown() override { SingletonRegistry::ResetAll(); }
};

}  // namespace engine::test
