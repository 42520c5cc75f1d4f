// StagedWaveVersusBare.h -- the staged frame benches' run: a wave staged at a free level id, set up afresh each
// round, then played frame by frame beside a bare Bullet world stepping the same bodies.
#pragma once

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "FrameVersusBare.h"
#include "StagedLevel.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"

namespace Bench {

/// `arrange(session, error)` sets the measured moment up each round (false, with a message, stops the bench);
/// one game step then lets loose bodies part under the game's own step before the bare copy is taken.
template <typename Arrange>
void StagedWaveVersusBare(benchmark::State& state, const std::string& name, int levelId, const nlohmann::json& level,
                          Arrange&& arrange, int framesPerRound, int warmFrames) {
    namespace fs = std::filesystem;
    Engine::Log::SetEcho(false);
    const fs::path root = fs::temp_directory_path() / ("grapnel-" + name + "-bench-" + std::to_string(::getpid()));
    std::string error;
    auto session = StartSession(root, DataWithLevel(root, levelId, level), levelId, error);
    if (!session) {
        state.SkipWithError(error.c_str());
        fs::remove_all(root);
        return;
    }

    FrameVersusBare frames;
    for (auto _ : state) {
        if (!arrange(*session, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        session->StepFrames(1);
        BareMirror bare(session->World().ActiveScene());
        frames.Round(*session, bare, framesPerRound, warmFrames);
    }
    frames.Report(state);
    session.reset();
    fs::remove_all(root);
}

}  // namespace Bench
