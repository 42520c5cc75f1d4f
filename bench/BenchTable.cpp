// BenchTable.cpp -- the closing table of `make bench`: figure, goal, measured median [min-max], verdict.
#include "BenchTable.h"

#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

namespace Bench {

namespace fs = std::filesystem;

// Gathers plain repetitions and their aggregates into one entry per benchmark, then passes the
// runs on so the console still prints them.
void CollectingReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        // The run name has no aggregate suffix, so the repetitions and their median, min and max
        // all land in the same entry.
        Result& result = _results[run.run_name.str()];
        // An error stays in the entry even when other runs succeed, and FromTime and FromCounter
        // then report it instead of the figures.
        if (run.error_occurred) result.Error = run.error_message;
        result.Unit = benchmark::GetTimeUnitString(run.time_unit);
        const double time = run.GetAdjustedRealTime();
        const std::string& aggregate = run.aggregate_name;
        // A plain run fills the median too, so a bench without repetitions still has a figure.
        // With runs of 4, 5 and 9 the last plain one leaves 9, and the median aggregate then
        // replaces it with 5.
        if (aggregate.empty() || aggregate == "median") {
            result.Median = time;
            for (const auto& [name, counter] : run.counters) result.Counters[name] = counter.value;
            // One run has no spread, so both ends start at its time. The "min" and "max"
            // aggregates widen them when the bench registers statistics under those names.
            if (aggregate.empty()) result.Min = result.Max = time;
        } else if (aggregate == "min") {
            result.Min = time;
        } else if (aggregate == "max") {
            result.Max = time;
        }
    }
    ConsoleReporter::ReportRuns(runs);
}

