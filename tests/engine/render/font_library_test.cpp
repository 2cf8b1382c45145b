// Text measuring and layout work without a window or GL context.

#include "engine/render/font_library.hpp"
#include "engine/render/utf8.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

class FontLibraryTest : public ::testing::Test {
protected:
    // Runs once for the suite. If creation fails, fonts_ stays null and error_ holds the reason,
    // which SetUp reports as it skips each test.
    static void SetUpTestSuite() { fonts_ = FontLibrary::Create(error_); }
    static void TearDownTestSuite() { fonts_.reset(); }
    void SetUp() override {
        if (fonts_ == nullptr) GTEST_SKIP() << error_;
    }
    static inline std::unique_ptr<FontLibrary> fonts_;
    static inline std::string error_;
};

TEST_F(FontLibraryTest, MeasuredWidthGrowsWithLengthAndSize) {
    const float one = fonts_->MeasureText("8", 40);
    const float three = fonts_->MeasureText("888", 40);
    EXPECT_GT(one, 10);
    EXPECT_NEAR(three, 3 * one, 1) << "digits are evenly spaced";
    // Doubling the size should double the width; the slack of 3 leaves room for rounding of the
    // individual advances.
    EXPECT_NEAR(fonts_->MeasureText("888", 80), 2 * three, 3);
    EXPECT_GT(fonts_->MeasureText("Wide", 40, FontStyle::Bold), fonts_->MeasureText("Wide", 40, FontStyle::Regular));
    EXPECT_EQ(fonts_->MeasureText("", 40), 0);
    EXPECT_NEAR(fonts_->MeasureText("ab\nabc", 40), fonts_->MeasureText("abc", 40), 0.01f) << "widest line";
    EXPECT_GT(fonts_->LineHeight(40), 40);
}

TEST_F(FontLibraryTest, WrappingBreaksAtSpacesWithinTheWidth) {
    TextLayout layout;
    const std::string text = "tap and drag to steer";
    // No style is given here, yet the result is compared with a Bold layout, so the check relies
    // on the default style measuring like Bold.
    const float full = fonts_->MeasureText(text, 32);
    // A maximum width of 0 turns wrapping off, so the text stays on one line.
    fonts_->Layout(text, 32, FontStyle::Bold, 0, layout);
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_NEAR(layout.Width(), full, 1);

    // The same layout object is passed to every call, so each call has to replace the earlier
    // lines and glyphs instead of adding to them.
    fonts_->Layout(text, 32, FontStyle::Bold, full * 0.5f, layout);
    EXPECT_GE(layout.lines.size(), 2u);
    for (const TextLine& line : layout.lines) {
        EXPECT_LE(line.width, full * 0.5f + 0.5f);
        // This must be a fatal check: for an empty line, firstGlyph need not refer to a glyph of
        // that line.
        ASSERT_GT(line.glyphCount, 0);
        EXPECT_NE(layout.glyphs[static_cast<std::size_t>(line.firstGlyph)].codePoint, U' ') << "lines do not start with the break";
        EXPECT_FLOAT_EQ(layout.glyphs[static_cast<std::size_t>(line.firstGlyph)].x, 0);
    }
    EXPECT_FLOAT_EQ(layout.Height(), layout.lineHeight * static_cast<float>(layout.lines.size()));

    fonts_->Layout("unbreakable", 32, FontStyle::Bold, 10, layout);
    EXPECT_EQ(layout.lines.size(), 1u) << "a word longer than the box stays whole";
    // Two newlines in a row produce an empty middle line, which still counts: "a", "" and "b" make
    // 3.
    fonts_->Layout("a\n\nb", 32, FontStyle::Bold, 0, layout);
    EXPECT_EQ(layout.lines.size(), 3u);
}

TEST_F(FontLibraryTest, GlyphBitmapsHaveInkAndSpacesHaveNone) {
    GlyphBitmap glyph;
    ASSERT_TRUE(fonts_->Rasterise(U'A', 40, FontStyle::Bold, glyph));
    EXPECT_GT(glyph.width, 10);
    EXPECT_GT(glyph.height, 10);
    EXPECT_EQ(glyph.alpha.size(), static_cast<std::size_t>(glyph.width * glyph.height));
    int inked = 0;
    for (std::uint8_t a : glyph.alpha) inked += a > 128;
    EXPECT_GT(inked, 30);
    // Reusing the bitmap that held the A shows that a successful call for a blank glyph also
    // resets the size. Success with a zero area is distinct from failure.
    ASSERT_TRUE(fonts_->Rasterise(U' ', 40, FontStyle::Bold, glyph));
    EXPECT_EQ(glyph.width * glyph.height, 0);
}

TEST(FontLibrary, MissingFontsSayWhereTheyWereLookedFor) {
    std::string error;
    // The second argument replaces the default font folder, so this runs without the fixture and
    // needs no installed fonts.
    EXPECT_EQ(FontLibrary::Create(error, "/nonexistent/fonts"), nullptr);
    EXPECT_NE(error.find("DejaVuSans-Bold.ttf"), std::string::npos) << error;
    EXPECT_NE(error.find("/nonexistent/fonts"), std::string::npos) << error;
}

TEST(Utf8, DecodesAndNeverOverruns) {
    // Valid sequences decode to one code point each, for example E2 82 AC to U+20AC, while
    // malformed ones become U+FFFD.
    struct Case {
        std::string_view text;
        std::u32string expected;
    };
    const Case cases[] = {
        {"Ab", U"Ab"},
        {"\xC3\xA9t\xC3\xA9", U"\u00e9t\u00e9"},
        {"\xE2\x82\xAC", U"\u20ac"},
        {"\xF0\x9F\x99\x82", U"\U0001F642"},
        {"\xE2\x82", U"\ufffd"},            // cut short at the end
        {"\xFFx", U"\ufffdx"},              // not a lead byte
        {"\xED\xA0\x80", U"\ufffd"},        // a surrogate
    };
    for (const Case& c : cases) {
        std::u32string decoded;
        // The loop has no increment because NextCodePoint moves i itself. It must advance on bad
        // bytes too, or the loop would never end: for FF 78, the first call gives U+FFFD and
        // leaves i at 1, the second gives x. A truncated E2 82 yields one replacement, so both
        // bytes go in one step.
        for (std::size_t i = 0; i < c.text.size();) decoded += NextCodePoint(c.text, i);
        EXPECT_EQ(decoded, c.expected);
    }
}

}  // namespace
}  // namespace engine
