// RichTextTests.cpp -- tag parsing into runs, malformed tags shown as text, and text measurement.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/scene/Node.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeasurer.h"
#include "engine/ui/UITestSupport.h"

namespace Engine::UI::Testing {
namespace {

/// Runs as "text@size" with "b" for bold and "#" for a tag colour: "LEVEL 7@100|\nDONE@40".
std::string Describe(const RichText& parsed) {
    // No runs give an empty string, which is what the empty source expects. A newline is printed
    // as part of the run that holds it.
    std::ostringstream out;
    for (size_t i = 0; i < parsed.Runs().size(); ++i) {
        const TextRun& run = parsed.Runs()[i];
        if (i) out << '|';
        out << parsed.RunText(run) << '@' << run.Size << (run.Bold ? "b" : "") << (run.HasColor ? "#" : "");
    }
    return out.str();
}

// Plain is the text with valid tags removed, and Runs is the same text in the form Describe
// writes.
struct ParseCase {
    const char* Source;
    const char* Plain;
    const char* Runs;
};

// Closing a size tag returns to the enclosing size, so d in the nested row is 80 again and e is
// 40. A tag with no text inside leaves no run behind. After a malformed tag, parsing goes on at
// the next character that could open one: in "<size=<b>>x" the first part stays text and the inner
// bold tag still works.
TEST(UIRichText, ParsesTagsIntoRunsAndShowsMalformedTagsAsText) {
    const ParseCase cases[] = {
        {"plain", "plain", "plain@40"},
        {"", "", ""},
        {"<size=100>LEVEL 7</size>\nCOMPLETED", "LEVEL 7\nCOMPLETED", "LEVEL 7@100|\nCOMPLETED@40"},
        {"a<size=80>b<size=20>c</size>d</size>e", "abcde", "a@40|b@80|c@20|d@80|e@40"},
        {"<size=50%>half</size><size=\"60\">q</size>", "halfq", "half@20|q@60"},
        {"<b>bold <size=60>big</size></b> <color=#FF8000>warm</color>", "bold big warm",
         "bold @40b|big@60b| @40|warm@40#"},
        {"<b>runs to the end", "runs to the end", "runs to the end@40b"},
        {"<size=10></size>x", "x", "x@40"},
        // Malformed: every character stays visible and the style does not change.
        {"a < b", "a < b", "a < b@40"},
        {"<size=abc>x</size>", "<size=abc>x</size>", "<size=abc>x</size>@40"},
        {"<size=0>x", "<size=0>x", "<size=0>x@40"},
        {"<size=-5>x", "<size=-5>x", "<size=-5>x@40"},
        {"</size>x", "</size>x", "</size>x@40"},
        {"<size=50", "<size=50", "<size=50@40"},
        {"<unknown>x", "<unknown>x", "<unknown>x@40"},
        {"<color=#12345>x", "<color=#12345>x", "<color=#12345>x@40"},
        {"<<b>x</b>", "<x", "<@40|x@40b"},
        {"<size=<b>>x", "<size=>x", "<size=@40|>x@40b"},
        {"</b></color>", "</b></color>", "</b></color>@40"},
    };
    // One parser serves all rows, so state left by an earlier Parse would show up. The row that
    // leaves bold open is followed by one that must come out plain.
    RichText parsed;
    for (const ParseCase& c : cases) {
        parsed.Parse(c.Source, 40);
        EXPECT_EQ(parsed.PlainText(), c.Plain) << c.Source;
        EXPECT_EQ(Describe(parsed), c.Runs) << c.Source;
    }
}

TEST(UIRichText, ColourTagsCarryTheirColourAndRichTextOffKeepsTags) {
    RichText parsed;
    parsed.Parse("<color=#FF000080>r</color><color=#00ff00>g</color>", 30);
    // Stops the test here if the count is wrong, because the next lines index both runs.
    ASSERT_EQ(parsed.Runs().size(), 2u);
    // Eight hex digits end in alpha, 0x80 = 128 of 255; six digits mean fully opaque.
    EXPECT_EQ(parsed.Runs()[0].Tint, (Color{1, 0, 0, 128 / 255.0f}));
    EXPECT_EQ(parsed.Runs()[1].Tint, (Color{0, 1, 0, 1}));

    // With tags switched off the markup is ordinary text in a single run at the base size.
    parsed.Parse("<b>x</b>", 30, false);
    EXPECT_EQ(Describe(parsed), "<b>x</b>@30");
}

class UIText : public UITest {
protected:
    // The label stands outside any canvas, so its measurements depend on the font size and not on
    // a screen scale.
    Text& MakeText(const char* text, int fontSize = 40) {
        Node* node = _world.ActiveScene().CreateNode("Label");
        auto* label = node->AddComponent<Text>();
        label->SetFontSize(fontSize);
        label->SetText(text);
        return *label;
    }
};

TEST_F(UIText, PreferredSizeMeasuresTheWidestLineAndStacksLineHeights) {
    // Headless metrics: half the size per glyph, lines 1.25 sizes tall.
    Text& heading = MakeText("<size=100>LEVEL 12</size>\nFAILED");
    // "LEVEL 12" has 8 glyphs of 50 and beats "FAILED" with 6 of 20. Each line takes its height
    // from its own size: 100 * 1.25 and 40 * 1.25.
    EXPECT_FLOAT_EQ(heading.PreferredWidth(), 8 * 50.0f);
    EXPECT_FLOAT_EQ(heading.PreferredHeight(), 125 + 50);

    heading.SetText("ab\n\n<size=80>c</size>d");
    // The last line mixes sizes: c is 40 wide and d is 20, which beats the 40 of "ab". Its tallest
    // run sets the line height, 80 * 1.25 = 100.
    EXPECT_FLOAT_EQ(heading.PreferredWidth(), 40 + 20);
    EXPECT_FLOAT_EQ(heading.PreferredHeight(), 50 + 50 + 100) << "an empty line is one line of the base size";

    heading.SetText("h\xC3\xA9llo");  // five code points in six bytes
    // Counting bytes would give 120 here.
    EXPECT_FLOAT_EQ(heading.PreferredWidth(), 5 * 20.0f);

    heading.SetText("");
    // Empty text has no lines at all, unlike the empty line inside a text above.
    EXPECT_EQ(heading.PreferredSize(), (Vector2{0, 0}));

    heading.SetText("1234");
    heading.SetFontSize(0);
    EXPECT_EQ(heading.FontSize(), 40) << "a bad size is ignored";
    heading.SetFontSize(10);
    EXPECT_FLOAT_EQ(heading.PreferredWidth(), 20) << "a new size is measured again";
}

/// Every glyph 7 wide whatever the size; lines 30 tall.
class FixedMeasurer final : public TextMeasurer {
public:
    // Counts bytes, which matches the glyph count only for ASCII text such as the label used here.
    float Width(std::string_view utf8, float, bool) const override { return 7.0f * static_cast<float>(utf8.size()); }
    float LineHeight(float) const override { return 30; }
};

TEST_F(UIText, InstalledMeasurerReplacesTheHeadlessOne) {
    Text& label = MakeText("abc");
    // Measures once with the headless metrics, so that a cached size exists when the measurer
    // changes.
    ASSERT_FLOAT_EQ(label.PreferredWidth(), 60);
    FixedMeasurer fixed;
    TextMeasurer::SetCurrent(&fixed);
    EXPECT_FLOAT_EQ(label.PreferredWidth(), 21) << "cached sizes notice the new measurer";
    EXPECT_FLOAT_EQ(label.PreferredHeight(), 30);
    // The installed measurer is shared state and points at a local object, so it must be reset
    // before the test ends. The checks above use EXPECT, which lets a failure still reach this
    // line.
    TextMeasurer::SetCurrent(nullptr);
    EXPECT_FLOAT_EQ(label.PreferredWidth(), 60);
}

}  // namespace
}  // namespace Engine::UI::Testing
