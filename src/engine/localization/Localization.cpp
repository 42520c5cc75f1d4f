// Localization.cpp -- reading a language's table and answering terms from it.
#include "engine/localization/Localization.h"

#include "engine/log/Log.h"
#include "engine/scene/JsonFieldReader.h"
#include "engine/scene/Resources.h"

namespace Engine {

namespace {

// Loads one language's table of texts and looks terms up in it. Load turns the language name into
// a path through TableFile, gets the parsed JSON from Resources and hands it to LoadJson, which
// builds a complete new table before swapping it in; GetTranslation then reads that table. Each
// failure returns before a member changes, so the earlier language stays in use.
bool IsLanguageCode(std::string_view language) {
    if (language.empty()) return false;
    for (char c : language) {
        const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit && c != '-' && c != '_') return false;
    }
    return true;
}

}  // namespace

std::filesystem::path Localization::TableFile(const std::filesystem::path& dataRoot, std::string_view language,
                                              std::string& error) {
    // Dots and slashes fail this check, so "../x" is refused, while "pt-BR" becomes
    // localization/pt-BR.json under the data root.
    if (!IsLanguageCode(language)) {
        error = "\"" + std::string(language) +
                "\" is not a language code (letters, digits, '-' and '_'); no texts loaded";
        return {};
    }
    return dataRoot / Folder / (std::string(language) + ".json");
}

bool Localization::Load(Resources& resources, std::string_view language, std::string& error) {
    const std::filesystem::path file = TableFile(resources.DataRoot(), language, error);
    // TableFile has already filled in the error; the empty path is how it signals failure.
    if (file.empty()) return false;
    const std::string origin = resources.DisplayName(file);
    std::string loadError;
    const nlohmann::json* json = resources.LoadJson(file, loadError);
    if (!json) {
        error = origin + ": " + loadError + "; no texts loaded";
        return false;
    }
    return LoadJson(*json, language, origin, error);
}

bool Localization::LoadJson(const nlohmann::json& json, std::string_view language, const std::string& origin,
                            std::string& error) {
    using Reader = JsonFieldReader;
    // Must come before the loop, because items() also iterates an array, giving its indices as
    // keys.
    if (!json.is_object()) {
        error = origin + ": expected an object of term -> text, got " + Reader::KindOf(json) + "; no texts loaded";
        return false;
    }
    // Checked whole before anything is replaced: a half-read table would mix two files.
    std::map<std::string, std::string, std::less<>> texts;
    for (const auto& [term, text] : json.items()) {
        Reader::Error problem;
        std::string read;
        if (!Reader::ReadString(text, Reader::ChildPointer("", term), read, problem)) {
            error = problem.Describe(origin) + "; no texts loaded";
            return false;
        }
        texts.emplace(term, std::move(read));
    }
    // An empty object gets this far too and leaves a table with no terms.
    _texts = std::move(texts);
    _language = std::string(language);
    _origin = origin;
    // A term reported against the old table can be logged again for the new one.
    _reportedMissing.clear();
    return true;
}

std::string Localization::GetTranslation(std::string_view term) const {
    // A term whose text is empty counts as found: it returns the empty text without a warning.
    if (auto found = _texts.find(term); found != _texts.end()) return found->second;
    if (_reportedMissing.find(term) == _reportedMissing.end()) {
        _reportedMissing.emplace(term);
        const std::string table = _origin.empty() ? std::string("no table loaded") : _origin;
        Log::Warning("Localization: no text for the term \"" + std::string(term) + "\" (" + table +
                     "); the term is shown instead");
    }
    return std::string(term);
}

}  // namespace Engine
