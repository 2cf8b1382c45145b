// The skin-unlocked popup on the authored scene: a bought skin shows its gun's name and its own
// icon fitted into the 400-unit box, over the shop, and its claim button closes it with a click.

#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_layout.hpp"
#include "game/base/sound_index.hpp"
#include "game/screens/shop.hpp"
#include "game/screens/unlock_skin.hpp"
#include "tests/game/run/service_run_fixture.hpp"

#include <gtest/gtest.h>

namespace trailshot::testing {
namespace {

class UnlockSkinTest : public ServiceRunFixture {
protected:
    void SetUp() override {
        ServiceRunFixture::SetUp();
        resources.AddRoot(TRAILSHOT_ASSETS_DIR);  // the shipped catalogue
        store->SetInt("Gold", 5000);
        Build(Level());
        Ui().home->SetActive(false);
        Ui().shop->SetActive(true);
        Step();
    }
    UnlockSkin& Popup() { return *Ui().unlockSkin->GetComponent<UnlockSkin>(); }
    Shop& TheShop() { return *Ui().shop->GetComponent<Shop>(); }
    void Press(const engine::Object& button) {
        ASSERT_TRUE(button.ActiveInHierarchy()) << button.Name() << " is not shown";
        Click(engine::FrameOf(button).Rect().center);
    }
};

TEST_F(UnlockSkinTest, ABoughtSkinShowsItsGunAndIconOverTheShopAndClaimClosesIt) {
    Press(*TheShop().GetObject().Find("CustomDesign"));
    const EleSkin& skin = *TheShop().skins.at(1);  // gun 0's second skin, top right
    const SkinData& data = TheShop().dataShop.skins.at(1);
    Press(skin.btnBuy->GetObject());
    ASSERT_TRUE(Ui().unlockSkin->ActiveInHierarchy());
    EXPECT_EQ(Popup().nameText->text, TheShop().dataShop.guns.at(static_cast<std::size_t>(data.index)).name);
    EXPECT_EQ(Popup().icon->sprite.name, data.icon) << "the owned look of the skin just bought";
    EXPECT_EQ(engine::FrameOf(Popup().icon->GetObject()).Rect().size, engine::Vec2(400, 400));

    // Claim is where the player sees it and takes the press before the shop beneath it.
    const int clicks = CountSound(sound::kButton);
    Press(*Ui().unlockSkin->Find("Claim"));
    EXPECT_FALSE(Ui().unlockSkin->ActiveSelf());
    EXPECT_EQ(CountSound(sound::kButton), clicks + 1);
    EXPECT_TRUE(Ui().shop->ActiveSelf()) << "back to the shop";
}

TEST_F(UnlockSkinTest, TheIconKeepsItsAspectInTheFourHundredBox) {
    struct Case {
        engine::Vec2 sprite, size;
    };
    for (const Case& c : {Case{{300, 150}, {400, 200}}, Case{{120, 480}, {100, 400}}, Case{{64, 64}, {400, 400}}}) {
        engine::Sprite sprite;
        sprite.name = "Shop/Gun1Skin1";
        sprite.size = c.sprite;
        Popup().Init("SHOTGUN", sprite);
        const engine::UiRect icon = engine::FrameOf(Popup().icon->GetObject()).Rect();
        EXPECT_NEAR(icon.size.x, c.size.x, 0.01f) << c.sprite.x << "x" << c.sprite.y;
        EXPECT_NEAR(icon.size.y, c.size.y, 0.01f) << c.sprite.x << "x" << c.sprite.y;
        EXPECT_EQ(Popup().nameText->text, "SHOTGUN");
        EXPECT_TRUE(Ui().unlockSkin->ActiveSelf());
    }
}

}  // namespace
}  // namespace trailshot::testing
