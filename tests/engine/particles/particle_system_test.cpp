// Particle emitters stepped by the world: bursts, rates, lifetimes, stop, colour and size over
// life, shapes, simulation space, seeds and capacity.

#include "engine/particles/particle_simulation.hpp"
#include "engine/particles/particle_system.hpp"
#include "engine/core/world.hpp"
#include "engine/util/log.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

// Each test gets its own world and its own clock, so time passes only through Step and the results
// do not depend on how fast the machine runs. The clock is declared before the world because the
// world is built with its address and is destroyed first.
struct Particles : ::testing::Test {
    VirtualClock clock;
    World world{&clock};

    // The simulation is in place before a test body adds its first emitter.
    void SetUp() override { world.AddSystem<ParticleSimulation>(); }
    // One frame is a sixtieth of a second. A burst is born in the first frame with age 0, so after
    // n frames its particles are (n - 1)/60 s old; the frame counts in the tests build on this.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            clock.Advance(1.0 / 60);
            world.Frame();
        }
    }
    // The emitter plays as soon as it is added, unless its settings are refused. The name matters
    // where a test looks for it in the log.
    ParticleSystem* Emitter(const ParticleEmitterSettings& s, const char* name = "Effect") {
        return world.CreateObject(name)->AddComponent<ParticleSystem>(s);
    }
    // A one-shot burst with varied lifetimes and speeds. Keep n at 200 or below, since the
    // capacity would cut off a larger burst.
    static ParticleEmitterSettings Burst(int n) {
        ParticleEmitterSettings s;
        s.maxParticles = 200;
        s.burstCount = n;
        s.lifetime = {0.5f, 1};
        s.startSpeed = {1, 3};
        return s;
    }
};

TEST_F(Particles, ABurstSpawnsItsCountAndAllDieWithinTheLongestLifetime) {
    ParticleSystem* effect = Emitter(Burst(40));  // plays on enable
    EXPECT_TRUE(effect->IsPlaying());
    Step();
    EXPECT_EQ(effect->ParticleCount(), 40u);
    for (const SimParticle& p : effect->Particles()) {
        EXPECT_GE(p.lifetime, 0.5f);
        EXPECT_LE(p.lifetime, 1.0f);
    }
    Step(59);  // one second in
    EXPECT_LE(effect->ParticleCount(), 40u);
    // This brings the age to 61/60 s, just past the longest lifetime of 1 s, so even the
    // longest-lived particle is gone.
    Step(2);
    EXPECT_EQ(effect->ParticleCount(), 0u);
    EXPECT_FALSE(effect->IsAlive());
    EXPECT_FALSE(effect->IsPlaying()) << "a one-shot effect is over by itself";
}

TEST_F(Particles, AnEffectThatIsOverPlaysAgainLikeNew) {
    ParticleSystem* effect = Emitter(Burst(40));
    ParticleSystem* twin = Emitter(Burst(40), "Twin");
    // Adding the twin has already started it. Switching it off ends that play, and with
    // playOnEnable cleared, switching it on again leaves it idle, so its first burst comes from
    // the Play below.
    twin->playOnEnable = false;
    twin->SetEnabled(false);
    twin->SetEnabled(true);  // rests from the start
    Step(90);
    ASSERT_FALSE(effect->IsAlive());
    Step(30);  // resting a while changes nothing
    // Both are seeded right before Play, so they draw the same random numbers from the same point.
    // Anything left over from the first run of the effect would show up as a difference from the
    // twin.
    effect->Seed(3);
    twin->Seed(3);
    effect->Play();
    twin->Play();
    EXPECT_TRUE(effect->IsPlaying());
    // Ten frames stay well below the shortest lifetime of 0.5 s, so all 40 particles can be
    // compared by index.
    Step(10);
    ASSERT_EQ(effect->ParticleCount(), 40u);
    ASSERT_EQ(twin->ParticleCount(), 40u);
    for (std::size_t i = 0; i < 40; ++i) {
        EXPECT_EQ(effect->Particles()[i].position, twin->Particles()[i].position);
        EXPECT_EQ(effect->Particles()[i].age, twin->Particles()[i].age);
    }
}

