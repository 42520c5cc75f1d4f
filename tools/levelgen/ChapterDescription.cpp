// ChapterDescription.cpp -- reading and checking the chapter description.
#include "levelgen/ChapterDescription.h"

#include <cmath>
#include <initializer_list>
#include <numeric>
#include <set>

#include <nlohmann/json.hpp>

#include "common/StreetRules.h"

namespace Tools::LevelGen {

namespace {

using nlohmann::json;

constexpr int MaxLevel = 100;

struct Formations {
    Formation Shape;
    const char* Name;
};
constexpr Formations FormationNames[] = {
    {Formation::Single, "single"}, {Formation::Pair, "pair"},       {Formation::Line, "line"},
    {Formation::Wedge, "wedge"},   {Formation::Cluster, "cluster"},
};

/// Collects the first problem; every reader returns false once one is found.
class Reader {
public:
    explicit Reader(std::string origin) : _origin(std::move(origin)) {}

    bool Fail(const std::string& pointer, const std::string& message) {
        if (_error.empty()) _error = _origin + ": " + (pointer.empty() ? "/" : pointer) + ": " + message;
        return false;
    }
    const std::string& Error() const { return _error; }

    bool OnlyMembers(const json& object, const std::string& pointer, std::initializer_list<const char*> allowed) {
        if (!object.is_object()) return Fail(pointer, "expected an object");
        for (auto it = object.begin(); it != object.end(); ++it) {
            bool known = false;
            for (const char* name : allowed) known = known || it.key() == name;
            if (!known) {
                std::string names;
                for (const char* name : allowed) names += std::string(names.empty() ? "" : ", ") + name;
                return Fail(pointer + "/" + it.key(), "unknown member, expected one of " + names);
            }
        }
        return true;
    }
    bool Integer(const json& object, const std::string& pointer, const char* key, int low, int high, int& out,
                 bool required) {
        auto it = object.find(key);
        const std::string at = pointer + "/" + key;
        if (it == object.end()) return required ? Fail(at, "missing") : true;
        if (!it->is_number_integer()) return Fail(at, "expected a whole number");
        const long long value = it->get<long long>();
        if (value < low || value > high)
            return Fail(at, std::to_string(value) + " is outside " + std::to_string(low) + ".." + std::to_string(high));
        out = static_cast<int>(value);
        return true;
    }
    bool Number(const json& object, const std::string& pointer, const char* key, double low, double high, double& out,
                bool required) {
        auto it = object.find(key);
        const std::string at = pointer + "/" + key;
        if (it == object.end()) return required ? Fail(at, "missing") : true;
        if (!it->is_number()) return Fail(at, "expected a number");
        const double value = it->get<double>();
        if (!std::isfinite(value) || value < low || value > high)
            return Fail(at, Text(value) + " is outside " + Text(low) + ".." + Text(high));
        out = value;
        return true;
    }
    bool Boolean(const json& object, const std::string& pointer, const char* key, bool& out) {
        auto it = object.find(key);
        if (it == object.end()) return true;
        if (!it->is_boolean()) return Fail(pointer + "/" + key, "expected true or false");
        out = it->get<bool>();
        return true;
    }

