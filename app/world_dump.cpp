/*
 * Turns a world into a JSON tree. DumpWorld walks the root objects, DumpObject recurses through
 * their children, and ComponentKind supplies the class names that list the components and key
 * their fields. Nothing in the world is changed.
 */
#include "app/world_dump.hpp"

#include "app/component_fields.hpp"

#include "engine/util/float_text.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace trailshot {

std::string ComponentKind(const engine::Component& component) {
    const char* mangled = typeid(component).name();
    int status = 0;
    // The demangler allocates its result with malloc, so the pointer releases it with std::free.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    // If demangling fails, the raw type name is used, so the kind is still filled in.
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Cuts after the last "::", so "trailshot::PowerPort" gives "PowerPort"; a name without a
    // namespace stays whole.
    if (const auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

namespace {

nlohmann::json Vector(const engine::Vec3& v) { return nlohmann::json::array({v.x, v.y, v.z}); }

nlohmann::json DumpObject(const engine::World& world, const engine::Object& o) {
    nlohmann::json j = nlohmann::json::object();
    j["name"] = o.Name();
    j["path"] = ObjectPath(&o);
    j["tag"] = o.Tag();
    // A string when the layer has a name, otherwise its number, so readers must accept both.
    j["layer"] = world.LayerName(o.Layer()).empty() ? nlohmann::json(o.Layer()) : nlohmann::json(world.LayerName(o.Layer()));
    j["active"] = o.ActiveSelf();
    j["active_in_hierarchy"] = o.ActiveInHierarchy();
    j["position"] = Vector(o.Position());
    j["euler"] = Vector(o.EulerAngles());
    j["scale"] = Vector(o.LocalScale());
    nlohmann::json components = nlohmann::json::array();
    nlohmann::json fields = nlohmann::json::object();
    for (std::size_t i = 0; i < o.ComponentCount(); ++i) {
        const engine::Component& c = *o.ComponentAt(i);
        components.push_back(ComponentKind(c));
        nlohmann::json f = ComponentFields(c);
        // A null answer means the component has no fields to show; it is still listed in
        // "components".
        if (!f.is_null()) fields[ComponentKind(c)] = std::move(f);
    }
    j["components"] = std::move(components);
    // "fields" is left out when empty, while "components" and "children" are present even as empty
    // arrays.
    if (!fields.empty()) j["fields"] = std::move(fields);
    nlohmann::json children = nlohmann::json::array();
    for (std::size_t i = 0; i < o.ChildCount(); ++i) children.push_back(DumpObject(world, *o.Child(i)));
    j["children"] = std::move(children);
    return j;
}

}  // namespace

nlohmann::json DumpWorld(const engine::World& world) {
    nlohmann::json dump = nlohmann::json::object();
    dump["scene"] = world.ActiveSceneName();
    nlohmann::json roots = nlohmann::json::array();
    for (std::size_t i = 0; i < world.RootCount(); ++i) {
        const engine::Object& root = *world.Root(i);
        // A root already marked destroyed is left out of the dump.
        if (root.IsDestroyed()) continue;
        nlohmann::json r = DumpObject(world, root);
        // Set on roots only; objects further down carry no "persistent" key.
        r["persistent"] = world.IsPersistent(&root);
        roots.push_back(std::move(r));
    }
    dump["objects"] = std::move(roots);
    return dump;
}

}  // namespace trailshot