TEST_F(Particles, PlayedDuringAFrameTheStartBurstComesInThatFrame) {
    ParticleEmitterSettings s = Burst(5);
    ParticleSystem* effect = Emitter(s);
    // Stopped before any frame has run, so the burst due from being enabled never appears and the
    // five counted later come from Fire alone.
    effect->Stop();
    Step();
    effect->Invoke("Fire", 0, [effect] { effect->Play(); });
    Step();
    EXPECT_EQ(effect->ParticleCount(), 5u);
    // Age 0 shows that they were born in the frame that ran the callback, and were not aged by it.
    for (const SimParticle& p : effect->Particles()) EXPECT_EQ(p.age, 0);
}

TEST_F(Particles, RateEmitsOverTheCycleAndStartDelayWaits) {
    ParticleEmitterSettings s;
    s.emissionRate = 30;
    s.duration = 1;
    s.startDelay = 0.5f;
    // Ten seconds outlasts the test, so the live count equals the number emitted so far.
    s.lifetime = {10, 10};
    ParticleSystem* effect = Emitter(s);
    Step(30);
    EXPECT_EQ(effect->ParticleCount(), 0u);
    EXPECT_TRUE(effect->IsAlive()) << "waiting out its delay";
    Step(30);
    // One second in, half of it spent on the delay: 0.5 s at 30 per second gives 15.
    EXPECT_EQ(effect->ParticleCount(), 15u);
    Step(60);
    // The cycle ended at 1.5 s, so the count stays at 30 x 1 s although two seconds have passed.
    EXPECT_EQ(effect->ParticleCount(), 30u);
    EXPECT_FALSE(effect->IsEmitting());
    EXPECT_TRUE(effect->IsPlaying()) << "its particles still live";
}

TEST_F(Particles, StopEndsEmissionAndLetsTheParticlesDie) {
    ParticleEmitterSettings s;
    s.looping = true;
    s.emissionRate = 60;
    s.burstCount = 3;
    s.lifetime = {0.5f, 0.5f};
    ParticleSystem* effect = Emitter(s);
    Step(60);
    ASSERT_GT(effect->ParticleCount(), 20u);
    effect->Stop();
    // Stop ends IsPlaying at once, even with particles left, whereas an effect whose cycle runs
    // out keeps playing until its last particle dies.
    EXPECT_FALSE(effect->IsPlaying());
    EXPECT_TRUE(effect->IsAlive());
    std::size_t last = effect->ParticleCount();
    // 31 frames are about 0.517 s, just over the lifetime, so even a particle born in the last
    // frame before Stop has died.
    for (int i = 0; i < 31; ++i) {
        Step();
        EXPECT_LE(effect->ParticleCount(), last) << "nothing new after Stop";
        last = effect->ParticleCount();
    }
    EXPECT_EQ(last, 0u);
    EXPECT_FALSE(effect->IsAlive());

    effect->Play();
    Step(10);
    effect->Clear();
    EXPECT_EQ(effect->ParticleCount(), 0u);
    EXPECT_TRUE(effect->IsPlaying()) << "Clear keeps it emitting";
}

TEST_F(Particles, ColourAndSizeOverLifeAtMidLife) {
    ParticleEmitterSettings s = Burst(4);
    s.lifetime = {1, 1};
    s.startSize = {2, 2};
    s.sizeAtBirth = 1;
    s.sizeAtDeath = 0;
    s.startColour = {1, 1, 1, 0.5f};
    s.colourOverLife = ColourGradient::Between({1, 0, 0, 1}, {0, 0, 1, 1});
    s.colourOverLife.Add(0.25f, {0, 1, 0, 1});  // red, green at a quarter, then blue
    ParticleSystem* effect = Emitter(s);
    Step();
    ASSERT_EQ(effect->ParticleCount(), 4u);
    EXPECT_FLOAT_EQ(effect->Particles()[0].colour.r, 1);
    EXPECT_FLOAT_EQ(effect->Particles()[0].size, 2);
    // The gradient's keys are now red at 0, green at 0.25 and blue at 1. Age 0.5 lies (0.5 - 0.25)
    // / 0.75 = 1/3 of the way from green to blue. Alpha keeps the start colour's 0.5, as the
    // gradient's is 1 throughout, and size is 2 x 0.5 = 1.
    Step(30);  // half a second old
    for (const SimParticle& p : effect->Particles()) {
        EXPECT_NEAR(p.colour.r, 0, 1e-4);
        EXPECT_NEAR(p.colour.g, 2.0f / 3, 1e-4);  // a third of the way from green to blue
        EXPECT_NEAR(p.colour.b, 1.0f / 3, 1e-4);
        EXPECT_NEAR(p.colour.a, 0.5f, 1e-5);
        EXPECT_NEAR(p.size, 1, 1e-4);
    }
}

