// Localization.h -- the player-facing texts of one language: a table of term -> text read from data.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Engine {

class Resources;

/// Code names a text by its term ("tutorial_text_1"); the table of the current language answers with
/// the words to show. The table of language L is the data file "localization/<L>.json", one JSON
/// object whose members are term -> text. A term the table lacks shows as itself (the screen says
/// what is missing instead of going blank) and is logged once per table. Loads are all or nothing:
/// a file that is missing or malformed leaves the table as it was. Single-threaded.
class Localization {
public:
    static constexpr const char* DefaultLanguage = "en";
    /// Where the tables live under the data root.
    static constexpr const char* Folder = "localization";

    /// Reads the table of `language` ("en", "pt-BR": letters, digits, '-' and '_') from the data
    /// root of `resources`. On failure returns false and an `error` that names the file, and for bad
    /// data the JSON pointer of the member and what was expected.
    bool Load(Resources& resources, std::string_view language, std::string& error);
    /// The same from JSON in memory; `origin` names the file in messages and in missing-term lines.
    bool LoadJson(const nlohmann::json& json, std::string_view language, const std::string& origin,
                  std::string& error);

    /// The text of `term` in the current language, or `term` itself when the table has none (logged
    /// as a warning the first time each missing term is asked for).
    std::string GetTranslation(std::string_view term) const;
    bool HasTerm(std::string_view term) const { return _texts.find(term) != _texts.end(); }

    /// The language of the table loaded last; empty before the first successful load.
    const std::string& Language() const { return _language; }
    size_t TermCount() const { return _texts.size(); }

    /// The file of `language`'s table under `dataRoot`; empty with an `error` for a name that is not
    /// a language code (so no name can reach outside the folder).
    static std::filesystem::path TableFile(const std::filesystem::path& dataRoot, std::string_view language,
                                           std::string& error);

private:
    std::map<std::string, std::string, std::less<>> _texts;
    std::string _language;
    std::string _origin;
    // Terms already reported missing from this table: a text asked for every wave logs once.
    mutable std::set<std::string, std::less<>> _reportedMissing;
};

}  // namespace Engine
