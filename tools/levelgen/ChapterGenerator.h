// ChapterGenerator.h -- the level files of a chapter description, and comparing them with a folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "levelgen/ChapterDescription.h"
#include "levelgen/LevelWriter.h"

namespace Tools::LevelGen {

struct GeneratedFile {
    /// "Level_<index>.json".
    std::string FileName;
    std::string Text;
};

/// Pure and deterministic: the same description and options give the same bytes, on every run and
/// every machine (no randomness, no clock, fixed member order and number format).
class ChapterGenerator {
public:
    /// One file per described level, by ascending index; nullopt and the first problem in `error`.
    static std::optional<std::vector<GeneratedFile>> Generate(const ChapterDescription& chapter,
                                                              const GeneratorOptions& options, std::string& error);
    /// Reads and parses a description file, then generates; messages name the file.
    static std::optional<std::vector<GeneratedFile>> GenerateFromFile(const std::filesystem::path& description,
                                                                      const GeneratorOptions& options,
                                                                      std::string& error);

    /// GenerateFromFile over several descriptions (the chapters), their files together by ascending
    /// index; a level described in two of them is refused, naming both files.
    static std::optional<std::vector<GeneratedFile>> GenerateFromFiles(
        const std::vector<std::filesystem::path>& descriptions, const GeneratorOptions& options, std::string& error);

    /// One line per file of `files` that is missing from `folder` or differs from it ("Level_3.json:
    /// differs from what the description gives"); empty when they all match.
    static std::vector<std::string> Differences(const std::vector<GeneratedFile>& files,
                                                const std::filesystem::path& folder);
    /// Writes the files that differ (each through a temporary file renamed into place, so a failed run
    /// leaves no torn file) and returns their names; false and `error` on an I/O failure.
    static bool Write(const std::vector<GeneratedFile>& files, const std::filesystem::path& folder,
                      std::vector<std::string>& written, std::string& error);
};

}  // namespace Tools::LevelGen