// The empty check comes first because min_element would return the end of the list, which must not
// be read.
double Smallest(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

double Largest(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

namespace {

/// A figure: its median and spread, or why it has none.
struct Measured {
    // While this is false the numbers mean nothing and the table shows Missing in their place.
    bool Known = false;
    double Median = 0, Min = 0, Max = 0;
    std::string Missing;  // why it is not known
};

// Takes its own copy because it sorts. The median is the element at half the size: 7, 5, 9 sort to
// 5, 7, 9 and give 7, while an even count gives the upper of the two middle values, not their
// mean.
Measured FromSamples(std::vector<double> samples) {
    Measured measured;
    if (samples.empty()) {
        measured.Missing = "no run succeeded";
        return measured;
    }
    std::sort(samples.begin(), samples.end());
    measured.Known = true;
    measured.Median = samples[samples.size() / 2];
    measured.Min = samples.front();
    measured.Max = samples.back();
    return measured;
}

// Which side of the target is good. None marks a figure shown for information, with "-" for both
// goal and verdict.
enum class Direction { AtMost, AtLeast, None };

struct Row {
    std::string Figure;
    Direction Goal = Direction::None;
    // In the same unit as the measured value, since the two are compared directly without
    // conversion.
    double Target = 0;
    std::string Unit;  // after the numbers: "x", " ms", " MiB", ...
    Measured Value;
    // Used for the goal as well as the measured numbers, so both read at the same precision.
    int Decimals = 2;
};

std::string Number(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// All cells are made as text before anything is printed, because a column's width depends on its
// longest cell in any row.
void Print(const std::vector<Row>& rows) {
    std::vector<std::vector<std::string>> cells;
    cells.push_back({"figure", "goal", "measured median [min-max]", "verdict"});
    for (const Row& row : rows) {
        std::string goal = "-";
        // A zero target is written as a bare "0", without decimals or unit.
        if (row.Goal == Direction::AtMost)
            goal = row.Target == 0 ? "0" : "<= " + Number(row.Target, row.Decimals) + row.Unit;
        if (row.Goal == Direction::AtLeast) goal = ">= " + Number(row.Target, row.Decimals) + row.Unit;
        std::string measured = row.Value.Missing;
        std::string verdict = "not measured";
        // The verdict compares the unrounded median and ignores the spread: against a goal of 8, a
        // median of 8.004 prints as 8.00 and is still MISSED.
        if (row.Value.Known) {
            measured = Number(row.Value.Median, row.Decimals) + row.Unit + " [" + Number(row.Value.Min, row.Decimals) +
                       "-" + Number(row.Value.Max, row.Decimals) + "]";
            verdict = "-";
            if (row.Goal == Direction::AtMost) verdict = row.Value.Median <= row.Target ? "met" : "MISSED";
            if (row.Goal == Direction::AtLeast) verdict = row.Value.Median >= row.Target ? "met" : "MISSED";
        }
        cells.push_back({row.Figure, goal, measured, verdict});
    }
    // Four widths for the four cells that every line has; a new column has to be added here, in
    // the heading and in each row's cells.
    std::vector<size_t> widths(4, 0);
    for (const auto& line : cells)
        for (size_t i = 0; i < line.size(); ++i) widths[i] = std::max(widths[i], line[i].size());
    auto printLine = [&](const std::vector<std::string>& line) {
        std::printf("|");
        for (size_t i = 0; i < line.size(); ++i) std::printf(" %-*s |", static_cast<int>(widths[i]), line[i].c_str());
        std::printf("\n");
    };
    std::printf("\n");
    printLine(cells[0]);
    std::printf("|");
    // Two dashes more than the width cover the space on each side of a cell.
    for (size_t width : widths) std::printf("%s|", std::string(width + 2, '-').c_str());
    std::printf("\n");
    for (size_t i = 1; i < cells.size(); ++i) printLine(cells[i]);
    std::fflush(stdout);
}

// Matches by prefix because the library adds parts such as "/iterations:10" to a name. The first
// match in name order wins, so a prefix must be long enough to tell benches apart. The pointer
// leads into the map and lives no longer than its entry.
const Result* Find(const std::map<std::string, Result>& results, const std::string& prefix) {
    for (const auto& [name, result] : results)
        if (name.rfind(prefix, 0) == 0) return &result;
    return nullptr;
}

// Yields a known figure, "not run" when no name matches, or the bench's own error text.
Measured FromTime(const std::map<std::string, Result>& results, const std::string& prefix) {
    Measured measured;
    const Result* result = Find(results, prefix);
    if (!result) {
        measured.Missing = "not run";
    } else if (!result->Error.empty()) {
        measured.Missing = "error: " + result->Error;
    } else {
        // The braces follow the field order of Measured: Known, Median, Min, Max, Missing.
        measured = {true, result->Median, result->Min, result->Max, ""};
    }
    return measured;
}

/// A counter; its spread from "<counter>_min" and "<counter>_max" when the bench reports them.
Measured FromCounter(const std::map<std::string, Result>& results, const std::string& prefix,
                     const std::string& counter) {
    Measured measured;
    const Result* result = Find(results, prefix);
    if (!result) {
        measured.Missing = "not run";
        return measured;
    }
    if (!result->Error.empty()) {
        measured.Missing = "error: " + result->Error;
        return measured;
    }
    // Looks a counter up without adding it, which the [] operator would do and the const map
    // forbids.
    auto value = [&](const std::string& name, double fallback) {
        auto found = result->Counters.find(name);
        return found == result->Counters.end() ? fallback : found->second;
    };
    // A missing counter is told apart from a counter of 0, which would otherwise meet an "at most
    // 0" goal without having been measured.
    if (result->Counters.find(counter) == result->Counters.end()) {
        measured.Missing = "not counted in this build";
        return measured;
    }
    measured.Known = true;
    measured.Median = value(counter, 0);
    // Without a reported spread both ends repeat the median, so 1.2 is shown as 1.20 [1.20-1.20].
    measured.Min = value(counter + "_min", measured.Median);
    measured.Max = value(counter + "_max", measured.Median);
    return measured;
}

// --- the game as a whole process ---------------------------------------------------------------------

struct ProcessRun {
    // Stays -1 when the process could not be started, so callers that test for 0 drop the run.
    int ExitCode = -1;
    double PeakMiB = 0;
    std::string Output;  // stdout and stderr together
};

/// Runs the game binary with `arguments` (and `environment` added), on the first `cores` CPUs it may use
/// (0: all), and returns its exit code, peak resident memory and output.
ProcessRun RunGame(const std::vector<std::string>& arguments, const std::vector<std::string>& environment, int cores) {
    ProcessRun run;
    // The path is made before the fork, so the child writes and the parent reads the same file.
    const fs::path output = fs::temp_directory_path() / ("grapnel-bench-out-" + std::to_string(::getpid()));
    const pid_t child = ::fork();
    if (child == 0) {
        if (cores > 0) {
            cpu_set_t allowed, chosen;
            CPU_ZERO(&chosen);
            // Picks from the CPUs this process is allowed, not from CPU 0 up: with 2, 3 and 5
            // allowed and two cores asked for, the game gets 2 and 3. The choice survives execv.
            // If the mask cannot be read, the child runs unrestricted.
            if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
                int taken = 0;
                for (int cpu = 0; cpu < CPU_SETSIZE && taken < cores; ++cpu)
                    if (CPU_ISSET(cpu, &allowed)) {
                        CPU_SET(cpu, &chosen);
                        ++taken;
                    }
                sched_setaffinity(0, sizeof chosen, &chosen);
            }
        }
        // Runs in the child alone, so the benchmark's own environment is untouched. putenv keeps
        // the pointer rather than a copy, and the strings live until execv takes them over.
        for (const std::string& variable : environment) ::putenv(const_cast<char*>(variable.c_str()));
        // Both streams are pointed at one open file and share its write position, so neither
        // overwrites the other's text.
        FILE* sink = std::fopen(output.c_str(), "w");
        if (sink) {
            ::dup2(::fileno(sink), 1);
            ::dup2(::fileno(sink), 2);
        }
        std::vector<char*> argv;
        std::string binary = GRAPNEL_BINARY;
        argv.push_back(binary.data());
        // execv wants writable strings, so the arguments are copied. The copies are complete
        // before their pointers are taken, as a growing vector could move them.
        std::vector<std::string> copies = arguments;
        for (std::string& argument : copies) argv.push_back(argument.data());
        // The null ends the argument list. execv returns only on failure, and the child then
        // leaves with 127 through _exit, which does not flush output buffers inherited from the
        // parent.
        argv.push_back(nullptr);
        ::execv(binary.c_str(), argv.data());
        ::_exit(127);
    }
    if (child < 0) return run;
    int status = 0;
    // wait4 fills in the usage of this one child. The total for all children would keep the
    // highest peak of any earlier run.
    struct rusage usage {};
    ::wait4(child, &status, 0, &usage);
    // A game killed by a signal gets 128 plus its number, as in a shell: signal 9 gives 137. It
    // can therefore not pass for a clean exit.
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.PeakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    std::ifstream in(output);
    std::stringstream text;
    text << in.rdbuf();
    run.Output = text.str();
    fs::remove(output);
    return run;
}

// Counts the files named Level_*.json; BotRows uses the count as the last level of its range, so
// 30 files make it play "1-30". A missing folder throws.
int LevelCount() {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(GRAPNEL_SOURCE_DATA_DIR) / "levels")) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("Level_", 0) == 0 && entry.path().extension() == ".json") ++count;
    }
    return count;
}

