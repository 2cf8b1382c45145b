#include "content/screens/shop_icons.hpp"

#include "content/models/models.hpp"
#include "engine/util/log.hpp"

#include <glm/gtc/quaternion.hpp>

#include <utility>

namespace trailshot::content {

namespace {

// Grey pictures keep the model's shading in a cool grey, with a hint of its colours left so a
// skin not yet owned still shows which finish it is.
constexpr engine::GreyLook kGrey{0.12f, 0.68f, {0.95f, 0.97f, 1.0f}, 0.12f};

}  // namespace

std::vector<ShopIcon> ShopIcons(const DataShop& catalogue) {
    std::vector<ShopIcon> icons;
    icons.reserve(catalogue.guns.size() + catalogue.skins.size());
    for (std::size_t i = 0; i < catalogue.guns.size(); ++i) {
        const WeaponData& gun = catalogue.guns[i];
        icons.push_back({gun.icon, gun.iconGray, models::FinishGunSkinMesh(static_cast<int>(i), 0)});
    }
    for (const SkinData& skin : catalogue.skins)
        icons.push_back({skin.icon, skin.iconGray, models::FinishGunSkinMesh(skin.index, skin.indexOfGun + 1)});
    return icons;
}

engine::IconView ShopIconView() {
    engine::IconView view;
    // Turned a little so the near side and the top show, and tipped barrel-up so a long gun
    // fills more of a square slot.
    view.rotation = glm::angleAxis(glm::radians(16.0f), glm::vec3(0, 0, 1)) *
                    glm::angleAxis(glm::radians(12.0f), glm::vec3(1, 0, 0)) *
                    glm::angleAxis(glm::radians(-24.0f), glm::vec3(0, 1, 0));
    view.size = 384;  // sharp in the 400-unit popup too
    view.light.direction = {-0.45f, -0.7f, 0.55f};
    view.light.ambient = {0.62f, 0.64f, 0.7f};
    return view;
}

int BakeShopIcons(const DataShop& catalogue, engine::MeshLibrary& library, const IconDrawer& draw) {
    const engine::IconView view = ShopIconView();
    int made = 0;
    for (const ShopIcon& icon : ShopIcons(catalogue)) {
        const engine::MeshId mesh = library.FindMesh(icon.mesh);
        engine::Bitmap picture;
        if (!mesh.Valid() || !draw(mesh, view, picture)) {
            engine::Log::Error("shop: no picture for \"{}\": model \"{}\" {}", icon.sprite, icon.mesh,
                               mesh.Valid() ? "drew nothing" : "is missing");
            continue;
        }
        engine::Bitmap grey = picture;
        engine::MakeGrey(grey, kGrey);
        library.AddTexture(icon.sprite, std::move(picture), engine::TextureWrap::Clamp);
        library.AddTexture(icon.grey, std::move(grey), engine::TextureWrap::Clamp);
        ++made;
    }
    return made;
}

}  // namespace trailshot::content
