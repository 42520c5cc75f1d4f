// PrefsFixture.h -- a fresh in-memory settings store bound for each test, and quiet logging.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/log/Log.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/storage/KeyValueStore.h"

namespace Testing {

class PrefsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetEcho(false);
        Engine::Log::Clear();
        Engine::Haptics::Reset();
        Engine::PlayerPrefs::Bind(store.get());
    }
    void TearDown() override { Engine::PlayerPrefs::Bind(nullptr); }

    std::unique_ptr<Engine::KeyValueStore> store = Engine::KeyValueStore::InMemory();
};

}  // namespace Testing
