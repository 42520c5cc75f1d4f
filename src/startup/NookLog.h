// NookLog.h -- the second game log format: "[Type]: message".
#pragma once

#include <string_view>
#include <typeinfo>

#include "engine/core/Object.h"

namespace Helpers::LogSystem {

class NookLog {
public:
    /// Writes "[", the unqualified name of `type`, "]: ", then `message`.
    static void Log(const std::type_info& type, std::string_view message, const Engine::Object* context = nullptr);
};

}  // namespace Helpers::LogSystem
