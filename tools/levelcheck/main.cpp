// main.cpp -- grapnel_levelcheck: validates every level file of a data folder, one line per level.
#include <filesystem>
#include <iostream>
#include <string>

#include "levelcheck/LevelValidator.h"

#ifndef GRAPNEL_SOURCE_DATA_DIR
#define GRAPNEL_SOURCE_DATA_DIR "data"
#endif

namespace {

constexpr const char* Usage = R"(Usage: grapnel_levelcheck [--data DIR] [INDEX ...]
Loads every level of DIR/levels (default: the source tree's data folder), or only the given level
indices, through the game's loader and checks that it can be played to the end. Prints one line per
level ("Level_3: ok" or "Level_3: <where>: <field>: <what is wrong>"); exits 1 when one fails.
)";

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path data = GRAPNEL_SOURCE_DATA_DIR;
    std::vector<int> only;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // "--data" as the last argument has no folder after it, so it falls through to the unknown
        // argument branch.
        if (arg == "--data" && i + 1 < argc) {
            data = argv[++i];
        } else if (arg == "--help" || arg == "-h") {
            std::cout << Usage;
            return 0;
        } else if (!arg.empty() && arg.find_first_not_of("0123456789") == std::string::npos && arg.size() <= 2) {
            // One or two digits cannot overflow stoi. Leading zeros are accepted here: "07" checks
            // Level_7.
            only.push_back(std::stoi(arg));
        } else {
            // Exit code 2 sets a wrong command line apart from 1, a level that failed.
            std::cerr << "grapnel_levelcheck: unknown argument '" << arg << "'\n" << Usage;
            return 2;
        }
    }

    Tools::LevelCheck::LevelValidator validator(data);
    std::vector<Tools::LevelCheck::LevelReport> reports;
    // Without indices the loop below does nothing. With them, reports follow the order on the
    // command line, and an index given twice is checked twice.
    if (only.empty()) reports = validator.CheckAll();
    for (int index : only) reports.push_back(validator.Check(index));

    int failed = 0;
    for (const auto& report : reports) {
        std::cout << report.Line() << "\n";
        failed += report.Ok() ? 0 : 1;
    }
    // Only CheckAll can return an empty list. Having checked nothing counts as a failure, so a
    // wrong folder does not pass as a good one.
    if (reports.empty()) {
        std::cout << "no level files in " << (data / "levels").string() << "\n";
        return 1;
    }
    std::cout << "levels: " << reports.size() - failed << " ok, " << failed << " failed\n";
    return failed ? 1 : 0;
}