TEST_F(Particles, TheSameSeedGivesTheSamePositionsAndAnotherSeedOthers) {
    ParticleEmitterSettings s = Burst(30);
    s.shape = EmissionShape::Sphere;
    s.radius = 2;
    s.seed = 77;
    ParticleSystem* a = Emitter(s, "A");
    ParticleSystem* b = Emitter(s, "B");
    s.seed = 78;
    ParticleSystem* c = Emitter(s, "C");
    // Nothing has died yet at 19/60 s, so c also holds 30 particles and indexing it by a's count
    // stays in range.
    Step(20);
    ASSERT_EQ(a->ParticleCount(), b->ParticleCount());
    int differ = 0;
    for (std::size_t i = 0; i < a->ParticleCount(); ++i) {
        EXPECT_EQ(a->Particles()[i].position, b->Particles()[i].position);
        if (a->Particles()[i].position != c->Particles()[i].position) ++differ;
    }
    EXPECT_GT(differ, 0);
}

TEST_F(Particles, CapacityIsNeverExceeded) {
    ParticleEmitterSettings s;
    s.maxParticles = 10;
    s.looping = true;
    // Both sources overrun the ten places: the burst asks for 50, and the rate for about 16 a
    // frame.
    s.burstCount = 50;
    s.emissionRate = 1000;
    s.lifetime = {0.2f, 0.4f};
    ParticleSystem* effect = Emitter(s);
    EXPECT_EQ(effect->Capacity(), 10u);
    // 90 frames are 1.5 s, several lifetimes long, so places are freed and refilled many times.
    for (int i = 0; i < 90; ++i) {
        Step();
        EXPECT_LE(effect->ParticleCount(), 10u);
    }
    EXPECT_EQ(effect->Capacity(), 10u);
}

TEST_F(Particles, ShapesKeepTheirBounds) {
    struct Case {
        EmissionShape shape;
        const char* name;
    };
    for (const Case c : {Case{EmissionShape::Point, "point"}, Case{EmissionShape::Sphere, "sphere"},
                         Case{EmissionShape::Cone, "cone"}, Case{EmissionShape::Box, "box"}}) {
        SCOPED_TRACE(c.name);
        ParticleEmitterSettings s = Burst(100);
        s.shape = c.shape;
        s.radius = 0.5f;
        s.coneAngle = 20;
        s.boxSize = {2, 1, 0.5f};
        // With a speed of exactly 1 the velocity is also the direction, so its z is the cosine of
        // the angle to the cone's axis.
        s.startSpeed = {1, 1};
        ParticleSystem* effect = Emitter(s, c.name);
        Step();  // born this frame: still where they were emitted
        ASSERT_EQ(effect->ParticleCount(), 100u);
        for (const SimParticle& p : effect->Particles()) {
            EXPECT_NEAR(glm::length(p.velocity), 1, 1e-4);
            switch (c.shape) {
                case EmissionShape::Point: EXPECT_EQ(p.position, Vec3(0)); break;
                case EmissionShape::Sphere: EXPECT_LE(glm::length(p.position), 0.5f + 1e-5f); break;
                case EmissionShape::Cone:
                    EXPECT_LE(glm::length(p.position), 0.5f + 1e-5f);
                    EXPECT_NEAR(p.position.z, 0, 1e-6);
                    EXPECT_GE(p.velocity.z, std::cos(20 * kDegToRad) - 1e-4f) << "within the cone";
                    break;
                // boxSize holds full edge lengths, so the bounds are half of each: 1, 0.5 and
                // 0.25. Particles leave a box straight along +z.
                case EmissionShape::Box:
                    EXPECT_LE(std::abs(p.position.x), 1 + 1e-5f);
                    EXPECT_LE(std::abs(p.position.y), 0.5f + 1e-5f);
                    EXPECT_LE(std::abs(p.position.z), 0.25f + 1e-5f);
                    EXPECT_EQ(p.velocity, Vec3(0, 0, 1));
                    break;
            }
        }
        effect->GetObject().SetActive(false);
    }
}

