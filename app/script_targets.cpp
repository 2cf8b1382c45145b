/*
 * Resolves the button paths that a script names, at two levels of strictness. KnowsButton asks
 * only whether a path can mean a button, and accepts a shop copy that does not exist yet by way of
 * its template. LocateButton needs the real object and returns the screen point to press, after
 * checking that a press there would reach that button. Both share the canvas search and ButtonOf,
 * and give the reason for a failure in why.
 */
#include "app/script_targets.hpp"

#include "engine/core/object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_layout.hpp"
#include "engine/ui/ui_system.hpp"

#include <fmt/format.h>

namespace trailshot {

namespace {

// Canvases are searched in the UI system's order, so when two hold the same path the earlier one
// wins.
engine::Object* FindBelowCanvas(engine::World& world, std::string_view path) {
    auto* ui = world.GetSystem<engine::UISystem>();
    if (!ui || path.empty()) return nullptr;
    for (engine::Canvas* canvas : ui->Canvases())
        if (engine::Object* o = canvas->GetObject().Find(path)) return o;
    return nullptr;
}

// Grids the shop fills from its catalogue when it first opens: before that, a copy's path
// ("Shop/Scroll/ContentArmory/EleGun3/BtnBuy") is known by the template it copies ("Shop/EleGun/BtnBuy").
struct LaterGrid {
    std::string_view content;   // the grid's path, with its slash
    std::string_view element;   // the copies' name before their number
    std::string_view original;  // the template's path
};
constexpr LaterGrid kLaterGrids[] = {
    {"Shop/Scroll/ContentArmory/", "EleGun", "Shop/EleGun"},
    {"Shop/Scroll/ContentSkin/", "EleSkin", "Shop/EleSkin"},
};

// For "Shop/Scroll/ContentArmory/EleGun3/BtnBuy", removing the grid and element names leaves
// "3/BtnBuy"; the first non-digit is at 1, so "/BtnBuy" is appended to "Shop/EleGun". The number
// itself is not checked against the catalogue.
engine::Object* FindOrTemplate(engine::World& world, std::string_view path) {
    if (engine::Object* o = FindBelowCanvas(world, path)) return o;
    for (const LaterGrid& grid : kLaterGrids) {
        if (!path.starts_with(grid.content)) continue;
        std::string_view rest = path.substr(grid.content.size());
        if (!rest.starts_with(grid.element)) continue;
        rest.remove_prefix(grid.element.size());
        const std::size_t digits = rest.find_first_not_of("0123456789");
        // Zero means no number follows the name; npos means nothing follows the number, so a path
        // to the copy itself is not mapped to the template.
        if (digits == 0 || digits == std::string_view::npos) continue;
        return FindBelowCanvas(world, std::string(grid.original) + std::string(rest.substr(digits)));
    }
    return nullptr;
}

// The button on `o`; null with the reason when there is no object or it is not a button.
engine::Button* ButtonOf(engine::Object* o, std::string& why) {
    if (!o) {
        why = "no such object below any canvas";
        return nullptr;
    }
    auto* button = o->GetComponent<engine::Button>();
    if (!button) why = "it is not a button";
    return button;
}

}  // namespace

bool KnowsButton(engine::World& world, std::string_view path, std::string& why) {
    return ButtonOf(FindOrTemplate(world, path), why) != nullptr;
}

// The template is no substitute here, as the press needs the object itself. The point is
// meaningful only on true: the last two checks can fail after it has been written.
bool LocateButton(engine::World& world, std::string_view path, glm::vec2& point, std::string& why) {
    engine::Object* o = FindBelowCanvas(world, path);
    auto* button = ButtonOf(o, why);
    if (!button) return false;
    if (!o->ActiveInHierarchy() || !button->IsEnabled()) {
        why = "it is hidden";
        return false;
    }
    if (!button->IsInteractable()) {
        why = "it is switched off";
        return false;
    }
    point = engine::Canvas::CanvasToScreen(world, engine::FrameOf(*o).Rect().center);
    const engine::Input& input = world.GetInput();
    if (point.x < 0 || point.y < 0 || point.x > static_cast<float>(input.ScreenWidth()) ||
        point.y > static_cast<float>(input.ScreenHeight())) {
        why = fmt::format("its centre ({:.0f}, {:.0f}) is off the screen", point.x, point.y);
        return false;
    }
    // No null check is needed, because FindBelowCanvas finds an object only when the UI system
    // exists.
    auto* ui = world.GetSystem<engine::UISystem>();
    const engine::UiHit hit = ui->HitTest(world, point);
    if (hit.button != button) {
        why = fmt::format("it is covered by \"{}\"", hit.target ? hit.target->Name() : std::string("nothing"));
        return false;
    }
    return true;
}

}  // namespace trailshot
