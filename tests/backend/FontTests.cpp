// FontTests.cpp -- finding DejaVu Sans, its metrics as layout sees them, and the atlas's size buckets.
#include <gtest/gtest.h>

#include <fstream>

#include "OffscreenWindow.h"
#include "engine/backend/gl/FontLocator.h"
#include "engine/backend/gl/FontTextMeasurer.h"
#include "engine/backend/gl/GlyphAtlas.h"
#include "engine/backend/gl/TrueTypeFont.h"

namespace Testing {
namespace {

using Engine::FontLocator;
using Engine::TrueTypeFont;

// Follows a font from its file on disk to glyphs in the atlas: the locator's result is passed to
// Load, the loaded font supplies advances and line heights, and the atlas bakes it at a bucket
// size. SetUp loads the regular and bold faces anew for each test, and a fatal failure there keeps
// the test body from running on an unloaded font. The base SetUp has to come first, because it
// creates the empty folder in which the tests place their own files.
class FontTest : public OffscreenWindowTest {
protected:
    void SetUp() override {
        OffscreenWindowTest::SetUp();
        const auto folders = FontLocator::DefaultFolders();
        std::string error;
        ASSERT_TRUE(_regular.Load(FontLocator::Find(FontLocator::RegularFile, folders).string(), error)) << error;
        ASSERT_TRUE(_bold.Load(FontLocator::Find(FontLocator::BoldFile, folders).string(), error)) << error;
    }
    // Creates the parent folders first, since ofstream makes none. The temporary stream closes at
    // the end of its statement, so the file is complete on return. Its single byte is no font,
    // which the loading test relies on.
    void Touch(const std::filesystem::path& path) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << "x";
    }

