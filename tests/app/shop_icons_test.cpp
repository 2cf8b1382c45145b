// The shop's pictures of its guns and skins, drawn from the finish guns' models when the game
// loads: each is a real picture of its own model, with a grey variant, and the shop shows the
// colour one for what is owned and the grey one for what is not, in-process and in `shot`.

#include "app/game_host.hpp"
#include "app/game_icons.hpp"
#include "app/scene_view.hpp"
#include "content/screens/shop_icons.hpp"
#include "engine/render/png_writer.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/run/mng.hpp"
#include "game/run/mng_ui.hpp"
#include "game/screens/shop.hpp"

#include "tests/app/scene_view_fixture.hpp"
#include "tests/app/trailshot_command.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace trailshot {
namespace {

// What a picture looks like in a few numbers.
struct Look {
    double covered = 0;     // share of opaque pixels
    double saturation = 0;  // mean (max - min channel) over them, 0..1
    double r = 0, g = 0, b = 0;
};

Look LookOf(const engine::Bitmap& image, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1) {
    if (x1 < 0) x1 = image.width;
    if (y1 < 0) y1 = image.height;
    Look look;
    int opaque = 0, all = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++all) {
            const std::uint8_t* p = &image.rgba[static_cast<std::size_t>((y * image.width + x) * 4)];
            if (p[3] < 128) continue;
            ++opaque;
            look.saturation += (std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]})) / 255.0;
            look.r += p[0] / 255.0;
            look.g += p[1] / 255.0;
            look.b += p[2] / 255.0;
        }
    look.covered = all ? static_cast<double>(opaque) / all : 0;
    if (opaque) {
        look.saturation /= opaque;
        look.r /= opaque;
        look.g /= opaque;
        look.b /= opaque;
    }
    return look;
}

