// ShippedSession.h -- headless sessions on the shipped data, each with a fresh save folder of its own.
#pragma once

#include <filesystem>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/Options.h"

namespace Testing {

/// An empty folder under the temp path named after the running test and the process (tests of one
/// binary run in parallel processes); the caller removes it.
inline std::filesystem::path FreshTestFolder(const std::string& prefix) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    return folder;
}

/// Headless, on the game's own data, saving into `folder`, seeded, at `levelId`.
inline App::Options ShippedDataOptions(const std::filesystem::path& folder, int seed, int levelId) {
    App::Options options;
    options.Headless = true;
    options.DataDir = folder.string();
    options.AssetsDir = GRAPNEL_SOURCE_DATA_DIR;
    options.Seed = seed;
    options.Level = levelId;
    return options;
}

}  // namespace Testing
