// ChapterGenerator.cpp -- generation over the chapter, and the level folder on disk.
#include "levelgen/ChapterGenerator.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/scene/JsonParse.h"
#include "levelgen/JsonText.h"

namespace Tools::LevelGen {

namespace {

// Reads in binary so the text keeps its exact bytes, which the comparisons in Differences and
// Write depend on. A file that cannot be opened gives nullopt, while an empty one gives an empty
// string, so callers can tell the two apart.
std::optional<std::string> ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// All or nothing: the first level that fails to build drops the files already made, and the caller
// gets nullopt.
std::optional<std::vector<GeneratedFile>> ChapterGenerator::Generate(const ChapterDescription& chapter,
                                                                     const GeneratorOptions& options,
                                                                     std::string& error) {
    std::vector<const LevelDescription*> levels;
    for (const LevelDescription& level : chapter.Levels) levels.push_back(&level);
    // Sorting pointers leaves the const chapter in its own order and copies no waves.
    std::sort(levels.begin(), levels.end(), [](auto* a, auto* b) { return a->Level < b->Level; });

    std::vector<GeneratedFile> files;
    for (const LevelDescription* level : levels) {
        auto tree = LevelWriter::Build(*level, options, error);
        if (!tree) return std::nullopt;
        files.push_back({LevelWriter::LevelName(level->Level) + ".json", JsonText::Format(*tree)});
    }
    return files;
}

std::optional<std::vector<GeneratedFile>> ChapterGenerator::GenerateFromFile(const std::filesystem::path& description,
                                                                             const GeneratorOptions& options,
                                                                             std::string& error) {
    const std::string origin = description.filename().string();
    auto text = ReadText(description);
    if (!text) {
        error = description.string() + ": cannot be read";
        return std::nullopt;
    }
    std::string problem;
    const std::optional<nlohmann::json> data = Engine::JsonParse::Parse(*text, problem);
    if (!data) {
        error = origin + ": " + problem;
        return std::nullopt;
    }
    // Parse receives the origin and puts it in its own messages, so only the errors from Generate
    // get the prefix here.
    auto chapter = ChapterDescription::Parse(*data, origin, error);
    if (!chapter) return std::nullopt;
    auto files = Generate(*chapter, options, error);
    if (!files) error = origin + ": " + error;
    return files;
}

// Joins the files of several descriptions into one list. Two descriptions may not make the same
// file name, and one failing description fails the whole call.
std::optional<std::vector<GeneratedFile>> ChapterGenerator::GenerateFromFiles(
    const std::vector<std::filesystem::path>& descriptions, const GeneratorOptions& options, std::string& error) {
    std::vector<GeneratedFile> all;
    std::map<std::string, std::string> madeBy;
    for (const std::filesystem::path& description : descriptions) {
        auto files = GenerateFromFile(description, options, error);
        if (!files) return std::nullopt;
        const std::string origin = description.filename().string();
        for (GeneratedFile& file : *files) {
            // emplace leaves an existing entry alone, so on a clash `at->second` still names the
            // description that made the file first.
            auto [at, added] = madeBy.emplace(file.FileName, origin);
            if (!added) {
                error = origin + ": " + file.FileName + " is also made by " + at->second;
                return std::nullopt;
            }
            all.push_back(std::move(file));
        }
    }
    std::stable_sort(all.begin(), all.end(), [](const GeneratedFile& a, const GeneratedFile& b) {
        // Compares by number, since as text "Level_10.json" would come before "Level_2.json". The
        // part after the first underscore, "10.json", goes to stoi, which stops at the dot and
        // gives 10. It throws if no number follows the underscore.
        const auto index = [](const std::string& name) { return std::stoi(name.substr(name.find('_') + 1)); };
        return index(a.FileName) < index(b.FileName);
    });
    return all;
}

// An empty result means every given file matches byte for byte. Other files in the folder are not
// looked at.
std::vector<std::string> ChapterGenerator::Differences(const std::vector<GeneratedFile>& files,
                                                       const std::filesystem::path& folder) {
    std::vector<std::string> lines;
    for (const GeneratedFile& file : files) {
        auto committed = ReadText(folder / file.FileName);
        if (!committed) lines.push_back(file.FileName + ": missing");
        else if (*committed != file.Text) lines.push_back(file.FileName + ": differs from what the description gives");
    }
    return lines;
}

// `written` gains only the names of files really replaced. After a failure the earlier
// replacements stay in place and remain listed there.
bool ChapterGenerator::Write(const std::vector<GeneratedFile>& files, const std::filesystem::path& folder,
                             std::vector<std::string>& written, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    for (const GeneratedFile& file : files) {
        auto current = ReadText(folder / file.FileName);
        // A file that already holds this text is not touched, so it keeps its modification time.
        if (current && *current == file.Text) continue;
        const std::filesystem::path target = folder / file.FileName;
        // The temporary sits beside its target so that the rename stays within one folder, and the
        // old file stays whole until the new text is complete.
        const std::filesystem::path temporary = folder / (file.FileName + ".tmp");
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out << file.Text;
            // Closing flushes the buffer, so a late write error, such as a full disk, shows in the
            // check below.
            out.close();
            if (!out) {
                error = temporary.string() + ": cannot be written";
                std::filesystem::remove(temporary, ec);
                return false;
            }
        }
        std::filesystem::rename(temporary, target, ec);
        if (ec) {
            error = target.string() + ": cannot be replaced: " + ec.message();
            std::filesystem::remove(temporary, ec);
            return false;
        }
        written.push_back(file.FileName);
    }
    return true;
}

}  // namespace Tools::LevelGen
