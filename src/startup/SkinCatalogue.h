// SkinCatalogue.h -- reads a skin catalogue file ({"<list>": [records]}) from the game's data folder.
#pragma once

#include <string>
#include <vector>

#include "engine/di/Container.h"
#include "engine/scene/Fields.h"
#include "engine/scene/JsonFieldReader.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"

namespace Helpers {

namespace Detail {
/// The whole file: one member, the list.
template <class Entry>
struct Document {
    static constexpr Engine::RecordShape Record{"a skin catalogue"};
    const char* Name;
    std::vector<Entry> Entries;
    void VisitFields(Engine::FieldVisitor& visitor) { Engine::Fields::RecordList(visitor, Name, Entries); }
};
}  // namespace Detail

/// `Entry` is a record (VisitFields and a static Record). The file is the resource `resource`
/// ("Skins/Gloves" is data/skins/Gloves.json); its one member `listName` is the list of entries.
/// Returns false with an error naming the file and the field when the file is missing or malformed;
/// `out` is then left as it was.
class SkinCatalogue {
public:
    SkinCatalogue() = delete;

    template <class Entry>
    static bool Load(const Engine::Scene* scene, const std::string& resource, const char* listName,
                     std::vector<Entry>& out, std::string& error) {
        Engine::Di::Container* container = scene ? scene->GetContainer() : nullptr;
        Engine::Resources* resources = container ? container->TryResolve<Engine::Resources>() : nullptr;
        if (!resources) {
            error = resource + ": no data folder to read it from";
            return false;
        }
        const auto file = resources->ResolveResource(resource, error);
        if (!file) return false;
        const nlohmann::json* json = resources->LoadJson(*file, error);
        const std::string origin = resources->DisplayName(*file);
        if (!json) {
            error = origin + ": " + error;
            return false;
        }
        Detail::Document<Entry> document{listName, {}};
        const auto problems =
            Engine::JsonFieldReader::ReadRecord(*json, document, Engine::JsonFieldReader::Mode::Strict);
        if (!problems.empty()) {
            error = problems.front().Describe(origin);
            return false;
        }
        out = std::move(document.Entries);
        return true;
    }
};

}  // namespace Helpers