    TrueTypeFont _regular;
    TrueTypeFont _bold;
};

TEST_F(FontTest, TheLocatorPrefersAFileDirectlyInAListedFolderThenSearchesBelowThem) {
    const std::filesystem::path deep = _folder / "a" / "truetype" / "dejavu" / "DejaVuSans.ttf";
    const std::filesystem::path direct = _folder / "b" / "DejaVuSans.ttf";
    Touch(deep);
    Touch(direct);
    // Folder "a" is listed before "b", yet the file directly in "b" must win: direct hits in all
    // listed folders come before any deeper search. The folder that does not exist must be passed
    // over without an error.
    const std::vector<std::filesystem::path> both = {_folder / "missing", _folder / "a", _folder / "b"};
    EXPECT_EQ(FontLocator::Find("DejaVuSans.ttf", both), direct);
    const std::vector<std::filesystem::path> onlyA = {_folder / "a"};
    EXPECT_EQ(FontLocator::Find("DejaVuSans.ttf", onlyA), deep);
    EXPECT_TRUE(FontLocator::Find("DejaVuSans-Bold.ttf", both).empty());
    EXPECT_TRUE(FontLocator::Find("DejaVuSans.ttf", {}).empty());
}

TEST_F(FontTest, LoadingNamesTheFileThatIsMissingOrNotAFont) {
    TrueTypeFont font;
    std::string error;
    EXPECT_FALSE(font.Load((_folder / "none.ttf").string(), error));
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
    Touch(_folder / "text.ttf");
    EXPECT_FALSE(font.Load((_folder / "text.ttf").string(), error));
    EXPECT_NE(error.find("not a TrueType font"), std::string::npos) << error;
    EXPECT_FALSE(font.IsLoaded());
}

TEST_F(FontTest, WidthsAreAdvanceSumsThatScaleWithTheSizeAndMatchWhatIsDrawn) {
    const float em = _regular.EmScale(100);
    // "AV" is a pair that fonts commonly kern, so equality with the plain sum of advances shows
    // that no kerning is applied.
    EXPECT_FLOAT_EQ(_regular.Width("AV", 100), (_regular.AdvanceUnits('A') + _regular.AdvanceUnits('V')) * em);
    EXPECT_NEAR(_regular.Width("Grapnel", 80), 2 * _regular.Width("Grapnel", 40), 1e-3f);
    EXPECT_FLOAT_EQ(_regular.Width("a\nb", 50), _regular.Width("ab", 50)) << "line breaks advance nothing";
    EXPECT_GT(_regular.Width("\xC3\xA9", 50), 0) << "Latin-1 letters are drawn";
    // The three bytes decode to the single codepoint 0x6F22, so the fallback is one question mark
    // wide, not three.
    EXPECT_FLOAT_EQ(_regular.Width("\xE6\xBC\xA2", 50), _regular.Width("?", 50)) << "what cannot be drawn shows as ?";
    // DejaVu Sans: ascent 0.928 em, descent 0.236 em, no line gap.
    EXPECT_NEAR(_regular.LineHeight(100), 116.4f, 0.5f);

    const Engine::FontTextMeasurer measurer(_regular, &_bold);
    EXPECT_GT(measurer.Width("Bold", 40, true), measurer.Width("Bold", 40, false));
    EXPECT_EQ(measurer.LineHeight(40), _regular.LineHeight(40)) << "bold keeps the line spacing";
    const Engine::FontTextMeasurer noBold(_regular, nullptr);
    EXPECT_EQ(noBold.Width("Bold", 40, true), noBold.Width("Bold", 40, false));
}

TEST_F(FontTest, Utf8DecodesAndMalformedBytesBecomeOneReplacement) {
    struct Case {
        const char* Text;
        uint32_t Codepoint;
        size_t Length;
    };
    // Length is the number of bytes consumed. A malformed sequence uses up just one, so decoding
    // resumes at the next byte: after E2 28 A1 yields its replacement, the 28, a plain "(", is
    // still there to be read.
    const Case cases[] = {
        {"A", 'A', 1},           {"\xC3\xA9", 0xE9, 2},   {"\xE2\x82\xAC", 0x20AC, 3}, {"\xF0\x9F\x98\x80", 0x1F600, 4},
        {"\xC3", '?', 1},        {"\xFF", '?', 1},        {"\x80", '?', 1},            {"\xE2\x28\xA1", '?', 1},
    };
    for (const Case& c : cases) {
        size_t at = 0;
        EXPECT_EQ(TrueTypeFont::NextCodepoint(c.Text, at), c.Codepoint) << c.Text;
        EXPECT_EQ(at, c.Length) << c.Text;
    }
}

TEST_F(FontTest, TheAtlasBakesEachFontOncePerBucketChosenAtOrAboveThePixelSize) {
    // The ends are clamped: 1 is raised to the smallest bucket, 10, and 300 gets the largest, 96,
    // although that lies below the requested size.
    const std::pair<float, int> buckets[] = {{1, 10}, {10, 10}, {10.5f, 12}, {40, 40}, {41, 44}, {90, 96}, {300, 96}};
    for (const auto& [pixels, bucket] : buckets) EXPECT_EQ(Engine::GlyphAtlas::BucketFor(pixels), bucket) << pixels;

    Engine::GlyphAtlas atlas;
    const Engine::GlyphAtlas::Face* face = atlas.FaceFor(_regular, 38);
    ASSERT_TRUE(face);
    EXPECT_EQ(face->Pixels(), 40);
    EXPECT_TRUE(atlas.Dirty());
    // Clearing the flag here lets the next lookup prove that a cached face does not mark the atlas
    // dirty again.
    atlas.MarkUploaded();
    EXPECT_EQ(atlas.FaceFor(_regular, 40), face) << "the same bucket is not baked again";
    EXPECT_FALSE(atlas.Dirty());
    EXPECT_NE(atlas.FaceFor(_bold, 40), face);
    EXPECT_EQ(atlas.FaceCount(), 2u);

    // Glyph boxes in bucket pixels: a capital stands about 0.73 em above the baseline; a space has no box.
    const Engine::GlyphAtlas::Glyph& h = atlas.Find(*face, 'H');
    // Y grows downward from the baseline, so the top of a capital is negative: about -29 at 40
    // pixels.
    EXPECT_NEAR(-h.Y0, 0.73f * 40, 2);
    EXPECT_NEAR(h.Y1, 0, 1);
    EXPECT_FALSE(atlas.Find(*face, ' ').HasBox());
    EXPECT_EQ(&atlas.Find(*face, 0x6F22), &atlas.Find(*face, '?'));
}

}  // namespace
}  // namespace Testing
