// main.cpp -- process entry: the command line and the run modes.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "app/Automation.h"
#include "app/Bot.h"
#include "app/Options.h"
#include "app/Session.h"
#include "engine/render/Camera.h"
#include "startup/BNUtils.h"
#include "startup/SceneController.h"
#if GRAPNEL_HAS_WINDOW
#include "app/WindowRun.h"
#endif

namespace {

// Turns the command line into one run and a process exit code. Options are parsed first; a bad
// command line ends with 2, and help prints and ends with 0. A windowed run is handed over whole
// to WindowRun, or fails with 1 in a build without a window. A headless run starts one session,
// drives it by bot, frame count or commands, in that order of preference, and passes the resulting
// code through ExitCodeAfterSaving.
int RunInWindow([[maybe_unused]] const App::Options& options,
                [[maybe_unused]] std::chrono::steady_clock::time_point processStart) {
#if GRAPNEL_HAS_WINDOW
    return App::WindowRun(options, processStart).Run();
#else
    std::fprintf(stderr,
                 "grapnel: this build has no window back end.\n"
                 "Run it headless instead:\n"
                 "  grapnel --headless --frames 600\n"
                 "  grapnel --headless --automation\n");
    return 1;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    const auto processStart = std::chrono::steady_clock::now();
    std::string error;
    std::optional<App::Options> options = App::ParseOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "grapnel: %s\nRun 'grapnel --help' for the options.\n", error.c_str());
        return 2;
    }
    if (options->Help) {
        std::fputs((App::UsageText() + '\n' + App::Automation::CommandHelp()).c_str(), stdout);
        return 0;
    }
    // Set ahead of the split between windowed and headless, so both modes start with the requested
    // size.
    if (options->Size) Engine::Camera::SetScreenSize(options->Size->first, options->Size->second);
    if (!options->Headless) return RunInWindow(*options, processStart);
    const bool scripted = options->Automation || !options->ScriptFile.empty();
    if (!scripted && !options->Frames && !options->Bot) {
        std::fprintf(stderr, "grapnel: --headless needs --frames N, --automation, --script FILE or --bot\n");
        return 2;
    }
    // Declared out here because the command loop further down reads from it. Opening it before the
    // session starts makes an unreadable script end with 2 before any game exists.
    std::ifstream script;
    if (!options->ScriptFile.empty()) {
        script.open(options->ScriptFile);
        if (!script) {
            std::fprintf(stderr, "grapnel: cannot read the script %s\n", options->ScriptFile.c_str());
            return 2;
        }
    }

    // The bot's first level is stored before the game starts, as --level would.
    if (options->Bot && options->Levels) options->Level = options->Levels->first;

    std::unique_ptr<App::Session> session = App::Session::Start(*options, error);
    if (!session) {
        std::fprintf(stderr, "grapnel: %s\n", error.c_str());
        return 1;
    }
    App::Automation automation(*session);
    int code = 0;
    if (options->Bot) {
        App::Bot::Settings settings;
        if (options->Levels) {
            settings.FirstLevel = options->Levels->first;
            settings.LastLevel = options->Levels->second;
        }
        // Rounds share one session and one automation, and the first nonzero code ends the loop:
        // with Repeat 3 and a failure in round 1, round 2 never runs.
        for (int round = 0; round < options->Repeat && code == 0; ++round) {
            if (round > 0) {
                // Back to the range's first level, in its play scene, as a fresh start would be.
                Helpers::BNUtils::SetLevelId(options->Levels->first);
                Game::Controllers::SceneController::ChangeScene();
                session->StepFrames(2);
            }
            code = App::Bot(automation, settings).Run(std::cout);
        }
    } else if (!scripted) {
        // Frames must hold a value here: without a script or a bot, the check above has already
        // returned 2 when it was missing.
        session->StepFrames(*options->Frames);
    } else {
        // A script file wins over standard input when both --script and --automation are given.
        code = automation.Run(options->ScriptFile.empty() ? std::cin : script, std::cout);
    }
    return App::ExitCodeAfterSaving(*session, code);
}
