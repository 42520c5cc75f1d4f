// main.cpp -- process entry: the command line and the run modes.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "app/Automation.h"
#include "app/Options.h"
#include "app/Session.h"
#include "app/WindowRun.h"
#include "engine/render/Camera.h"

int main(int argc, char** argv) {
    const auto processStart = std::chrono::steady_clock::now();
    std::string error;
    std::optional<App::Options> options = App::ParseOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "grapnel: %s\nRun 'grapnel --help' for the options.\n", error.c_str());
        return 2;
    }
    if (options->Help) {
        std::fputs(App::UsageText().c_str(), stdout);
        return 0;
    }
    if (options->Size) Engine::Camera::SetScreenSize(options->Size->first, options->Size->second);
    if (!options->Headless) return App::WindowRun(*options, processStart).Run();
    const bool scripted = options->Automation || !options->ScriptFile.empty();
    if (!scripted && !options->Frames) {
        std::fprintf(stderr, "grapnel: --headless needs --frames N, --automation or --script FILE\n");
        return 2;
    }
    std::ifstream script;
    if (!options->ScriptFile.empty()) {
        script.open(options->ScriptFile);
        if (!script) {
            std::fprintf(stderr, "grapnel: cannot read the script %s\n", options->ScriptFile.c_str());
            return 2;
        }
    }

    std::unique_ptr<App::Session> session = App::Session::Start(*options, error);
    if (!session) {
        std::fprintf(stderr, "grapnel: %s\n", error.c_str());
        return 1;
    }
    if (!scripted) {
        session->StepFrames(*options->Frames);
        return 0;
    }
    App::Automation automation(*session);
    return automation.Run(options->ScriptFile.empty() ? std::cin : script, std::cout);
}
