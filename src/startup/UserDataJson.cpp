// UserDataJson.cpp -- the player's document written and read through its one field list.
#include "startup/UserDataJson.h"

#include <nlohmann/json.hpp>

#include "engine/scene/JsonFieldReader.h"
#include "engine/scene/JsonFieldWriter.h"
#include "engine/scene/JsonParse.h"

namespace Game::User {

std::string UserDataJson::Write(const UserData& data) {
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    UserData fields = data;  // visitors take members by reference; writing changes nothing
    Engine::OrderedJsonFieldWriter writer(document);
    fields.VisitFields(writer);
    return document.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

UserDataReadResult UserDataJson::Read(std::string_view text) {
    UserDataReadResult result;
    std::string error;
    const std::optional<nlohmann::json> document = Engine::JsonParse::Parse(text, error);
    if (!document || !document->is_object()) return result;
    result.IsObject = true;
    using Reader = Engine::JsonFieldReader;
    for (const Reader::Error& problem : Reader::ReadRecord(*document, result.Data, Reader::Mode::Tolerant))
        result.Problems.push_back(problem.Text());
    return result;
}

}  // namespace Game::User
