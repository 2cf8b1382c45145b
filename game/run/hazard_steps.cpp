// The frame steps of hazards and track props: spinning and sliding saws, spinning nails, the nail
// board's open and close cycle, turntables, bulkhead registration, scrolling slopes and recolouring.

#include "engine/anim/animation.hpp"
#include "engine/core/world.hpp"
#include "engine/view/mesh_library.hpp"
#include "engine/view/view_components.hpp"
#include "game/run/hazards.hpp"
#include "game/run/look_ops.hpp"
#include "game/run/mng.hpp"
#include "game/run/mng_pool.hpp"
#include "game/run/slide.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace trailshot {

namespace {
constexpr float kRailDrop = 0.137f;  // the rail lies this far under the saw
const engine::Vec3 kRailAlongZ{90, 90, 0};
constexpr float kBoardClosedTime = 1;
constexpr float kBoardOpenTime = 1.5f;

// A missing object or player is tolerated, so a nail board without a model to animate still keeps
// its timer cycle going.
void PlayClip(engine::Object* o, const char* clip) {
    if (!o) return;
    if (auto* player = o->GetComponent<engine::Animation>()) player->Play(clip);
}
}  // namespace

// The rail marks the path, not the saw: it is centred on the sliding range and this code does not
// parent it to the saw, so it stays put while the saw moves over it. A fixed saw takes none from
// the pool.
void Saw::Start() {
    if (stateMove == 0) return;
    MngPool* pool = Mng::ins ? Mng::ins->pool.Get() : nullptr;
    engine::Object* rail = pool ? pool->GetLineSaw() : nullptr;
    if (!rail) return;
    line = rail;
    const engine::Vec3 p = GetObject().Position();
    if (stateMove == -1) {
        rail->SetPosition({center, p.y - kRailDrop, p.z});
    } else {
        rail->SetPosition({p.x, p.y - kRailDrop, center});
        rail->SetLocalEulerAngles(kRailAlongZ);
    }
}

void Saw::Update() {
    engine::Object& self = GetObject();
    const float dt = GetWorld().GetTime().DeltaTime();
    // Spins about its local y, levelled: the authored angles lose their pitch and roll once.
    const engine::Quat q = self.LocalRotation();
    if (engine::IsYawOnly(q)) {
        self.SetLocalRotation(engine::TurnYaw(q, spinStep.Of(speedRotate * dt)));
    } else {
        self.SetLocalEulerAngles({0, self.LocalEulerAngles().y + speedRotate * dt, 0});
    }
    SlideStep(self, stateMove, speed, center, dir, dt);
}

namespace {
// The nails of a track spin in step: each starts level under the same still parent and turns by
// the same step every frame. A nail's turn depends on its parent's rotation, its own local one and
// the step alone, so the first of them to turn in a frame works out the new local rotation and the
// next ones, asking with the same bits, take it.
struct NailTurn {
    bool known = false;
    bool parented = false;
    engine::Quat parentRotation{1, 0, 0, 0};
    engine::Quat local{1, 0, 0, 0};
    std::uint32_t stepBits = 0;
    engine::Quat turned{1, 0, 0, 0};  // the new local rotation, as the object keeps it (normalized)
};
thread_local NailTurn tLastNailTurn;
}  // namespace

void Nail::Update() {
    engine::Object& self = GetObject();
    const float step = speed * GetWorld().GetTime().DeltaTime();
    const engine::Object* parent = self.Parent();
    const engine::Quat parentRotation = parent ? parent->Rotation() : engine::Quat{1, 0, 0, 0};
    const engine::Quat local = self.LocalRotation();
    const auto stepBits = std::bit_cast<std::uint32_t>(step);
    NailTurn& last = tLastNailTurn;
    if (last.known && last.parented == (parent != nullptr) && last.stepBits == stepBits &&
        engine::SameBits(last.local, local) && engine::SameBits(last.parentRotation, parentRotation)) {
        self.SetKeptLocalRotation(last.turned);
        return;
    }
    // Spins about the world vertical, keeping its roll and losing any pitch.
    const engine::Quat q = self.Rotation();
    if (engine::IsYawOnly(q)) {
        self.SetRotation(engine::TurnYaw(q, spinStep.Of(step)));
        last = {true, parent != nullptr, parentRotation, local, stepBits, self.LocalRotation()};
    } else {
        const engine::Vec3 e = engine::EulerFromQuat(q);
        self.SetEulerAngles({0, e.y + step, e.z});
    }
}

void NailBoard::Start() { Invoke("Close", kBoardClosedTime, [this] { Close(); }); }

void NailBoard::Close() {
    PlayClip(anim.Get(), "Close");
    // Close and Open each schedule the other, which keeps the cycle alive: Close at 1 s, Open at 2
    // s, Close at 3.5 s, Open at 4.5 s, a period of 2.5 s.
    Invoke("Open", kBoardClosedTime, [this] { Open(); });
}

void NailBoard::Open() {
    PlayClip(anim.Get(), "Open");
    Invoke("Close", kBoardOpenTime, [this] { Close(); });
}

void Turntable::Update() {
    engine::Object& self = GetObject();
    const float step = speed * GetWorld().GetTime().DeltaTime();
    const engine::Quat q = self.LocalRotation();
    if (engine::IsYawOnly(q)) {  // a flat disc: turn the rotation itself
        self.SetLocalRotation(engine::TurnYaw(q, spinStep.Of(step)));
        return;
    }
    engine::Vec3 e = self.LocalEulerAngles();
    e.y += step;
    self.SetLocalEulerAngles(e);
}

void Bulkhead::Start() {
    MngPool* pool = Mng::ins ? Mng::ins->pool.Get() : nullptr;
    if (!pool) return;
    auto& list = pool->bulkheads;
    // The list must hold a wall once, so one that is already registered is not added again.
    bool listed = std::any_of(list.begin(), list.end(), [this](const engine::Ref<Bulkhead>& b) { return b.Get() == this; });
    if (!listed) list.emplace_back(this);
}

void SlopeOrange::Update() {
    // One texture height per second, read from real time so a paused game still scrolls.
    const float v = static_cast<float>(GetWorld().GetTime().RealtimeSinceStartup());
    for (auto& strip : renderer) {
        if (!strip) continue;
        // The offset is set from the clock, not accumulated, so all slopes scroll in step and one
        // that slept out of sight resumes at the right place.
        if (auto* r = strip->GetComponent<engine::MeshRenderer>()) r->material.uvOffset = {0, v};
    }
}

void ColorObject::Start() {
    for (auto& r : renderers)
        if (r) SetRendererColor(*r, color);
}

void TextureObject::Start() {
    if (!renderer) return;
    auto* r = renderer->GetComponent<engine::MeshRenderer>();
    const engine::MeshLibrary* library = GetWorld().GetService<engine::MeshLibrary>();
    // Without a renderer or a mesh library the material keeps the texture it has.
    if (r && library) r->material.texture = library->FindTexture(texture);
}

}  // namespace trailshot
