// The shop on the authored gameplay scene with the shipped catalogue: what a fresh install shows,
// buying a gun and skins through the real buttons, and the catalogue's refusals of bad entries.
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/text.hpp"
#include "game/base/saved_progress.hpp"
#include "game/base/text_overflow.hpp"
#include "game/finish/finish_bullets.hpp"
#include "game/screens/data_shop.hpp"
#include "game/screens/shop.hpp"
#include "game/screens/unlock_skin.hpp"
#include "tests/game/run/service_run_fixture.hpp"

#include <gtest/gtest.h>

namespace trailshot::testing {
namespace {

// Opens the shop inside a built level, acts on it by screen clicks or direct calls, and compares
// three things: the live widgets, the progress saved in the store, and the sounds played. OpenShop
// must run before the accessors, which look the shop up afresh on each call. A parameterised
// fixture reuses these helpers to check the layout at several window shapes. The last test needs
// no scene and hands JSON text straight to the catalogue parser.
class ShopTest : public ServiceRunFixture {
protected:
    void SetUp() override {
        ServiceRunFixture::SetUp();
        resources.AddRoot(TRAILSHOT_ASSETS_DIR);  // the shipped catalogue
    }
    // Builds a level and opens the shop from the home screen.
    void OpenShop(int gold = 0) {
        // Gold is written before the level is built, so the shop comes up with this amount already
        // in the store.
        store->SetInt("Gold", gold);
        Build(Level());
        Ui().home->SetActive(false);
        Ui().shop->SetActive(true);
        Step();
    }
    Shop& TheShop() { return *Ui().shop->GetComponent<Shop>(); }
    EleGun& Gun(int i) { return *TheShop().armorys.at(static_cast<std::size_t>(i)); }
    // k is the position in the whole skin list, not a look number: skins 0 and 1 belong to gun 0,
    // skin 4 to gun 2.
    EleSkin& Skin(int k) { return *TheShop().skins.at(static_cast<std::size_t>(k)); }
    // Presses a button where the player sees it.
    void Press(const engine::Object& button) {
        // A failed assert leaves only this helper: the click is skipped, but the calling test runs
        // on.
        ASSERT_TRUE(button.ActiveInHierarchy()) << button.Name() << " is not shown";
        // The click goes to a canvas position, not to the button object, so the button must be in
        // view and uncovered.
        Click(button.GetComponent<engine::RectTransform>()->CanvasRect().center);
    }
    // Reads only the object's own flag, so it can be true under a hidden parent; Press asks for
    // the whole chain to be active.
    static bool Shown(const engine::Object& o) { return o.ActiveSelf(); }
    static std::string LockPanelText(const ShopElement& e) { return e.lockText->text; }
    // The object that is switched on and off sits two levels above the text, so regrouping the
    // panel in the scene breaks this climb.
    static bool LockPanelShown(const ShopElement& e) { return e.lockText->GetObject().Parent()->Parent()->ActiveSelf(); }
};

TEST_F(ShopTest, AFreshInstallOwnsGunZeroSellsGunOneAndLocksGunTwoForCastleOne) {
    OpenShop();
    Shop& shop = TheShop();
    // These asserts stop the test before Gun(7) or Skin(4) could index a list that is too short.
    ASSERT_EQ(shop.catalogueError, "");
    ASSERT_EQ(shop.armorys.size(), 8u);
    ASSERT_EQ(shop.skins.size(), 16u);
    EXPECT_EQ(shop.countWeaponText->text, "1/8");
    EXPECT_FLOAT_EQ(shop.fillCountWeapon->fillAmount, 0.125f);

    EXPECT_TRUE(Shown(*Gun(0).btnSkin)) << "gun 0 is owned and leads to its skins";
    EXPECT_FALSE(Shown(Gun(0).btnBuy->GetObject()));
    EXPECT_EQ(Gun(0).icon->sprite.name, "Shop/Gun0");

    EXPECT_FALSE(Gun(1).IsLocked()) << "gun 1 is for sale from the start";
    EXPECT_TRUE(Shown(Gun(1).goldText->GetObject()));
    EXPECT_EQ(Gun(1).goldText->text, "300");
    EXPECT_EQ(Gun(1).icon->sprite.name, "Shop/Gun1Gray");

    EXPECT_TRUE(Gun(2).IsLocked());
    EXPECT_TRUE(LockPanelShown(Gun(2)));
    // Gun n waits for castle n - 1: gun 2 for castle 1, gun 7 for castle 6.
    EXPECT_EQ(LockPanelText(Gun(2)), "Destroy\nCastle 1");
    EXPECT_EQ(LockPanelText(Gun(7)), "Destroy\nCastle 6");
    EXPECT_FALSE(LockPanelShown(Gun(1)));
    EXPECT_FALSE(LockPanelShown(Skin(0))) << "skins of guns 0 and 1 are never locked";
    EXPECT_TRUE(LockPanelShown(Skin(4))) << "a skin of gun 2 waits for castle 1";

    // The grid: two columns at -180 and +180, rows 490.2 apart from -226.
    auto at = [](const EleGun& e) { return e.GetObject().GetComponent<engine::RectTransform>()->AnchoredPosition(); };
    EXPECT_EQ(at(Gun(0)), engine::Vec2(-180, -226));
    // Gun 3 is in column 3 % 2 = 1 and row 3 / 2 = 1, so x is 180 and y is -226 - 490.2 = -716.2.
    EXPECT_EQ(at(Gun(3)), engine::Vec2(180, -226 - 490.2f));
    // Eight guns in two columns make four rows: 4 * 490.2 + 226 = 2186.8.
    EXPECT_NEAR(shop.contentArmory->Size().y, 4 * 490.2f + 226, 0.01f);
}

TEST_F(ShopTest, BuyingAGunWithGoldCountsItAndALockedOrUnaffordableOneDoesNothing) {
    // 350 covers gun 1's price of 300 and leaves 50.
    OpenShop(350);
    Gun(2).Buy();  // locked (and below the fold)
    Press(Gun(1).btnBuy->GetObject());
    SavedProgress progress(*store);
    EXPECT_EQ(progress.Get(saved::kUnlock, 1), 1);
    EXPECT_EQ(progress.Get(saved::kUnlock, 2), 0);
    EXPECT_EQ(progress.Get(saved::kGold), 50);
    EXPECT_EQ(TheShop().goldText->text, "50");
    EXPECT_TRUE(Shown(*Gun(1).btnSkin));
    EXPECT_EQ(TheShop().countWeaponText->text, "2/8");
    // The count text changes at once, but the bar needs time to reach 2 / 8 = 0.25.
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(TheShop().fillCountWeapon->fillAmount, 0.25f) << "the bar tweens to two guns";
    // The refused Buy() and the pressed button together make two clicks; OpenShop adds none
    // because it switches the screens without a press.
    EXPECT_EQ(CountSound(sound::kButton), 2);
}

TEST_F(ShopTest, TheFirstSkinOfAGunIsWornAtOnceAndTheSecondOffersEquip) {
    OpenShop(5000);
    Press(*TheShop().GetObject().Find("CustomDesign"));
    EXPECT_EQ(TheShop().titleText->text, "SKIN SHOP");
    SavedProgress progress(*store);
    // Skin 0 is gun 0's first skin, skin 1 its second (both gold in the shipped catalogue).
    ASSERT_EQ(TheShop().dataShop.skins[1].index, 0);
    Press(Skin(0).btnBuy->GetObject());
    // The saved value is the look's number within the gun, so 0 means the first skin is worn.
    EXPECT_EQ(progress.Get(saved::kUseSkin, 0), 0);
    EXPECT_TRUE(Shown(*Skin(0).select));
    EXPECT_TRUE(Ui().unlockSkin->ActiveSelf()) << "the skin-unlocked popup";
    EXPECT_EQ(Ui().unlockSkin->GetComponent<UnlockSkin>()->nameText->text, "BLASTER");
    // The popup lies over the shop and must be closed before the next skin can be pressed.
    Press(*Ui().unlockSkin->Find("Claim"));
    EXPECT_FALSE(Ui().unlockSkin->ActiveSelf());
    if (ListGunFinish* rack = Logic().listGunFinish.Get()) {
        GunFinish* gun = rack->Gun(0);
        ASSERT_NE(gun, nullptr);
        // The rack's list is one ahead of the saved number: saved skin 0 is entry 1 here.
        EXPECT_TRUE(gun->skins[1]->ActiveSelf()) << "the rack gun wears look 1";
    }

    Press(Skin(1).btnBuy->GetObject());
    EXPECT_EQ(progress.Get(saved::kUseSkin, 0), 0) << "the second skin is not worn by itself";
    Press(*Ui().unlockSkin->Find("Claim"));
    ASSERT_TRUE(Shown(*Skin(1).btnEquip));
    Press(*Skin(1).btnEquip);
    EXPECT_EQ(progress.Get(saved::kUseSkin, 0), 1);
    EXPECT_TRUE(Shown(*Skin(1).select));
    EXPECT_FALSE(Shown(*Skin(0).select));
    EXPECT_TRUE(Shown(*Skin(0).btnEquip));

    Press(*TheShop().GetObject().Find("Armory"));
    EXPECT_EQ(TheShop().titleText->text, "GUN SHOP");
    EXPECT_TRUE(Shown(TheShop().contentArmory->GetObject()));
    EXPECT_FALSE(Shown(TheShop().contentSkin->GetObject()));
    Press(*TheShop().GetObject().Find("Exit"));
    EXPECT_FALSE(Ui().shop->ActiveSelf());
    EXPECT_TRUE(Ui().home->ActiveSelf());
}

// A window shape, and how tall the scroll view is in the shop frame's own units.
struct WindowShape {
    int width, height;
    float viewHeight;  // taller windows show more cards
};
class ShopWindowTest : public ShopTest, public ::testing::WithParamInterface<WindowShape> {};

TEST_P(ShopWindowTest, TheCardsScrollDownToTheBottomMarkAndKeepToItAfterAResize) {
    // The shape is set before the shop opens, so its first layout is already made for this window.
    world.GetInput().SetScreenSize(GetParam().width, GetParam().height);
    OpenShop();
    auto* view = TheShop().scroll->GetObject().GetComponent<engine::RectTransform>();
    auto bottomOf = [](const engine::RectTransform& r) {
        const engine::UiRect rect = r.CanvasRect();
        // Canvas y grows upwards, so the bottom edge is the centre minus half the height.
        return rect.center.y - rect.size.y * 0.5f;
    };
    EXPECT_NEAR(view->Size().y, GetParam().viewHeight, 0.5f);
    EXPECT_NEAR(bottomOf(*view), TheShop().bottom->CanvasRect().center.y, 0.5f);
    // Back to a phone's shape with the shop open: the cards still end at the mark.
    world.GetInput().SetScreenSize(720, 1280);
    // The new size reaches the layout only when a frame runs.
    Step();
    EXPECT_NEAR(view->Size().y, 880, 0.5f);
    EXPECT_NEAR(bottomOf(*view), TheShop().bottom->CanvasRect().center.y, 0.5f);
}

// 1080x2340 scaled to a width of 720 is 1560 tall, 280 more than 1280, and the view gains the same
// 280: 880 + 280 = 1160. The wide window stays at 880.
INSTANTIATE_TEST_SUITE_P(Shapes, ShopWindowTest,
                         ::testing::Values(WindowShape{720, 1280, 880}, WindowShape{1080, 2340, 1160},
                                           WindowShape{1280, 800, 880}));

TEST(DataShopCatalogue, BadEntriesAreRefusedWithTheEntryAndTheReason) {
    auto gun = [](const std::string& extra) {
        // The entry is valid as it stands. Extra fields are appended, so a repeated key such as
        // typePrice replaces the earlier value, and the error reports the later 3.
        std::string g = R"({"name": "G", "typePrice": 0, "price": 10, "star": 1, "isHot": false, "icon": "a", "iconGray": "b")";
        g.append(extra).append("}");
        return g;
    };
    auto catalogue = [&](const std::string& gunTwo, const std::string& skins = "[]") {
        std::string text = R"({"guns": [)";
        // Only guns[2] is swapped and the total stays at eight, so the count check passes and the
        // error must come from that entry.
        for (int i = 0; i < 8; ++i) text.append(i == 0 ? "" : ",").append(i == 2 ? gunTwo : gun(""));
        text.append(R"(], "skins": )").append(skins).append("}");
        return text;
    };
    // One error is reported per text: the gun with only a name lacks several fields, yet only
    // typePrice is named. In a skin, index is the gun and indexOfGun the look, and the pair must
    // be unique.
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"{", "shop.json: not valid JSON"},
        {R"({"guns": [], "skins": []})", "shop.json: guns: 0 entries, the game has 8 guns"},
        {catalogue(R"({"name": "G"})"), "shop.json: guns[2].typePrice: missing"},
        {catalogue(gun(R"(, "typePrice": 3)")),
         "shop.json: guns[2].typePrice: 3 is outside 0 to 2"},
        {catalogue(gun(R"(, "price": 1.5)")), "shop.json: guns[2].price: expected a whole number"},
        {catalogue(gun(""), R"([{"index": 9, "indexOfGun": 0, "typePrice": 0, "price": 1, "isHot": false, "icon": "a", "iconGray": "b"}])"),
         "shop.json: skins[0].index: 9 is outside 0 to 7"},
        {catalogue(gun(""), R"([{"index": 1, "indexOfGun": 0, "typePrice": 0, "price": 1, "isHot": false, "icon": "a", "iconGray": "b"},
                                {"index": 1, "indexOfGun": 0, "typePrice": 0, "price": 1, "isHot": false, "icon": "a", "iconGray": "b"}])"),
         "shop.json: skins[1].indexOfGun: gun 1 already has a skin 0"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseDataShop(c.text, "shop.json", &error).has_value()) << c.text;
        EXPECT_EQ(error, c.error);
    }
    std::string error;
    // The unaltered catalogue parses, even with no skins, which ties each refusal above to the
    // changed part.
    EXPECT_TRUE(ParseDataShop(catalogue(gun("")), "shop.json", &error).has_value()) << error;
}

}  // namespace
}  // namespace trailshot::testing
