// The new-gun notice on the finish screen: a castle brought down shows the gun it made buyable,
// which flies into the finish screen's shop button a second later and lights the "new" badges
// there and on the next home screen. Also the icon fit the notice, the skin popup and the shop
// share.

#include "tests/game/screens/finish_fixture.hpp"

#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_layout.hpp"
#include "game/base/saved_progress.hpp"
#include "game/screens/home.hpp"
#include "game/screens/new_gun.hpp"
#include "game/screens/unlock_skin.hpp"

namespace trailshot::testing {
namespace {

struct FitCase {
    engine::Vec2 sprite;
    float box;
    engine::Vec2 size;
};

TEST(IconFit, ASpriteKeepsItsAspectInsideTheBox) {
    const FitCase cases[] = {
        {{512, 256}, NewGun::kIconBox, {256.72f, 128.36f}},   // wide: full width
        {{256, 512}, NewGun::kIconBox, {128.36f, 256.72f}},   // tall: full height
        {{300, 300}, NewGun::kIconBox, {256.72f, 256.72f}},   // square
        {{200, 100}, UnlockSkin::kIconBox, {400, 200}},
        {{100, 200}, UnlockSkin::kIconBox, {200, 400}},
        {{0, 0}, UnlockSkin::kIconBox, {400, 400}},           // a sprite of unknown size fills the box
    };
    for (const FitCase& c : cases) {
        engine::Sprite sprite;
        sprite.size = c.sprite;
        const engine::Vec2 size = FitIcon(sprite, c.box);
        EXPECT_NEAR(size.x, c.size.x, 0.01f) << c.sprite.x << "x" << c.sprite.y << " in " << c.box;
        EXPECT_NEAR(size.y, c.size.y, 0.01f) << c.sprite.x << "x" << c.sprite.y << " in " << c.box;
    }
}

class NewGunTest : public FinishFixture, public ::testing::WithParamInterface<engine::Vec2> {
protected:
    void SetUp() override {
        FinishFixture::SetUp();
        resources.AddRoot(TRAILSHOT_ASSETS_DIR);  // the shipped catalogue
        world.GetInput().SetScreenSize(static_cast<int>(GetParam().x), static_cast<int>(GetParam().y));
    }
    NewGun& Notice() { return *Shoot().newGun->GetComponent<NewGun>(); }
    static engine::UiRect OnCanvas(const engine::Object& o) { return engine::FrameOf(o).Rect(); }
};

TEST_P(NewGunTest, AFallenCastleShowsTheNewGunThenFliesItIntoTheShopButton) {
    CastleOnItsLastLegs();
    RunToFinish(2, 0);
    SelectAndLoad();
    const engine::Vec3 castle = Logic().tower->GetObject().Position() + engine::Vec3(0, 6, 0);
    const engine::Vec3 tap = engine::Camera::Main(world)->WorldToScreenPoint(castle, GetParam());
    PointerAt({tap.x, tap.y});
    Step();
    Shoot().Shoot();
    ASSERT_TRUE(StepUntil([&] { return Logic().tower->hpVaule == 0; }, 5));

    // The notice shows gun 2 as the catalogue has it, whole on the screen.
    NewGun& notice = Notice();
    const WeaponData& gun = notice.guns.at(2);
    ASSERT_TRUE(notice.GetObject().ActiveInHierarchy());
    EXPECT_EQ(notice.nameText->text, gun.name);
    EXPECT_EQ(notice.icon->sprite.name, gun.icon);
    const engine::UiRect icon = OnCanvas(notice.icon->GetObject());
    EXPECT_NEAR(icon.size.x, NewGun::kIconBox * engine::FrameOf(*Shoot().newGun).toCanvas.Scale().x, 0.1f);
    int stars = 0;
    for (const auto& s : notice.star) stars += s->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(stars, gun.star);
    EXPECT_GT(gun.star, 0) << "the shipped catalogue gives gun 2 stars";
    const engine::UiRect card = OnCanvas(notice.GetObject());
    const engine::UiRect canvas = engine::CanvasFrame(world).Rect();
    for (const engine::Vec2& corner : card.corners) {
        EXPECT_GE(corner.x, canvas.corners[0].x);
        EXPECT_LE(corner.x, canvas.corners[2].x);
        EXPECT_GE(corner.y, canvas.corners[0].y);
        EXPECT_LE(corner.y, canvas.corners[2].y);
    }
    ASSERT_TRUE(Shoot().shop->ActiveInHierarchy()) << "the shop button the notice flies to";
    EXPECT_FALSE(Shoot().newShop->ActiveSelf()) << "the badge waits for the notice";

    // It stays a second, then flies and shrinks for a quarter second onto the button.
    StepSeconds(0.9);
    EXPECT_TRUE(notice.GetObject().ActiveSelf());
    EXPECT_NEAR(OnCanvas(notice.GetObject()).center.x, card.center.x, 0.01f) << "still in place";
    StepSeconds(0.2);
    ASSERT_TRUE(notice.GetObject().ActiveSelf()) << "still flying";
    const engine::Vec2 button = OnCanvas(*Shoot().shop).center;
    const engine::UiRect flying = OnCanvas(notice.GetObject());
    EXPECT_LT(flying.size.x, card.size.x);
    EXPECT_LT(glm::distance(flying.center, button), glm::distance(card.center, button));
    StepSeconds(0.2);
    const engine::UiRect landed = OnCanvas(notice.GetObject());
    EXPECT_NEAR(landed.center.x, button.x, 0.5f);
    EXPECT_NEAR(landed.center.y, button.y, 0.5f);
    EXPECT_NEAR(landed.size.x, card.size.x * 0.25f, 0.5f);
    EXPECT_FALSE(notice.GetObject().ActiveSelf()) << "hidden when it lands";
    EXPECT_TRUE(Shoot().newShop->ActiveInHierarchy()) << "the finish screen's shop button shows its badge";
    EXPECT_EQ(SavedProgress(*store).Get(saved::kNewShop), 1);

    // The next home screen shows its own badge.
    store->SetInt("LvCurrent", 3);
    world.LoadSceneNow(std::string(kGameplayScene));
    Step(2);
    Home* home = Ui().home->GetComponent<Home>();
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(home->newShop->ActiveInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(WindowShapes, NewGunTest, ::testing::Values(engine::Vec2(720, 1280), engine::Vec2(1280, 720)),
                         [](const auto& shape) { return shape.param.x < shape.param.y ? "Portrait" : "Landscape"; });

}  // namespace
}  // namespace trailshot::testing