// An odd number, so that when every run succeeds the median is the middle one.
constexpr int ProcessRepetitions = 3;

/// The bot over every level: its speed-up and the peak memory of the headless process.
void BotRows(std::vector<Row>& rows) {
    const int levels = LevelCount();
    std::vector<double> speeds, memory;
    // The figure is a whole number in the game's output: "speed-up 412x" gives 412. A change to
    // that wording there must be made here too.
    const std::regex speed(R"(speed-up (\d+)x)");
    for (int i = 0; i < ProcessRepetitions; ++i) {
        const fs::path data = fs::temp_directory_path() / ("grapnel-bench-bot-" + std::to_string(::getpid()));
        // Each run starts without the data of the one before, so the repetitions do the same work.
        fs::remove_all(data);
        const ProcessRun run = RunGame({"--headless", "--bot", "--levels", "1-" + std::to_string(levels), "--data-dir",
                                        data.string(), "--seed", "1"},
                                       {}, 0);
        fs::remove_all(data);
        std::smatch match;
        // The speed needs a zero exit and the matching line, the memory just the exit, so the two
        // lists may differ in length.
        if (run.ExitCode == 0 && std::regex_search(run.Output, match, speed)) speeds.push_back(std::stod(match[1]));
        if (run.ExitCode == 0) memory.push_back(run.PeakMiB);
    }
    rows.push_back(
        {"bot speed-up, levels 1-" + std::to_string(levels), Direction::AtLeast, 300, "x", FromSamples(speeds), 0});
    rows.push_back({"peak RSS, headless bot run", Direction::None, 0, " MiB", FromSamples(memory), 1});
}

