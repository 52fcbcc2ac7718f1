#pragma once
// Every state test starts from an empty settings store in its own temporary
// folder, a fresh global state, a silent recording audio player and a fixed
// random seed.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/runtime/EngineReset.h"
#include "engine/services/Audio.h"
#include "engine/services/Store.h"
#include "game/state/CGlobalData.h"
#include "tests/engine/support/TempDir.h"

class StateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.path().empty());
        engine::resetEngine();
        engine::Store::shared().open(dir_.path());
        srand48(20240601);
        g = CGlobalData::resetSingleton();
    }

    void TearDown() override {
        CGlobalData::destroySingleton();
        engine::resetEngine();
    }

    // Drops what is in memory and reads the store back from its file.
    void reopenStore() {
        engine::Store::shared().reset();
        engine::Store::shared().open(dir_.path());
    }

    engine::Store& store() { return engine::Store::shared(); }

    TempDir dir_;
    CGlobalData* g = nullptr;
};
