// main.cpp -- grapnel_levelgen: writes (or checks) the level files of a chapter description.
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "levelgen/ChapterGenerator.h"

#ifndef GRAPNEL_SOURCE_DIR
// Without a definition from the build, the default description and output paths are relative to
// the directory the tool is run from.
#define GRAPNEL_SOURCE_DIR "."
#endif

namespace {

constexpr const char* Usage = R"(Usage: grapnel_levelgen [--description FILE]... [--out DIR] [--check] [--tutorial]
Writes one level file per level of the chapter descriptions (each --description adds one; default
tools/levels/chapter1.json and chapter2.json of the source tree, into its data/levels). A level may be
described in one file only. Files whose text is unchanged are left alone.
  --check      write nothing: exit 1 when a file in DIR is missing or differs from what the description gives
  --tutorial   put the Level1Tutorial script on the level described as the tutorial
)";

}  // namespace

// Exit codes: 0 for success or help, 1 only when --check finds differences, 2 for a bad argument
// or a failed generation or write, so a build step can tell stale files from an error.
int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    std::vector<fs::path> descriptions;
    fs::path out = fs::path(GRAPNEL_SOURCE_DIR) / "data/levels";
    bool check = false;
    Tools::LevelGen::GeneratorOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // When --description or --out is the last argument it has no value, so the i + 1 test
        // fails and it ends up in the unknown argument branch. Descriptions add up, while a
        // repeated --out replaces the earlier one.
        if (arg == "--description" && i + 1 < argc) {
            descriptions.emplace_back(argv[++i]);
        } else if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (arg == "--check") {
            check = true;
        } else if (arg == "--tutorial") {
            options.Tutorial = true;
        } else if (arg == "--help" || arg == "-h") {
            std::cout << Usage;
            return 0;
        } else {
            std::cerr << "grapnel_levelgen: unknown argument '" << arg << "'\n" << Usage;
            return 2;
        }
    }

    // The defaults apply only when no --description was given: naming a single file generates that
    // file's levels alone, not those of both chapters.
    if (descriptions.empty())
        for (const char* chapter : {"chapter1.json", "chapter2.json"})
            descriptions.push_back(fs::path(GRAPNEL_SOURCE_DIR) / "tools/levels" / chapter);
    // Joined for the --check messages, as in "chapter1.json and chapter2.json"; directories are
    // dropped.
    std::string names;
    for (const fs::path& description : descriptions)
        names += (names.empty() ? "" : " and ") + description.filename().string();

    std::string error;
    // The options shape the generated text, so --check needs the same --tutorial setting the files
    // were written with.
    auto files = Tools::LevelGen::ChapterGenerator::GenerateFromFiles(descriptions, options, error);
    if (!files) {
        std::cerr << error << "\n";
        return 2;
    }
    // Both outcomes return inside this block, so a check never reaches Write.
    if (check) {
        const auto differences = Tools::LevelGen::ChapterGenerator::Differences(*files, out);
        for (const std::string& line : differences) std::cout << line << "\n";
        if (!differences.empty()) {
            std::cout << differences.size() << " of " << files->size() << " level files do not match " << names
                      << "; regenerate them with `make levels REGENERATE=1`\n";
            return 1;
        }
        std::cout << files->size() << " level files match " << names << "\n";
        return 0;
    }
    std::vector<std::string> written;
    if (!Tools::LevelGen::ChapterGenerator::Write(*files, out, written, error)) {
        std::cerr << error << "\n";
        return 2;
    }
    for (const std::string& name : written) std::cout << "wrote " << name << "\n";
    std::cout << files->size() << " level files, " << written.size() << " rewritten\n";
    return 0;
}
