// main.cpp -- grapnel_levelgen: writes (or checks) the level files of a chapter description.
#include <cstring>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "levelgen/ChapterGenerator.h"

#ifndef GRAPNEL_SOURCE_DIR
#define GRAPNEL_SOURCE_DIR "."
#endif

namespace {

constexpr const char* Usage = R"(Usage: grapnel_levelgen [--description FILE]... [--out DIR] [--check] [--tutorial]
Writes one level file per level of each chapter description (default tools/levels/chapter1.json of the
source tree, into its data/levels); --description may be given several times, and no level may be
described in two of them. Files whose text is unchanged are left alone.
  --check      write nothing: exit 1 when a file in DIR is missing or differs from what the description gives
  --tutorial   put the Level1Tutorial script on the level described as the tutorial
)";

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    std::vector<fs::path> descriptions;
    fs::path out = fs::path(GRAPNEL_SOURCE_DIR) / "data/levels";
    bool check = false;
    Tools::LevelGen::GeneratorOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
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

    if (descriptions.empty()) descriptions.push_back(fs::path(GRAPNEL_SOURCE_DIR) / "tools/levels/chapter1.json");
    std::string error;
    std::vector<Tools::LevelGen::GeneratedFile> all;
    std::set<std::string> names;
    std::string described;
    for (const fs::path& description : descriptions) {
        auto files = Tools::LevelGen::ChapterGenerator::GenerateFromFile(description, options, error);
        if (!files) {
            std::cerr << error << "\n";
            return 2;
        }
        for (auto& file : *files) {
            if (!names.insert(file.FileName).second) {
                std::cerr << description.filename().string() << ": " << file.FileName
                          << " is also written by an earlier description\n";
                return 2;
            }
            all.push_back(std::move(file));
        }
        described += (described.empty() ? "" : ", ") + description.filename().string();
    }
    const auto* files = &all;
    if (check) {
        const auto differences = Tools::LevelGen::ChapterGenerator::Differences(*files, out);
        for (const std::string& line : differences) std::cout << line << "\n";
        if (!differences.empty()) {
            std::cout << differences.size() << " of " << files->size() << " level files do not match " << described
                      << "; regenerate them with `make levels REGENERATE=1`\n";
            return 1;
        }
        std::cout << files->size() << " level files match " << described << "\n";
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
