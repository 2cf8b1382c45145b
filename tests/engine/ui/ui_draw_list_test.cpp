/*
 * Checks the flat list of quads, texts and clip marks that the UI tree is turned into, where
 * position in the list is drawing order. Each test builds a small tree with the fixture's helpers,
 * collects the list and compares items by index, so adding a widget to a tree shifts the indices
 * after it. The size is asserted first, which stops the test before it can index past the end.
 * Several tests then change a component and collect again, since a list already collected is a
 * snapshot.
 */
#include "engine/ui/ui_draw_list.hpp"

#include "tests/engine/ui/ui_fixture.hpp"

#include <vector>

namespace engine::testing_ui {
namespace {

class DrawListTest : public UiTest {
protected:
    // Text items are views into the components' strings, so use the result before those texts
    // change or their objects go away.
    std::vector<UiItem> Collect() {
        std::vector<UiItem> items;
        CollectUiDrawList(world, items);
        return items;
    }
    Image* MakeImage(Object* parent, const std::string& name, Vec2 position, Vec2 size) {
        return MakeRect(parent, name, position, size)->AddComponent<Image>();
    }
};

TEST_F(DrawListTest, CanvasesBySortOrderThenHierarchyOrder) {
    Object* hud = MakeCanvas(1, "Hud");
    Object* back = MakeCanvas(0, "Back");
    Image* a = MakeImage(hud, "A", {0, 0}, {10, 10});
    Image* b = MakeImage(&a->GetObject(), "B", {0, 0}, {10, 10});
    Image* c = MakeImage(hud, "C", {0, 0}, {10, 10});
    Image* bg = MakeImage(back, "Bg", {0, 0}, {10, 10});
    // The red values serve as name tags: the order check below recognises each image by its
    // colour.
    a->color.r = 0.1f, b->color.r = 0.2f, c->color.r = 0.3f, bg->color.r = 0.4f;
    MakeImage(hud, "Hidden", {0, 0}, {10, 10})->GetObject().SetActive(false);

    const std::vector<UiItem> items = Collect();
    ASSERT_EQ(items.size(), 4u);
    // Back comes first for its lower sort order although it was created second. Within Hud a
    // parent precedes its child and a child precedes the parent's next sibling: A, B, C. The
    // inactive image adds nothing.
    const float order[] = {0.4f, 0.1f, 0.2f, 0.3f};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(items[i].color.r, order[i]) << i;
}

TEST_F(DrawListTest, FadeGroupsMultiplyTheirAlphaIntoEverythingBelow) {
    Object* canvas = MakeCanvas();
    Object* panel = MakeRect(canvas, "Panel", {0, 0}, {400, 400});
    // The group also fades the image on its own object, so the frame comes out at 0.5.
    panel->AddComponent<FadeGroup>()->alpha = 0.5f;
    Image* frame = panel->AddComponent<Image>();
    Object* inner = MakeRect(panel, "Inner", {0, 0}, {100, 100});
    inner->AddComponent<FadeGroup>()->alpha = 0.5f;
    Image* icon = inner->AddComponent<Image>();
    icon->color = {1, 0.5f, 1, 0.8f};
    Object* label = MakeRect(inner, "Label", {0, 0}, {100, 100});
    label->AddComponent<Text>()->text = "x2";
    Image* outside = MakeImage(canvas, "Outside", {0, 0}, {10, 10});
    (void)frame;
    (void)outside;

    std::vector<UiItem> items = Collect();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_FLOAT_EQ(items[0].color.a, 0.5f);
    // The icon's own 0.8 times both groups: 0.8 * 0.5 * 0.5 = 0.2. The label starts at 1 and ends
    // at 0.25.
    EXPECT_FLOAT_EQ(items[1].color.a, 0.2f);
    EXPECT_FLOAT_EQ(items[1].color.g, 0.5f) << "only alpha is faded";
    EXPECT_EQ(items[2].kind, UiKind::Text);
    EXPECT_FLOAT_EQ(items[2].color.a, 0.25f);
    EXPECT_FLOAT_EQ(items[3].color.a, 1);

    // A group at alpha 0 drops its whole subtree from the list.
    inner->GetComponent<FadeGroup>()->alpha = 0;
    items = Collect();
    // What remains is the panel's frame and the image outside the panel.
    EXPECT_EQ(items.size(), 2u);
}

TEST_F(DrawListTest, ButtonTintFollowsItsState) {
    Object* canvas = MakeCanvas();
    int clicks = 0;
    Button* button = MakeButton(canvas, "Buy", {0, 0}, {200, 200}, &clicks);
    button->GetObject().GetComponent<Image>()->color = {0.5f, 1, 1, 1};
    // Collects anew on each call, so it reads the tint of the moment; the button's image is the
    // sole item.
    const auto tintR = [&] { return Collect().at(0).color.r; };
    EXPECT_FLOAT_EQ(tintR(), 0.5f);
    // The centre of the 720 × 1280 screen, where the button sits. The press is only queued here
    // and takes effect in the Step that follows.
    Down({360, 640});
    Step();
    EXPECT_FLOAT_EQ(tintR(), 0.5f * button->pressedTint.r);
    Up({360, 640});
    Step();
    button->interactable = false;
    // No Step is needed: the list reads the flag directly. The image's alpha is 1, so the result
    // is the tint's alpha itself.
    EXPECT_FLOAT_EQ(Collect().at(0).color.a, button->disabledTint.a);
}

TEST_F(DrawListTest, ScrollViewClipsItsContentOnly) {
    Object* canvas = MakeCanvas();
    Object* view = MakeRect(canvas, "Scroll", {0, 100}, {400, 300});
    view->AddComponent<Image>();
    auto* scroll = view->AddComponent<ScrollView>();
    Object* viewport = MakeRect(view, "Viewport", {0, 0}, {380, 280});
    scroll->viewport = viewport->GetComponent<RectTransform>();
    Object* content = MakeRect(viewport, "Content", {0, 0}, {380, 900});
    scroll->content = content->GetComponent<RectTransform>();
    MakeImage(content, "Row", {0, 0}, {100, 100});
    MakeImage(canvas, "After", {0, 0}, {10, 10});

    const std::vector<UiItem> items = Collect();
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].kind, UiKind::Quad);  // the scroll view's own background
    // The clip takes the viewport's rectangle, 380 × 280 centred at 640 + 100 = 740, not the 400 ×
    // 300 of the view or the 900 height of the content. Viewport and content have no image and add
    // no quads.
    EXPECT_EQ(items[1].kind, UiKind::ClipBegin);
    EXPECT_FLOAT_EQ(items[1].center.y, 740);
    EXPECT_FLOAT_EQ(items[1].size.x, 380);
    EXPECT_FLOAT_EQ(items[1].size.y, 280);
    EXPECT_EQ(items[2].kind, UiKind::Quad);
    // The clip closes before the canvas's next child, so "After" is drawn unclipped.
    EXPECT_EQ(items[3].kind, UiKind::ClipEnd);
    EXPECT_EQ(items[4].kind, UiKind::Quad);
}