/// The window on SDL's offscreen driver at 540x960, level 12 played for ten seconds, on two cores.
void WindowRows(std::vector<Row>& rows) {
    const fs::path script = fs::temp_directory_path() / ("grapnel-bench-window-" + std::to_string(::getpid()) + ".txt");
    // The stream is a temporary that closes at the end of this statement, so the whole script is
    // on disk before the game reads it. It holds one JSON command per line.
    std::ofstream(script) << "{\"cmd\":\"wait\",\"seconds\":1.5}\n"
                             "{\"cmd\":\"click\",\"view\":\"Main\",\"element\":\"_tapToStartButton\"}\n"
                             "{\"cmd\":\"step\",\"frames\":600}\n"
                             "{\"cmd\":\"quit\"}\n";
    // Three groups in the order they are read below: median, 90th percentile and first frame, the
    // last in whole milliseconds.
    const std::regex timing(R"(median frame ([\d.]+) ms, p90 ([\d.]+) ms, first frame (\d+) ms)");
    std::vector<double> medians, p90s, firsts, memory;
    for (int i = 0; i < ProcessRepetitions; ++i) {
        const fs::path data = fs::temp_directory_path() / ("grapnel-bench-win-" + std::to_string(::getpid()));
        fs::remove_all(data);
        const ProcessRun run = RunGame({"--script", script.string(), "--data-dir", data.string(), "--seed", "1", "--ab",
                                        "ui_v0=1", "--level", "12", "--size", "540x960"},
                                       {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"}, 2);
        fs::remove_all(data);
        std::smatch match;
        // A run gives all four samples or none, so the lists stay equally long and checking
        // medians alone below is enough.
        if (run.ExitCode != 0 || !std::regex_search(run.Output, match, timing)) continue;
        medians.push_back(std::stod(match[1]));
        p90s.push_back(std::stod(match[2]));
        firsts.push_back(std::stod(match[3]));
        memory.push_back(run.PeakMiB);
    }
    fs::remove(script);
    Measured median = FromSamples(medians), p90 = FromSamples(p90s), first = FromSamples(firsts),
             peak = FromSamples(memory);
    // Replaces the general "no run succeeded" of FromSamples with what went wrong here.
    if (medians.empty()) median.Missing = p90.Missing = first.Missing = peak.Missing = "the window did not run";
    rows.push_back({"start-up to the first window frame", Direction::None, 0, " ms", first, 0});
    rows.push_back({"window frame median, level 12, 540x960, two cores", Direction::AtMost, 8, " ms", median, 2});
    rows.push_back({"window frame p90, level 12, 540x960, two cores", Direction::AtMost, 10, " ms", p90, 2});
    rows.push_back({"peak RSS, window, level 12", Direction::AtMost, 120, " MiB", peak, 1});
}

/// A copy of the game's data under `root` in which level 21 begins at its boss wave: the earlier wave is
/// left out and the boss wave moved back by the run the player makes to it, so the player stands where
/// he would on arriving and the window is timed on the boss wave alone. Empty when the copy fails.
fs::path BossWaveOnlyData(const fs::path& root) {
    using nlohmann::json;
    // Each filesystem call sets or clears this, so the test after the copy sees the copy's
    // outcome.
    std::error_code failed;
    fs::remove_all(root, failed);
    fs::create_directories(root, failed);
    fs::copy(GRAPNEL_SOURCE_DATA_DIR, root / "data", fs::copy_options::recursive, failed);
    if (failed) return {};
    // File numbers are one behind the level numbers: level 21 is in Level_20.json.
    const fs::path file = root / "data" / "levels" / "Level_20.json";
    // With exceptions off, text that does not parse, or a file that did not open, gives a
    // discarded value, which the next line turns into an empty path.
    json level = json::parse(std::ifstream(file), nullptr, false);
    if (level.is_discarded() || !level.contains("children") || level["children"].size() < 2) return {};
    json& first = level["children"][0];
    json& boss = level["children"][1];
    // The length of the run along z, read from the last point of the first wave's RunPath. Without
    // such a path it stays 0 and the boss wave is not moved.
    float run = 0;
    for (const json& child : first["children"])
        if (child.value("name", "") == "RunPath" && child.contains("children") && !child["children"].empty())
            run = child["children"].back()["transform"]["p"][2].get<float>();
    for (json& child : boss["children"]) {
        json& position = child["transform"]["p"];
        // Asking for a missing "p" creates a null one, which is made the origin so the shift
        // applies to it as well. With a run of 30, a child at z 46 goes to 16 and one without a
        // position to -30.
        if (!position.is_array()) position = json::array({0, 0, 0});
        position[2] = position[2].get<float>() - run;
    }
    // The boss wave is now the first in the level, so it takes the id 0.
    for (json& component : boss["components"])
        if (component.value("type", "") == "LevelWave") component["WaveId"] = 0;
    // The new array copies the boss wave before the old children are dropped. The references first
    // and boss must not be used after this line.
    level["children"] = json::array({boss});
    std::ofstream(file) << level.dump(1);
    return root / "data";
}

/// The window on the boss wave of level 21 (boss, escorts, helicopters as they come, missiles), as the
/// level-12 rows measure it: 540x960 on SDL's offscreen driver, two cores.
void BossWindowRows(std::vector<Row>& rows) {
    const fs::path root = fs::temp_directory_path() / ("grapnel-bench-boss-" + std::to_string(::getpid()));
    const fs::path data = BossWaveOnlyData(root);
    // Written after the staging because BossWaveOnlyData begins by emptying root.
    const fs::path script = root / "window.txt";
    std::ofstream(script) << "{\"cmd\":\"wait\",\"seconds\":1.5}\n"
                             "{\"cmd\":\"click\",\"view\":\"Main\",\"element\":\"_tapToStartButton\"}\n"
                             "{\"cmd\":\"step\",\"frames\":900}\n"
                             "{\"cmd\":\"quit\"}\n";
    const std::regex timing(R"(median frame ([\d.]+) ms, p90 ([\d.]+) ms)");
    std::vector<double> medians, p90s;
    // No run is tried when the staging failed, and the message below then names that cause.
    for (int i = 0; i < ProcessRepetitions && !data.empty(); ++i) {
        // The save folder is cleared for each run, while the staged level beside it is kept for
        // all of them.
        const fs::path save = root / "save";
        fs::remove_all(save);
        const ProcessRun run =
            RunGame({"--script", script.string(), "--data-dir", save.string(), "--assets", data.string(), "--seed", "1",
                     "--ab", "ui_v0=1", "--level", "21", "--size", "540x960"},
                    {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"}, 2);
        std::smatch match;
        if (run.ExitCode != 0 || !std::regex_search(run.Output, match, timing)) continue;
        medians.push_back(std::stod(match[1]));
        p90s.push_back(std::stod(match[2]));
    }
    // With an error code the clean-up cannot throw and lose the table that is still to be printed.
    std::error_code ignored;
    fs::remove_all(root, ignored);
    Measured median = FromSamples(medians), p90 = FromSamples(p90s);
    if (medians.empty())
        median.Missing = p90.Missing = data.empty() ? "the level could not be staged" : "the window did not run";
    rows.push_back(
        {"window frame median, level 21 boss wave, 540x960, two cores", Direction::AtMost, 8, " ms", median, 2});
    rows.push_back({"window frame p90, level 21 boss wave, 540x960, two cores", Direction::AtMost, 10, " ms", p90, 2});
}

}  // namespace

// Collects the rows in the order they are shown and prints them at the end, below the benches' own
// output. Fixed rows appear even when their bench was filtered out, then marked "not run".
void PrintTable(const std::map<std::string, Result>& results, bool external) {
    std::vector<Row> rows;
    const char* frame = "HookLoopFrameVersusBarePhysics/";
    for (const char* riflemen : {"10", "20", "40"})
        rows.push_back({std::string("busy-wave frame vs bare Bullet, ") + riflemen + " riflemen", Direction::AtMost,
                        1.5, "x", FromCounter(results, std::string(frame) + "riflemen" + riflemen, "ratio"), 2});
    rows.push_back({"shipped level 12 staged the same way vs bare Bullet", Direction::AtMost, 1.5, "x",
                    FromCounter(results, std::string(frame) + "shippedLevel12", "ratio"), 2});
    rows.push_back({"boss-wave frame vs bare Bullet", Direction::AtMost, 1.5, "x",
                    FromCounter(results, "BossWaveFrameVersusBarePhysics", "ratio"), 2});
    // With a target of 0 the median must be exactly 0. Four decimals keep rare allocations
    // visible: one in a thousand frames shows as 0.0010.
    rows.push_back({"heap allocations per frame, boss wave", Direction::AtMost, 0, "",
                    FromCounter(results, "BossWaveFrameVersusBarePhysics", "allocs_per_frame"), 4});
    rows.push_back({"heap allocations per frame, busy wave", Direction::AtMost, 0, "",
                    FromCounter(results, std::string(frame) + "riflemen10", "allocs_per_frame"), 4});
    rows.push_back({"heap allocations per frame, level 12 with its events", Direction::AtMost, 0, "",
                    FromCounter(results, "WaveEventsAllocations", "allocs_per_frame"), 4});
    rows.push_back({"frames that allocate, level 12 with its events", Direction::AtMost, 0, " %",
                    FromCounter(results, "WaveEventsAllocations", "allocating_frames_pct"), 2});
    rows.push_back({"ground wave with falling bricks and a stone ball vs bare Bullet", Direction::AtMost, 1.5, "x",
                    FromCounter(results, "GroundWaveFrameVersusBarePhysics", "ratio"), 2});
    rows.push_back({"heap allocations per frame, ground wave", Direction::AtMost, 0, "",
                    FromCounter(results, "GroundWaveFrameVersusBarePhysics", "allocs_per_frame"), 4});
    // One row for each result found, so unlike the fixed rows these are absent when the bench did
    // not run.
    for (const char* kind : {"SceneChangeInPlay/", "SceneChangeNeverRan/"})
        for (const auto& [name, result] : results)
            if (name.rfind(kind, 0) == 0) {
                // Takes the part between the kind and the next slash, so
                // "SceneChangeInPlay/Street/iterations:5" would give "Street". Without a further
                // slash the length is huge and substr stops at the end of the name.
                const std::string scene = name.substr(
                    std::string(kind).size(), name.find('/', std::string(kind).size()) - std::string(kind).size());
                // Compared as a string because two character pointers would be compared by
                // address.
                const std::string what = kind == std::string("SceneChangeInPlay/")
                                             ? "scene change in play, "
                                             : "scene change, one that never ran, ";
                // The full name serves as the prefix and finds its own entry, since a name sorts
                // before any longer name that begins with it.
                rows.push_back({what + scene, Direction::AtMost, 10, " ms", FromTime(results, name), 2});
            }
    // Numerically by level id: "SceneChangeIntoLevel/12" sorts before ".../2" as text.
    auto byLevel = [&](const std::string& prefix) {
        // atoi stops at the first character that is no digit, so "12/iterations:3" after the
        // prefix counts as level 12. The pairs then sort by that number first.
        std::vector<std::pair<int, std::string>> found;
        for (const auto& [name, result] : results)
            if (name.rfind(prefix, 0) == 0) found.push_back({std::atoi(name.c_str() + prefix.size()), name});
        std::sort(found.begin(), found.end());
        return found;
    };
    for (const auto& [level, name] : byLevel("SceneChangeIntoLevel/"))
        rows.push_back({"scene change into a full level, level " + std::to_string(level), Direction::AtMost, 10, " ms",
                        FromTime(results, name), 2});
    rows.push_back(
        {"level build (parse and instantiate)", Direction::None, 0, " ms", FromTime(results, "LevelParseAndBuild"), 2});
    for (const auto& [level, name] : byLevel("ShippedLevelBuild/"))
        rows.push_back({"level build, shipped level " + std::to_string(level) + " (instance and wake)", Direction::None,
                        0, " ms", FromTime(results, name), 2});
    rows.push_back({"start-up to the first play frame, headless", Direction::None, 0, " ms",
                    FromTime(results, "StartupToFirstPlayFrame"), 1});
    // The game is run after the benches are done, so its processes do not compete with their
    // timings.
    if (external) {
        BotRows(rows);
        WindowRows(rows);
        BossWindowRows(rows);
    }
    Print(rows);
}

}  // namespace Bench
