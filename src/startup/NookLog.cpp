// NookLog.cpp -- formatting of bracketed log lines.
#include "startup/NookLog.h"

#include <string>

#include "engine/core/TypeName.h"
#include "engine/log/Log.h"

namespace Helpers::LogSystem {

void NookLog::Log(const std::type_info& type, std::string_view message, const Engine::Object*) {
    std::string line = "[" + Engine::ShortTypeName(type) + "]: ";
    line += message;
    Engine::Log::Write(line);
}

}  // namespace Helpers::LogSystem
