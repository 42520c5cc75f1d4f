// AcceptanceSupport.h -- small helpers shared by the acceptance tests: JSON answers and file reads.
#pragma once

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>

#include "GameProcess.h"

namespace Testing {

// Ordered, so that re-dumping a parsed document reproduces the game's key order.
using Json = nlohmann::ordered_json;

// Sends one command and parses the answer; an unparsable answer throws and fails the test with the text.
inline Json Ask(GameProcess& game, const std::string& command) {
    const std::string line = game.Send(command);
    Json answer = Json::parse(line, nullptr, false);
    if (answer.is_discarded()) throw std::runtime_error("the answer is not JSON: " + line);
    return answer;
}

inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace Testing
