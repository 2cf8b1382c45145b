#include "app/script_targets.hpp"

#include "engine/core/object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_layout.hpp"
#include "engine/ui/ui_system.hpp"

#include <fmt/format.h>

namespace trailshot {

namespace {

engine::Object* FindBelowCanvas(engine::World& world, std::string_view path) {
    auto* ui = world.GetSystem<engine::UISystem>();
    if (!ui || path.empty()) return nullptr;
    for (engine::Canvas* canvas : ui->Canvases())
        if (engine::Object* o = canvas->GetObject().Find(path)) return o;
    return nullptr;
}

}  // namespace

bool KnowsButton(engine::World& world, std::string_view path, std::string& why) {
    engine::Object* o = FindBelowCanvas(world, path);
    if (!o) {
        why = "no such object below any canvas";
        return false;
    }
    if (!o->GetComponent<engine::Button>()) {
        why = "it is not a button";
        return false;
    }
    return true;
}

bool LocateButton(engine::World& world, std::string_view path, glm::vec2& point, std::string& why) {
    if (!KnowsButton(world, path, why)) return false;
    engine::Object* o = FindBelowCanvas(world, path);
    auto* button = o->GetComponent<engine::Button>();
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
    auto* ui = world.GetSystem<engine::UISystem>();
    const engine::UiHit hit = ui->HitTest(world, point);
    if (hit.button != button) {
        why = fmt::format("it is covered by \"{}\"", hit.target ? hit.target->Name() : std::string("nothing"));
        return false;
    }
    return true;
}

}  // namespace trailshot
