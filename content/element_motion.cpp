// What makes the track elements move and burst: the nail board's "Open" and "Close" clips, the
// boss's fall on "die", the checkpoint marker's "Play", the power pop-up's clip (whose end hides
// it), balloon pops and hit sparks as particle bursts, and debris pieces as free bodies. Added on
// top of the element and effect templates once they exist.

#include "content/pool_templates.hpp"
#include "engine/anim/animation.hpp"
#include "engine/anim/animator.hpp"
#include "engine/particles/particle_system.hpp"
#include "engine/physics/rigidbody.hpp"

#include <memory>

namespace trailshot::content {

namespace {

using engine::AnimationClip;

constexpr float kSpikesDown = -0.35f;  // the spikes sink this far into the plate when closed
constexpr float kSpikesMove = 0.15f;

// The spikes hurt only while they stand up: the clips move their trigger with them, out of reach
// below the road while closed. Moving it (rather than switching it off and on) keeps the physics
// world from rebuilding the collider twice a cycle.
constexpr float kHurtAway = -6.0f;
void SetSpikesHurt(engine::Object& spikes, float up) {
    if (engine::Object* hurt = spikes.FindChild("Hurt")) hurt->SetLocalPosition({0, up >= 0.5f ? 0.0f : kHurtAway, 0});
}

void AddNailBoardClips(Kit& kit, NailBoard& board) {
    engine::Object* spikes = board.anim.Get();
    if (!spikes) return;
    // The board's own trigger gives way to one on the spikes, so a closed board can be crossed.
    if (auto* plate = board.GetObject().GetComponent<engine::BoxCollider>()) plate->SetEnabled(false);
    kit.Trigger(kit.Child(spikes, "Hurt", {0, kHurtAway, 0}), "Barrier", {3, 0.6f, 2}, {0, 0.3f, 0});
    spikes->SetLocalPosition({0, kSpikesDown, 0});

    auto open = std::make_shared<AnimationClip>();
    open->name = "Open";
    open->length = kSpikesMove;
    open->LocalPosition().Key(0, engine::Vec3(0, kSpikesDown, 0)).Key(kSpikesMove, engine::Vec3(0));
    open->Float("", "hurt", &SetSpikesHurt).Key(0, 1.0f).Stepped();
    auto close = std::make_shared<AnimationClip>();
    close->name = "Close";
    close->length = kSpikesMove;
    close->LocalPosition().Key(0, engine::Vec3(0)).Key(kSpikesMove, engine::Vec3(0, kSpikesDown, 0));
    close->Float("", "hurt", &SetSpikesHurt).Key(0, 0.0f).Stepped();

    auto* player = spikes->AddComponent<engine::Animation>();
    player->playOnEnable = false;
    player->AddClip("Close", close);
    player->AddClip("Open", open);
}

void AddBossFall(Boss& boss) {
    engine::Object* model = boss.anim.Get();
    if (!model) return;
    auto idle = std::make_shared<AnimationClip>();
    idle->name = "Idle";
    idle->length = 1.2f;
    idle->loop = true;
    idle->LocalScale().Key(0, engine::Vec3(1)).Key(0.6f, engine::Vec3(1.03f, 0.97f, 1.03f)).Key(1.2f, engine::Vec3(1));
    auto fall = std::make_shared<AnimationClip>();
    fall->name = "Die";
    fall->length = 0.8f;
    fall->LocalEuler().Key(0, engine::Vec3(0)).Key(0.8f, engine::Vec3(-90, 0, 0));
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState("Idle", idle);
    controller->AddState("Die", fall);
    controller->SetDefaultState("Idle");
    controller->AddAnyStateTransition("die", "Die");
    // The model is only drawn (the boss's trigger is on the boss): far off, its breathing sleeps.
    model->AddComponent<engine::Animator>(controller)->onlyShown = true;
}

void AddMarkerPlay(PistolEff& marker) {
    engine::Object* target = marker.anim.Get();
    if (!target || target->GetComponent<engine::Animator>()) return;
    auto rest = std::make_shared<AnimationClip>();
    rest->name = "Idle";
    auto play = std::make_shared<AnimationClip>();
    play->name = "Play";
    play->length = 0.5f;
    if (marker.eff) {
        const std::string path = marker.eff->Name();
        play->LocalScale(path).Key(0, engine::Vec3(1)).Key(0.25f, engine::Vec3(1.6f)).Key(0.5f, engine::Vec3(1));
    }
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState("Idle", rest);
    controller->AddState("Play", play);
    controller->SetDefaultState("Idle");
    controller->SetNext("Play", "Idle");
    target->AddComponent<engine::Animator>(controller);
}

void AddPopupClip(EffAddPower& popup) {
    engine::Object& o = popup.GetObject();
    auto rise = std::make_shared<AnimationClip>();
    rise->name = "Pop";
    rise->length = 0.9f;
    rise->LocalScale().Key(0, engine::Vec3(0.6f)).Key(0.15f, engine::Vec3(1.15f)).Key(0.3f, engine::Vec3(1));
    rise->LocalPosition().Key(0, o.LocalPosition()).Key(0.9f, o.LocalPosition() + engine::Vec3(0, 60, 0));
    rise->AddEvent(0.9f, engine::Action::OnObject<&EffAddPower::End>());
    auto* player = o.AddComponent<engine::Animation>("Pop", rise);
    player->playOnEnable = false;  // Init restarts it
    popup.anim = &o;
}

engine::ParticleEmitterSettings Burst(engine::Color colour, int count, float speed, float size) {
    engine::ParticleEmitterSettings s;
    s.maxParticles = count;
    s.burstCount = count;
    s.duration = 0.6f;
    s.lifetime = {0.35f, 0.6f};
    s.startSpeed = {speed * 0.5f, speed};
    s.startSize = {size * 0.6f, size};
    s.startColour = colour;
    s.shape = engine::EmissionShape::Sphere;
    s.radius = 0.2f;
    s.gravityModifier = 0.5f;
    s.sizeAtDeath = 0.2f;
    s.colourOverLife = engine::ColourGradient::Between({1, 1, 1, 1}, {1, 1, 1, 0});
    return s;
}

void AddBurst(engine::Object* o, const engine::ParticleEmitterSettings& s) {
    if (!o || o->GetComponent<engine::ParticleSystem>()) return;
    o->AddComponent<engine::ParticleSystem>(s)->playOnEnable = false;
}

void AddEffectBurst(EffectPar* effect, engine::Color colour, int count) {
    if (!effect) return;
    for (auto& p : effect->particles) AddBurst(p.Get(), Burst(colour, count, 4, 0.25f));
}

// An effect's flash pops up and dies away each time the effect is shown.
void AddFlashClip(EffectPar* effect) {
    engine::Object* flash = effect ? effect->GetObject().FindChild("Flash") : nullptr;
    if (!flash || flash->GetComponent<engine::Animation>()) return;
    auto clip = std::make_shared<AnimationClip>();
    clip->length = 0.35f;
    clip->LocalScale().Key(0, engine::Vec3(0.3f)).Key(0.06f, engine::Vec3(1.1f)).Key(0.14f, engine::Vec3(0.9f)).Key(0.35f, engine::Vec3(0));
    flash->SetLocalScale(engine::Vec3(0));  // hidden until the clip runs
    flash->AddComponent<engine::Animation>("Flash", clip);
}

void LoosenDebris(BarrierBreak* debris) {
    if (!debris) return;
    for (auto& piece : debris->piece) {
        if (!piece || piece->GetComponent<engine::Rigidbody>()) continue;
        auto* body = piece->AddComponent<engine::Rigidbody>();
        body->mass = 0.2f;
        body->angularDrag = 0.5f;  // no collider: pieces fall through everything and hide after 1.5 s
    }
}

// A fire burning on a castle part: flames rising from a small disc, going from yellow to orange
// to a fading smoke. `size` 1 for the small fire, more for the large one.
void AddFlames(engine::Object* fire, float size) {
    if (!fire || fire->FindChild("Flames")) return;
    engine::Object* flames = fire->GetWorld().CreateObject("Flames", fire);
    flames->SetLocalEulerAngles({-90, 0, 0});  // the cone's +z points up
    engine::ParticleEmitterSettings s;
    s.maxParticles = 48;
    s.looping = true;
    s.duration = 1;
    s.emissionRate = 26 * size;
    s.lifetime = {0.55f, 0.9f};
    s.startSpeed = {1.6f * size, 2.6f * size};
    s.startSize = {0.7f * size, 1.1f * size};
    s.startRotation = {0, 360};
    s.startColour = {1, 0.6f, 0.15f, 1};
    s.shape = engine::EmissionShape::Cone;
    s.radius = 0.35f * size;
    s.coneAngle = 12;
    s.sizeAtDeath = 0.35f;
    s.colourOverLife.Add(0, {1, 1, 0.55f, 1});
    s.colourOverLife.Add(0.45f, {1, 0.45f, 0.1f, 0.9f});
    s.colourOverLife.Add(1, {0.25f, 0.22f, 0.2f, 0});
    flames->AddComponent<engine::ParticleSystem>(s);
}

// The castle's hits: explosions in fire colours, debris as grey stone chips falling back.
void AddCastleHitEffects(MngPool& pool) {
    const float blast[] = {0.7f, 1.0f, 1.4f};
    EffectPar* bombs[] = {pool.effBomb1Prefab.Get(), pool.effBomb2Prefab.Get(), pool.effBomb3Prefab.Get()};
    EffectPar* breaks[] = {pool.effBreak1Prefab.Get(), pool.effBreak2Prefab.Get(), pool.effBreak3Prefab.Get()};
    for (int i = 0; i < 3; ++i) {
        if (bombs[i])
            for (auto& p : bombs[i]->particles) AddBurst(p.Get(), Burst({1, 0.6f, 0.15f, 1}, 28, 7 * blast[i], 0.9f * blast[i]));
        if (breaks[i]) {
            engine::ParticleEmitterSettings chips = Burst({0.6f, 0.56f, 0.5f, 1}, 14 + 6 * i, 6, 0.35f * blast[i]);
            chips.gravityModifier = 1.6f;
            chips.lifetime = {0.6f, 1.0f};
            chips.colourOverLife = engine::ColourGradient::Constant({1, 1, 1, 1});
            for (auto& p : breaks[i]->particles) AddBurst(p.Get(), chips);
        }
    }
    AddFlames(pool.fire1Prefab.Get(), 1);
    AddFlames(pool.fire2Prefab.Get(), 1.5f);
}

// Shot bullets fly on a body of their own (they set its velocity every frame): without one their
// trigger, like the targets', is static and the two would never meet.
void GiveShotsABody(BulletShoot* shot) {
    if (!shot || !shot->rb || shot->rb->GetComponent<engine::Rigidbody>()) return;
    auto* body = shot->rb->AddComponent<engine::Rigidbody>();
    body->useGravity = false;
    body->mass = 0.05f;
}

}  // namespace

void AddElementMotion(Kit& kit, MngPool& pool) {
    GiveShotsABody(pool.bulletShootPrefab.Get());
    if (NailBoard* board = pool.nailBoardPrefab.Get()) AddNailBoardClips(kit, *board);
    if (Boss* boss = pool.bossPrefab.Get()) AddBossFall(*boss);
    if (EffAddPower* popup = pool.addPowerPrefab.Get()) AddPopupClip(*popup);
    for (auto& piece : pool.mapPrefab) {
        if (!piece) continue;
        std::vector<PistolEff*> markers;
        piece->GetComponentsInChildren<PistolEff>(markers, true);
        for (PistolEff* m : markers) {
            AddMarkerPlay(*m);
            AddBurst(m->eff.Get(), Burst({1, 0.85f, 0.2f, 1}, 24, 5, 0.3f));
        }
    }
    if (Balloons* cluster = pool.balloonsPrefab.Get()) {
        const engine::Color colours[] = {{0.95f, 0.25f, 0.3f, 1}, {0.3f, 0.6f, 1, 1}, {1, 0.8f, 0.2f, 1},
                                         {0.4f, 0.85f, 0.4f, 1}, {0.8f, 0.4f, 0.9f, 1}};
        std::size_t i = 0;
        for (auto& pop : cluster->eff) AddBurst(pop.Get(), Burst(colours[i++ % 5], 28, 4.5f, 0.35f));
    }
    AddEffectBurst(pool.effBulletHitPrefab.Get(), {1, 0.9f, 0.5f, 1}, 10);
    AddEffectBurst(pool.effBreakBulletPrefab.Get(), {1, 0.75f, 0.3f, 1}, 14);
    for (EffectPar* e : {pool.effReloadBulletPrefab.Get(), pool.effShootPrefab.Get(), pool.effBulletHitPrefab.Get(),
                         pool.effBreakBulletPrefab.Get(), pool.effBomb1Prefab.Get(), pool.effBomb2Prefab.Get(),
                         pool.effBomb3Prefab.Get(), pool.effBreak1Prefab.Get(), pool.effBreak2Prefab.Get(),
                         pool.effBreak3Prefab.Get()})
        AddFlashClip(e);
    LoosenDebris(pool.glassBreakPrefab.Get());
    LoosenDebris(pool.squareBreakPrefab.Get());
    LoosenDebris(pool.targetBreakPrefab.Get());
    AddCastleHitEffects(pool);
}

}  // namespace trailshot::content