TEST_F(DrawListTest, QuadsAndTextsCarryTheirPlacementAndLook) {
    Object* canvas = MakeCanvas();
    Image* bar = MakeImage(canvas, "Bar", {0, -300}, {500, 40});
    bar->fillMethod = FillMethod::Horizontal;
    bar->fillAmount = 0.3f;
    bar->sprite.texture = TextureId{7};
    bar->sprite.uvRect = {0, 0, 0.5f, 0.25f};
    Object* gold = MakeRect(canvas, "Gold", {100, 500}, {200, 60});
    gold->SetLocalScale({1.5f, 1.5f, 1});
    Text* text = gold->AddComponent<Text>();
    text->text = "1.23k";
    text->fontSize = 40;
    text->hAlign = HAlign::Left;
    text->bold = false;

    std::vector<UiItem> items = Collect();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].fill, FillMode::Horizontal);
    EXPECT_FLOAT_EQ(items[0].fillAmount, 0.3f);
    EXPECT_EQ(items[0].image, TextureId{7});
    EXPECT_FLOAT_EQ(items[0].center.y, 340);
    EXPECT_EQ(items[1].kind, UiKind::Text);
    EXPECT_EQ(items[1].text, "1.23k");
    EXPECT_EQ(items[1].text.data(), text->text.data()) << "a view, not a copy";
    // The object's scale of 1.5 goes into both numbers: 40 * 1.5 = 60 for the font and 200 * 1.5 =
    // 300 for the width.
    EXPECT_FLOAT_EQ(items[1].fontSize, 60) << "scaled with its object";
    EXPECT_FLOAT_EQ(items[1].size.x, 300);
    EXPECT_EQ(items[1].hAlign, HAlign::Left);
    EXPECT_EQ(items[1].style, FontStyle::Regular);

    // Filling from the right is the same picture turned half a turn with its texture turned back.
    bar->fillOrigin = FillOrigin::Right;
    items = Collect();
    EXPECT_FLOAT_EQ(items[0].rotationDegrees, 180);
    // The two corners of the texture rectangle trade places, {0, 0} with {0.5, 0.25}, which
    // reverses both axes and cancels the half turn for the picture while the fill still starts on
    // the right.
    EXPECT_EQ(items[0].uvRect, Vec4(0.5f, 0.25f, 0, 0));
}

}  // namespace
}  // namespace engine::testing_ui
