// JsonFieldWriterTests.cpp -- fields written back out in data notation, and read again unchanged.
#include <gtest/gtest.h>

#include "engine/scene/JsonFieldWriter.h"
#include "engine/scene/SceneTestSupport.h"

namespace Engine::Testing {
namespace {

using nlohmann::json;

// Writes the fields of components as JSON and checks that the result is data the loader accepts.
// Dump starts each object with its registered type name and then lets the component visit a
// JsonFieldWriter, which adds the fields to that same object. One test goes from file to scene to
// dump and through the loader again; the other points the writer at values that already hold
// something.
class JsonFieldWriterTest : public SceneDataTest {
protected:
    /// Every component of `node` as its data-file object, "type" first.
    json Dump(const Node& node) {
        json components = json::array();
        for (size_t i = 0; i < node.ComponentCount(); ++i) {
            json fields = {{"type", _registry.NameOf(*node.ComponentAt(i))}};
            JsonFieldWriter writer(fields);
            node.ComponentAt(i)->VisitFields(writer);
            // The writer fills `fields` itself, so the object may be moved out only after the
            // visit is done.
            components.push_back(std::move(fields));
        }
        return components;
    }
};

TEST_F(JsonFieldWriterTest, WritesDataNotationThatReadsBackToTheSameFields) {
    WriteFile("scenes/Round.json", R"({ "roots": [
        { "name": "A", "components": [
            { "type": "Mover", "_count": -3, "_speed": 0.1, "_loop": true, "_label": "x\"y",
              "_offset": [1, 2, 3], "_temper": "Angry", "_target": "@B/C", "_path": "@B",
              "_stops": ["@B", null], "_routes": ["@B"] },
            { "type": "Waypoints", "_points": [[0.5, 0, -1]], "_radius": 2, "_tint": "#FF0000",
              "_size": [1, 2], "_ids": [4], "_weights": [0.3], "_tags": ["t"] } ] },
        { "name": "B", "components": [ { "type": "Waypoints" } ], "children": [ { "name": "C" } ] } ] })");
    auto scene = Load("Round");
    ASSERT_TRUE(scene) << _error;

    const json written = Dump(*scene->Find("A"));
    // Equal to the file but for "_tint", where "#FF0000" comes back as four channels. The float
    // 0.1 must be written as the short decimal 0.1, since its widened value would not equal the
    // number parsed here.
    const json expected = json::parse(R"([
        { "type": "Mover", "_count": -3, "_speed": 0.1, "_loop": true, "_label": "x\"y", "_offset": [1, 2, 3],
          "_temper": "Angry", "_target": "@B/C", "_path": "@B", "_stops": ["@B", null], "_routes": ["@B"] },
        { "type": "Waypoints", "_points": [[0.5, 0, -1]], "_radius": 2, "_tint": [1, 0, 0, 1], "_size": [1, 2],
          "_ids": [4], "_weights": [0.3], "_tags": ["t"] } ])");
    EXPECT_EQ(written, expected) << written.dump(2);

    // The dump is itself valid data: loading it gives the same fields again.
    json again = json::parse(R"({ "roots": [ { "name": "A" },
        { "name": "B", "components": [ { "type": "Waypoints" } ], "children": [ { "name": "C" } ] } ] })");
    // B and its child C stay in the surrounding text because "@B", "@B/C" and the lists must find
    // them again.
    again["roots"][0]["components"] = written;
    std::string error;
    auto reloaded = _loader.LoadSceneFromJson(_world, "Round", again, "dump", error);
    ASSERT_TRUE(reloaded) << error;
    EXPECT_EQ(Dump(*reloaded->Find("A")), written);
    // Both scenes are alive at this point, so the comparison shows that the reference was bound to
    // the new node and not to the old one.
    EXPECT_EQ(reloaded->Find("A")->GetComponent<Mover>()->Target, reloaded->Find("B/C"));
}

TEST_F(JsonFieldWriterTest, WritesEnumsOutsideTheNameTableAsNumbersAndReplacesMembers) {
    Mover mover;
    // The name table knows Calm, Angry and Scared; 7 has no name and is written as a plain number.
    mover.Temper = static_cast<Mood>(7);
    // "_count" is a field of Mover and gets overwritten with 0, while "other" is not and survives
    // the visit.
    json fields = {{"_count", "stale"}, {"other", 1}};
    JsonFieldWriter writer(fields);
    mover.VisitFields(writer);
    EXPECT_EQ(fields["_temper"], 7);
    EXPECT_EQ(fields["_count"], 0);
    EXPECT_EQ(fields["other"], 1);
    EXPECT_TRUE(fields["_target"].is_null());
    EXPECT_EQ(fields["_stops"], json::array());

    // A value that is not an object is turned into one, so the caller need not prepare it.
    json notAnObject = 3;
    JsonFieldWriter fresh(notAnObject);
    mover.VisitFields(fresh);
    EXPECT_TRUE(notAnObject.is_object());
}

}  // namespace
}  // namespace Engine::Testing
