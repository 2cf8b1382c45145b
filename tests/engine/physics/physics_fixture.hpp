/*
 * Lets a test build a small physics scene in a few calls, step it by exact sixtieths of a second
 * and read back what happened. Place makes an object with a layer and a log, Box and Ball give it
 * a collider, and Body makes it a rigid body; without Body the collider is static. Frames then
 * advances the clock and the world, and contact callbacks fill each object's log for the test to
 * query. Time comes from the virtual clock, so the speed of the machine does not matter.
 */
#pragma once
// A headless world on a virtual clock with physics, and helpers to place colliders and bodies.

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/contact.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/shape_colliders.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace engine::testing {

// Records every contact callback its object receives, and can run code on one.
class ContactLog : public ComponentOf<ContactLog> {
public:
    struct Entry {
        // Holds the callback's name without the "On", such as "TriggerEnter". Queries compare it
        // exactly, so a misspelt name just counts 0.
        std::string what;
        std::string other;  // the other object's name
        std::string tag;
        int layer = 0;
        Vec3 normal{0};
    };
    std::vector<Entry> entries;
    // Both hooks are optional and are tested before the call, as calling an empty std::function
    // throws. They run after the entry is stored, so a hook already finds its own contact in the
    // log.
    std::function<void(const Contact&)> onTriggerEnter;
    std::function<void(const Contact&)> onCollisionEnter;

    void OnTriggerEnter(const Contact& c) override {
        Add("TriggerEnter", c);
        if (onTriggerEnter) onTriggerEnter(c);
    }
    void OnTriggerExit(const Contact& c) override { Add("TriggerExit", c); }
    void OnCollisionEnter(const Contact& c) override {
        Add("CollisionEnter", c);
        if (onCollisionEnter) onCollisionEnter(c);
    }
    void OnCollisionExit(const Contact& c) override { Add("CollisionExit", c); }

    int Count(std::string_view what) const {
        int n = 0;
        for (const Entry& e : entries) n += e.what == what;
        return n;
    }
    // Searches from the newest entry back and gives null if there is none. The pointer goes into
    // the vector, so a contact logged later can invalidate it.
    const Entry* Last(std::string_view what) const {
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            if (it->what == what) return &*it;
        return nullptr;
    }

private:
    void Add(const char* what, const Contact& c) {
        entries.push_back({what, c.object->Name(), std::string(c.tag), c.layer, c.normal});
    }
};

// Builds a small scene; every object gets a ContactLog.
struct PhysicsScene {
    // The order of these three matters: the world takes the clock's address, and the physics
    // system is added to the finished world.
    VirtualClock clock;
    World world{&clock};
    PhysicsSystem& physics = world.AddSystem<PhysicsSystem>(world);

    PhysicsScene() {
        // Place looks layers up by name, so a test that uses another layer must define it before
        // placing objects on it.
        world.DefineLayer(8, "Ground");
        world.DefineLayer(9, "Player");
        world.DefineLayer(10, "Item");
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock.Advance(1.0 / 60);
            world.Frame();
        }
    }

    Object* Place(const std::string& name, const Vec3& position, const char* layer = "Default") {
        Object* o = world.CreateObject(name);
        o->SetPosition(position);
        o->SetLayer(world.LayerFromName(layer));
        o->AddComponent<ContactLog>();
        return o;
    }
    Object* Box(const std::string& name, const Vec3& position, const Vec3& size, bool trigger = false,
                const char* layer = "Default") {
        Object* o = Place(name, position, layer);
        auto* box = o->AddComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return o;
    }
    Object* Ball(const std::string& name, const Vec3& position, float radius, bool trigger = false,
                 const char* layer = "Default") {
        Object* o = Place(name, position, layer);
        auto* sphere = o->AddComponent<SphereCollider>();
        sphere->radius = radius;
        sphere->isTrigger = trigger;
        return o;
    }
    // Adds a new Rigidbody on every call, so call it once per object and keep the pointer.
    static Rigidbody* Body(Object* o, bool kinematic = false, bool gravity = true) {
        auto* rb = o->AddComponent<Rigidbody>();
        rb->isKinematic = kinematic;
        rb->useGravity = gravity;
        return rb;
    }
    // The object must have a ContactLog. Place adds one; objects made straight from the world need
    // it added by hand.
    static ContactLog& Log(Object* o) { return *o->GetComponent<ContactLog>(); }
};

}  // namespace engine::testing
