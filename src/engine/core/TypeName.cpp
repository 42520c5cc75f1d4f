// TypeName.cpp -- demangling and namespace stripping, cached.
#include "engine/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace Engine {

namespace {

// Turns a run-time type into its bare class name: the mangled name is demangled, stripped of
// qualifiers and template arguments, then cached under a mutex. Text that fails to demangle goes
// on in its mangled form.
std::string Demangle(const char* mangled) {
    int status = 0;
    char* text = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string result = status == 0 && text ? text : mangled;
    std::free(text);
    return result;
}

// "A::B<C::D>::E" -> "E": the last name at template depth zero.
std::string StripQualifiers(const std::string& full) {
    // In "A::B<C::D>::E" start moves to 3, ignores the "::" at depth 1, then moves to 12, leaving
    // "E".
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < full.size(); ++i) {
        char c = full[i];
        if (c == '<') ++depth;
        else if (c == '>') --depth;
        else if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') start = i + 2;
    }
    std::string name = full.substr(start);
    size_t bracket = name.find('<');
    return bracket == std::string::npos ? name : name.substr(0, bracket);
}

}  // namespace

const std::string& ShortTypeName(const std::type_info& type) {
    static std::mutex mutex;
    static std::unordered_map<std::type_index, std::string> cache;
    std::lock_guard<std::mutex> lock(mutex);
    auto found = cache.find(type);
    if (found != cache.end()) return found->second;
    // The map is node-based and entries are never erased, so returned references survive later
    // insertions and rehashing.
    return cache.emplace(type, StripQualifiers(Demangle(type.name()))).first->second;
}

}  // namespace Engine