TEST_F(Particles, WorldSpaceParticlesStayBehindLocalOnesFollowAndGravityPulls) {
    ParticleEmitterSettings s = Burst(1);
    s.startSpeed = {0, 0};
    s.lifetime = {5, 5};
    s.gravityModifier = 1;
    ParticleSystem* worldFx = Emitter(s, "World");
    s.space = SimulationSpace::Local;
    s.gravityModifier = 0;
    ParticleSystem* localFx = Emitter(s, "Local");
    worldFx->GetObject().SetPosition({3, 0, 0});  // before the first step: born at (3, 0, 0)
    localFx->GetObject().SetPosition({3, 0, 0});
    Step();
    worldFx->GetObject().SetPosition({10, 0, 0});
    localFx->GetObject().SetPosition({10, 0, 0});
    Step(60);
    const Vec3 w = worldFx->WorldPosition(worldFx->Particles()[0]);
    EXPECT_NEAR(w.x, 3, 1e-5);
    // Free fall gives -4.905 after one second. Simple stepping at 1/60 s may differ by 9.81/120,
    // about 0.08, which the tolerance of 0.1 allows for.
    EXPECT_NEAR(w.y, -0.5f * 9.81f, 0.1f) << "a second of free fall";
    EXPECT_NEAR(localFx->WorldPosition(localFx->Particles()[0]).x, 10, 1e-5);
}

TEST_F(Particles, LeavingLiveClearsAndShowingAgainPlaysAgain) {
    ParticleSystem* effect = Emitter(Burst(8));
    Step(5);
    effect->GetObject().SetActive(false);
    EXPECT_EQ(effect->ParticleCount(), 0u);
    EXPECT_FALSE(effect->IsPlaying());
    effect->GetObject().SetActive(true);
    Step();
    EXPECT_EQ(effect->ParticleCount(), 8u);
    // Hiding and showing must not register the emitter with the simulation twice.
    EXPECT_EQ(world.GetSystem<ParticleSimulation>()->Systems().size(), 1u);
}

TEST_F(Particles, UnusableSettingsAreRefusedWithTheReason) {
    struct Case {
        const char* expected;
        // A plain function pointer is enough because the lambdas capture nothing. Each one spoils
        // a single field of settings that are otherwise usable, so the logged reason can only be
        // that field.
        void (*spoil)(ParticleEmitterSettings&);
    };
    const Case cases[] = {
        {"maxParticles", [](ParticleEmitterSettings& s) { s.maxParticles = -1; }},
        {"looping", [](ParticleEmitterSettings& s) { s.looping = true, s.duration = 0; }},
        {"lifetime", [](ParticleEmitterSettings& s) { s.lifetime = {-1, 1}; }},
        {"emissionRate", [](ParticleEmitterSettings& s) { s.emissionRate = NAN; }},
    };
    for (const Case& c : cases) {
        ParticleEmitterSettings s = Burst(3);
        c.spoil(s);
        // The capture must exist before the emitter is made, because the refusal is logged while
        // the component is being added.
        Log::Capture log;
        ParticleSystem* effect = Emitter(s, "Sparks");
        EXPECT_TRUE(log.Contains(c.expected, LogLevel::Error)) << log.Text();
        EXPECT_TRUE(log.Contains("\"Sparks\"", LogLevel::Error)) << log.Text();
        EXPECT_FALSE(effect->IsPlaying());
        // A refused emitter stays on its object but idle, and stepping the world with it present
        // does no harm.
        Step();
        EXPECT_EQ(effect->ParticleCount(), 0u);
    }
}

}  // namespace
}  // namespace engine
