/*
 * Covers the measuring of UI text and the listing of text placed in the world. The same growth
 * checks run once on a world with no measurer set and once with font-based measuring, so both ways
 * of finding a width obey the same rules. Fitting an element to its text relies on that width. The
 * label test collects the list again after each change to the object's scale or active state.
 */
#include "engine/render/font_library.hpp"
#include "engine/ui/text_measurer.hpp"
#include "engine/ui/world_label.hpp"

#include "tests/engine/ui/ui_fixture.hpp"

#include <memory>

namespace engine::testing_ui {
namespace {

class TextTest : public UiTest {
protected:
    TextTest() {
        Object* canvas = MakeCanvas();
        Object* o = MakeRect(canvas, "Price", {0, 0}, {10, 60});
        text = o->AddComponent<Text>();
        rect = o->GetComponent<RectTransform>();
    }
    void ExpectGrowsWithLength() {
        // Starting below zero lets the empty string pass with a width of 0.
        float previous = -1;
        for (const char* s : {"", "9", "99", "999", "9.99k", "999.99k"}) {
            text->text = s;
            const float width = text->PreferredWidth();
            EXPECT_GT(width, previous) << s;
            previous = width;
        }
        text->text = "999";
        const float regular = text->PreferredWidth();
        text->fontSize *= 2;
        EXPECT_NEAR(text->PreferredWidth(), 2 * regular, regular * 0.1f) << "about twice as wide at twice the size";
        // Back to the first size, so the checks below and a later caller start from the same
        // state.
        text->fontSize /= 2;
        text->text = "99\n9999\n9";
        const float multiline = text->PreferredWidth();
        text->text = "9999";
        EXPECT_FLOAT_EQ(multiline, text->PreferredWidth()) << "the widest line counts";
    }
    Text* text;
    RectTransform* rect;
};

TEST_F(TextTest, PreferredWidthGrowsWithTheTextWithoutFonts) {
    ExpectGrowsWithLength();
    text->text = "Ж9";  // two code points, three bytes
    const float two = text->PreferredWidth();
    text->text = "99";
    // Without fonts the width depends on the number of code points; counting bytes would make the
    // first text three units wide against two.
    EXPECT_FLOAT_EQ(two, text->PreferredWidth());
}

TEST_F(TextTest, PreferredWidthGrowsWithTheTextWithTheGameFonts) {
    std::string error;
    std::unique_ptr<FontLibrary> fonts = FontLibrary::Create(error);
    if (fonts == nullptr) GTEST_SKIP() << "fonts not installed: " << error;
    FontMeasurer measurer(*fonts);
    // From here PreferredWidth goes through the fonts. The equal-width check for "Ж9" is left to
    // the other test, since glyphs of a real font may differ in width.
    world.SetService<TextMeasurer>(&measurer);
    ExpectGrowsWithLength();
}

TEST_F(TextTest, FittingTheWidthKeepsTheHeight) {
    text->SetTextAndFitWidth("1.99k");
    EXPECT_FLOAT_EQ(rect->Size().x, text->PreferredWidth());
    // The fixture made the element 10 × 60: the 10 is replaced and the 60 stays.
    EXPECT_FLOAT_EQ(rect->Size().y, 60);
    const float shortWidth = rect->Size().x;
    text->SetTextAndFitWidth("999.99k");
    EXPECT_GT(rect->Size().x, shortWidth);
}

TEST_F(UiTest, WorldLabelsAreListedWhileLive) {
    Object* gate = world.CreateObject("Gate");
    gate->SetPosition({1, 2, 3});
    auto* label = gate->AddComponent<WorldLabel>();
    label->text = "+50";
    label->height = 0.8f;
    label->billboard = false;
    std::vector<WorldText> texts;
    CollectWorldTexts(world, texts);
    ASSERT_EQ(texts.size(), 1u);
    // The entry points into the label's own string, so it is valid only while the label lives and
    // its text is unchanged.
    EXPECT_EQ(texts[0].text.data(), label->text.data());
    EXPECT_EQ(texts[0].position, Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(texts[0].height, 0.8f);
    EXPECT_FALSE(texts[0].billboard);

    // The object's scale sizes the text; at scale 0 (a sign shrunk away) it is not drawn.
    gate->SetLocalScale(Vec3(0.5f));
    texts.clear();
    CollectWorldTexts(world, texts);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_FLOAT_EQ(texts[0].height, 0.4f);
    gate->SetLocalScale(Vec3(0));
    texts.clear();
    CollectWorldTexts(world, texts);
    EXPECT_TRUE(texts.empty());
    // Full scale again, so that the inactive object is the one reason for the empty list below.
    gate->SetLocalScale(Vec3(1));

    gate->SetActive(false);
    texts.clear();
    CollectWorldTexts(world, texts);
    EXPECT_TRUE(texts.empty());
}

}  // namespace
}  // namespace engine::testing_ui