double ColourDistance(const Look& a, const Look& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

class ShopIcons : public testing::SceneViewTest {
protected:
    void SetUp() override {
        SceneViewTest::SetUp();
        if (IsSkipped()) return;
        RunOptions options;
        options.level = 3;
        options.dataDir = temp_.Path() / "data";
        host_ = std::make_unique<GameHost>(options, /*headless=*/true, /*realFonts=*/true);
        std::string error;
        ASSERT_TRUE(host_->Start(error)) << error;
        std::optional<DataShop> catalogue = LoadDataShop(host_->Resources(), &error);
        ASSERT_TRUE(catalogue) << error;
        catalogue_ = std::move(*catalogue);
    }

    const engine::Bitmap& Picture(const std::string& name) const {
        const engine::MeshLibrary& library = host_->Meshes();
        const auto* entry = library.Texture(library.FindTexture(name));
        if (!entry) throw std::runtime_error("no picture named " + name);
        return entry->image;
    }

    // Opens the shop from the home screen as its button does, and runs a frame.
    Shop& OpenShop() {
        MngUI& ui = *Mng::ins->ui;
        ui.home->SetActive(false);
        ui.shop->SetActive(true);
        host_->Virtual()->Advance(1.0 / 60);
        host_->World().Frame();
        return *ui.shop->GetComponent<Shop>();
    }

    testsupport::TempDir temp_;
    std::unique_ptr<GameHost> host_;
    DataShop catalogue_;
};

TEST_F(ShopIcons, EveryGunAndSkinHasAPictureOfItsOwnModelAndAGreyOne) {
    ASSERT_EQ(DrawGameIcons(*view_, *host_), 24) << "eight guns and sixteen skins";
    const std::vector<content::ShopIcon> icons = content::ShopIcons(catalogue_);
    ASSERT_EQ(icons.size(), 24u);
    std::vector<Look> looks;
    for (const content::ShopIcon& icon : icons) {
        SCOPED_TRACE(icon.sprite);
        const engine::Bitmap& colour = Picture(icon.sprite);
        const engine::Bitmap& grey = Picture(icon.grey);
        EXPECT_LE(std::max(colour.width, colour.height), 384 + 32) << "small enough for a shop slot";
        EXPECT_GT(colour.width, colour.height) << "side on, barrel to the right";
        const Look look = LookOf(colour);
        EXPECT_GT(look.covered, 0.2) << "not blank: the gun fills its picture";
        const Look greyLook = LookOf(grey);
        EXPECT_EQ(grey.width, colour.width);
        EXPECT_NEAR(greyLook.covered, look.covered, 1e-9) << "the same outline";
        EXPECT_LT(greyLook.saturation, 0.1) << "grey, with only a hint of its colours";
        looks.push_back(look);
    }
    // Every gun and every look of a gun is a picture of its own.
    for (std::size_t a = 0; a < looks.size(); ++a)
        for (std::size_t b = a + 1; b < looks.size(); ++b) {
            const engine::Bitmap& pa = Picture(icons[a].sprite);
            const engine::Bitmap& pb = Picture(icons[b].sprite);
            const bool sameSize = std::abs(pa.width - pb.width) < 3 && std::abs(pa.height - pb.height) < 3;
            EXPECT_TRUE(!sameSize || ColourDistance(looks[a], looks[b]) > 0.03)
                << icons[a].sprite << " and " << icons[b].sprite << " look alike";
        }
    // A gun's skins are its own outline in other colours (with a longer muzzle).
    for (std::size_t g = 0; g < catalogue_.guns.size(); ++g) {
        const engine::Bitmap& own = Picture(catalogue_.guns[g].icon);
        for (const SkinData& skin : catalogue_.skins) {
            if (skin.index != static_cast<int>(g)) continue;
            const engine::Bitmap& worn = Picture(skin.icon);
            EXPECT_NEAR(worn.height, own.height, own.height * 0.15) << skin.icon;
            EXPECT_GT(ColourDistance(LookOf(worn), LookOf(own)), 0.05) << skin.icon;
        }
    }
}

TEST_F(ShopIcons, TheShopShowsOwnedItemsInColourAndTheOthersInGrey) {
    DrawGameIcons(*view_, *host_);
    host_->Settings().SetInt("Gold", 0);
    host_->Settings().SetInt("UnlockSkin0", 1);  // gun 0's first skin, worn
    host_->Settings().SetInt("UseSkin0", 0);
    Shop& shop = OpenShop();
    ASSERT_EQ(shop.armorys.size(), 8u);
    const engine::MeshLibrary& library = host_->Meshes();
    auto shows = [&](const ShopElement& e, const std::string& name) {
        return e.icon->sprite.texture == library.FindTexture(name) && e.icon->sprite.texture.Valid();
    };
    EXPECT_TRUE(shows(*shop.armorys[0], "Shop/Gun0")) << "owned";
    EXPECT_TRUE(shows(*shop.armorys[1], "Shop/Gun1Gray")) << "for sale";
    EXPECT_TRUE(shows(*shop.armorys[2], "Shop/Gun2Gray")) << "locked";
    EXPECT_TRUE(shows(*shop.skins[0], "Shop/Gun0Skin1")) << "owned skin";
    EXPECT_TRUE(shows(*shop.skins[1], "Shop/Gun0Skin2Gray"));
    // The picture keeps its shape in the 163.07 box.
    const engine::Bitmap& gun0 = Picture("Shop/Gun0");
    const engine::Vec2 fitted = shop.armorys[0]->icon->GetObject().GetComponent<engine::RectTransform>()->sizeDelta;
    EXPECT_FLOAT_EQ(fitted.x, 163.07f);
    EXPECT_NEAR(fitted.y, 163.07f * static_cast<float>(gun0.height) / static_cast<float>(gun0.width), 0.01f);

    // Drawn: the orange blaster shows in colour in its card, the locked rifle in greys.
    engine::Bitmap frame;
    ASSERT_TRUE(view_->DrawOffscreen(host_->World(), 720, 1280, frame));
    auto drawn = [&](const ShopElement& e) {
        const engine::UiRect r = e.icon->GetObject().GetComponent<engine::RectTransform>()->CanvasRect();
        const int x0 = static_cast<int>(r.center.x - r.size.x * 0.4f), x1 = static_cast<int>(r.center.x + r.size.x * 0.4f);
        const int y0 = 1280 - static_cast<int>(r.center.y + r.size.y * 0.4f), y1 = 1280 - static_cast<int>(r.center.y - r.size.y * 0.4f);
        return LookOf(frame, std::max(x0, 0), std::max(y0, 0), std::min(x1, 720), std::min(y1, 1280));
    };
    const Look owned = drawn(*shop.armorys[0]);
    const Look locked = drawn(*shop.armorys[2]);
    EXPECT_GT(owned.saturation, locked.saturation + 0.1) << "the owned gun is in colour, the locked one grey";
    EXPECT_GT(owned.r, owned.b + 0.1) << "the blaster's orange";

    // Buying turns the picture to colour.
    shop.armorys[1]->Unlock();
    EXPECT_TRUE(shows(*shop.armorys[1], "Shop/Gun1"));
}

TEST(ShopIconsShot, AShotOfTheShopShowsTheGunsPictures) {
    testsupport::TempDir temp;
    const auto script = temp.Path() / "shop.json";
    const auto out = temp.Path() / "shop.png";
    std::ofstream(script) << R"([{"t": 0.5, "type": "press", "button": "Home/Frame/Shop"}])";
    const std::string args = "shot --level 3 --set LvCurrent=3 --at 1 --input " + script.string() + " --out " + out.string() +
                             " --data-dir " + (temp.Path() / "data").string();
    const int code = trailshot::testing::Trailshot(args, {.gl = true, .prefix = ""}).exitCode;
    if (code == 1 && !std::filesystem::exists(out)) GTEST_SKIP() << "no OpenGL context here";
    ASSERT_EQ(code, 0);
    std::ifstream file(out, std::ios::binary);
    const std::vector<std::uint8_t> png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    engine::Bitmap image;
    std::string error;
    ASSERT_TRUE(engine::DecodePng(png, image.width, image.height, image.rgba, error)) << error;
    // The first card's picture (the owned blaster, orange) sits in the left column's top card.
    const Look blaster = LookOf(image, 60, 440, 300, 610);
    EXPECT_GT(blaster.saturation, 0.25) << "a coloured picture, not a plain box";
    EXPECT_GT(blaster.r, blaster.b + 0.15);
}

}  // namespace
}  // namespace trailshot