    static std::string Text(double value) {
        std::string text = std::to_string(value);
        text.erase(text.find_last_not_of('0') + 1);
        if (!text.empty() && text.back() == '.') text.pop_back();
        return text;
    }

private:
    std::string _origin;
    std::string _error;
};

bool ReadWave(Reader& reader, const json& data, const std::string& pointer, int level, bool first, bool last,
              double damage, WaveDescription& wave) {
    wave.Pointer = pointer;
    wave.Damage = damage;
    if (!reader.OnlyMembers(data, pointer, {"formation", "riflemen", "groups", "walkIn", "damage", "ahead", "next"}))
        return false;

    auto formation = data.find("formation");
    if (formation == data.end()) return reader.Fail(pointer + "/formation", "missing");
    bool known = false;
    for (const Formations& entry : FormationNames)
        if (formation->is_string() && formation->get<std::string>() == entry.Name) {
            wave.Shape = entry.Shape;
            known = true;
        }
    if (!known) return reader.Fail(pointer + "/formation", "expected single, pair, line, wedge or cluster");

    if (!reader.Integer(data, pointer, "riflemen", 1, ChapterDescription::MaxRiflemen, wave.Riflemen, true)) return false;

    if (auto groups = data.find("groups"); groups != data.end()) {
        if (!groups->is_array()) return reader.Fail(pointer + "/groups", "expected an array of group sizes");
        const int largest = level >= StreetRules::SecondRopeLevel ? 3 : 2;
        for (size_t i = 0; i < groups->size(); ++i) {
            const std::string at = pointer + "/groups/" + std::to_string(i);
            const json& size = (*groups)[i];
            if (!size.is_number_integer() || size.get<long long>() < 2 || size.get<long long>() > largest)
                return reader.Fail(at, largest == 3 ? "a group holds 2 or 3 riflemen"
                                                    : "a group holds 2 riflemen (3 only from level " +
                                                          std::to_string(StreetRules::SecondRopeLevel) +
                                                          ", where the second rope opens)");
            wave.Groups.push_back(size.get<int>());
        }
    }
    const int grouped = std::accumulate(wave.Groups.begin(), wave.Groups.end(), 0);
    if (grouped > wave.Riflemen)
        return reader.Fail(pointer + "/groups", "the groups hold " + std::to_string(grouped) + " riflemen, the wave only " +
                                                    std::to_string(wave.Riflemen));
    const int alone = wave.Riflemen - grouped;

    if (!reader.Integer(data, pointer, "walkIn", 0, alone, wave.WalkIn, false)) return false;
    // The first wave is readied before the player taps to play, so its walk would be over unseen.
    if (first && wave.WalkIn > 0) return reader.Fail(pointer + "/walkIn", "the first wave's riflemen cannot walk in");

    if (!reader.Number(data, pointer, "damage", 1, 100, wave.Damage, false)) return false;
    if (!reader.Number(data, pointer, "ahead", StreetRules::MinAhead, StreetRules::MaxAhead, wave.Ahead, true))
        return false;
    if (last) {
        if (data.contains("next")) return reader.Fail(pointer + "/next", "the last wave has no next stand point");
    } else if (!reader.Number(data, pointer, "next", 4, 40, wave.Next, true)) {
        return false;
    }

    const int slots = static_cast<int>(wave.Groups.size()) + alone;
    if (!FormationFits(wave.Shape, slots))
        return reader.Fail(pointer + "/formation",
                           std::string("a ") + FormationName(wave.Shape) + " does not fit " + std::to_string(slots) +
                               " places (" + std::to_string(wave.Groups.size()) + " groups and " +
                               std::to_string(alone) + " riflemen alone)");
    return true;
}

bool ReadLevel(Reader& reader, const json& data, const std::string& pointer, double damage, LevelDescription& level) {
    level.Pointer = pointer;
    if (!reader.OnlyMembers(data, pointer, {"level", "tutorial", "damage", "waves"})) return false;
    if (!reader.Integer(data, pointer, "level", 1, MaxLevel, level.Level, true)) return false;
    if (!reader.Boolean(data, pointer, "tutorial", level.Tutorial)) return false;
    if (!reader.Number(data, pointer, "damage", 1, 100, damage, false)) return false;
    auto waves = data.find("waves");
    if (waves == data.end() || !waves->is_array()) return reader.Fail(pointer + "/waves", "expected an array of waves");
    if (waves->size() < static_cast<size_t>(ChapterDescription::MinWaves) ||
        waves->size() > static_cast<size_t>(ChapterDescription::MaxWaves))
        return reader.Fail(pointer + "/waves", "a level has " + std::to_string(ChapterDescription::MinWaves) + " to " +
                                                   std::to_string(ChapterDescription::MaxWaves) + " waves, not " +
                                                   std::to_string(waves->size()));
    for (size_t i = 0; i < waves->size(); ++i) {
        WaveDescription wave;
        if (!ReadWave(reader, (*waves)[i], pointer + "/waves/" + std::to_string(i), level.Level, i == 0,
                      i + 1 == waves->size(), damage, wave))
            return false;
        level.Waves.push_back(std::move(wave));
    }
    return true;
}

}  // namespace

bool FormationFits(Formation shape, int places) {
    switch (shape) {
        case Formation::Single: return places == 1;
        case Formation::Pair: return places == 2;
        case Formation::Line:
        case Formation::Wedge:
        case Formation::Cluster: return places >= 2;
    }
    return false;
}

const char* FormationName(Formation formation) {
    for (const Formations& entry : FormationNames)
        if (entry.Shape == formation) return entry.Name;
    return "?";
}

std::optional<ChapterDescription> ChapterDescription::Parse(const json& data, const std::string& origin,
                                                            std::string& error) {
    Reader reader(origin);
    ChapterDescription chapter;
    double damage = 20;
    bool ok = reader.OnlyMembers(data, "", {"about", "damage", "levels"}) &&
              reader.Number(data, "", "damage", 1, 100, damage, false);
    auto levels = ok ? data.find("levels") : data.end();
    if (ok && (levels == data.end() || !levels->is_array() || levels->empty()))
        ok = reader.Fail("/levels", "expected a non-empty array of levels");
    std::set<int> seen;
    for (size_t i = 0; ok && i < levels->size(); ++i) {
        const std::string pointer = "/levels/" + std::to_string(i);
        LevelDescription level;
        ok = ReadLevel(reader, (*levels)[i], pointer, damage, level);
        if (ok && !seen.insert(level.Level).second)
            ok = reader.Fail(pointer + "/level", "level " + std::to_string(level.Level) + " is described twice");
        if (ok) chapter.Levels.push_back(std::move(level));
    }
    if (!ok) {
        error = reader.Error();
        return std::nullopt;
    }
    return chapter;
}

}  // namespace Tools::LevelGen
