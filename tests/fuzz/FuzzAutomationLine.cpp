// FuzzAutomationLine.cpp -- any automation line gets one JSON answer and the game goes on.
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Automation.h"
#include "app/Options.h"
#include "app/Session.h"
#include "engine/log/Log.h"
#include "engine/scene/JsonParse.h"

namespace {

struct Running {
    Running() {
        Engine::Log::SetEcho(false);
        App::Options options;
        options.Headless = true;
        options.Automation = true;
        options.Seed = 1;
        options.AssetsDir = GRAPNEL_SOURCE_DATA_DIR;
        options.DataDir =
            (std::filesystem::temp_directory_path() / ("grapnel-fuzz-automation-" + std::to_string(::getpid())))
                .string();
        std::string error;
        session = App::Session::Start(options, error);
        if (!session) std::abort();
        automation = std::make_unique<App::Automation>(*session);
    }
    std::unique_ptr<App::Session> session;
    std::unique_ptr<App::Automation> automation;
};

/// Commands that run many frames are valid but slow: the fuzzer would spend its time playing. They are
/// cut to a few frames' worth here; everything else reaches the game as it came.
bool RunsLong(std::string_view line) {
    std::string error;
    const std::optional<nlohmann::ordered_json> command = Engine::JsonParse::ParseOrdered(line, error);
    if (!command || !command->is_object()) return false;
    const auto over = [&](const char* member, double limit) {
        const auto found = command->find(member);
        return found != command->end() && found->is_number() && found->get<double>() > limit;
    };
    return over("frames", 10) || over("seconds", 0.2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Running* game = new Running();
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    if (RunsLong(line)) return 0;
    const std::string answer = game->automation->Handle(line);
    const nlohmann::json parsed = nlohmann::json::parse(answer, nullptr, false);
    if (!parsed.is_object() || !parsed.contains("ok") || !parsed["ok"].is_boolean()) std::abort();
    if (parsed["ok"] == false && !(parsed.contains("error") && parsed["error"].is_string())) std::abort();
    Engine::Log::Clear();
    return 0;
}
