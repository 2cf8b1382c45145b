#pragma once
// The runner: runs along the track by itself, steered sideways by dragging; carries the head
// bullet and the chain behind it, and the power number over its head.
//
// Every frame (Update): steering towards the drag target inside the road or a bulkhead's passing
// side, forward motion along the running axis, roll and progress bar, then the heading. Turns ride
// a pivot that a tween rotates; orange slopes throw it into the air until it touches "Ground".
// Its trigger contacts drive most rules of the run (player_triggers.cpp).
//
// Axes: running along world z when dirTurn.x < 0, along world x when > 0, turning when 0; the
// lateral axis is the other one. xGround is the road centre on the lateral axis.

#include "engine/core/component.hpp"
#include "engine/core/euler_memo.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "game/run/ui_play.hpp"

#include <cstddef>
#include <optional>
#include <vector>

namespace engine {
struct Contact;
}

namespace trailshot {

class BulletEle;
class BulletItem;
class Bulkhead;
class FedGun;
class GunBarrier1;
class MagazineGun;
class PowerPort;
class WorldText;

class Player : public engine::ComponentOf<Player> {
public:
    engine::Ref<engine::Object> cameraUI;  // the UI camera: the frame the pointer's world x is read in
    engine::Ref<BulletEle> bulletBegin;    // the head bullet the runner carries
    engine::Ref<WorldText> powerText;      // the power number above the runner
    engine::Ref<engine::Object> rb;        // the runner's body (a Rigidbody on it)
    float speed = 5;                       // forward speed, units per second
    bool isTurn = false;                   // steering locked (turning, feeding a gun)
    float xOffset = 0;                     // pointer world x when steering was anchored
    std::vector<engine::Ref<BulletEle>> bullets;  // the chain, nearest first
    TurnDirection dirTurn{-1, 1};
    float xGround = 0;                     // road centre on the lateral axis
    float xLast = 0;                       // lateral coordinate when steering was anchored
    float dirMove = 1;                     // 1 running, 0 stopped, -1 pushed back
    float witdhRoad = 3.2f;                // half width of the usable road
    int countTurn = 0;                     // turns entered so far
    engine::Ref<engine::Object> barrier;   // the gun or magazine last fed, its own object (for revive)
    bool isFly = false;                    // airborne after an orange slope
    float speedTmp = 5;                    // forward speed to restore on landing

    // Chain entries from this index on are normally hidden.
    static constexpr std::size_t kVisibleChain = 11;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(const engine::Contact& contact) override;
    void OnTriggerExit(const engine::Contact& contact) override;
    void OnCollisionEnter(const engine::Contact& contact) override;
    void OnCollisionExit(const engine::Contact& contact) override;

    // A finger went down: anchors steering at the pointer and the runner's lateral coordinate.
    void TapDown();
    // The finger let go (also the finish line).
    void TapUp();

    // Appends `count` bullets to the chain from the pool; a hidden head bullet comes back first.
    // The 12th and later chain bullets are created hidden.
    void AddBullet(int count);
    // Removes `count` bullets from the tail; with an empty chain the run is lost instead.
    void RemoveBullet(int count);
    // The power rule of a gate, also called by a gate's own proximity test.
    void TrigerPortPower(PowerPort* gate);

    // Feeding a roadside gun from the front of the chain, started by the gun contact
    // (player_feeding.cpp); a magazine locks its revolver's magazines first.
    void RemoveBulletByPistol(GunBarrier1* gun);
    void RemoveBulletByAnaconda(MagazineGun* magazine);
    // A roadside gun has fired and the camera is narrow again: steering is free, the chain
    // follows again (entries from 11 on hidden) and the runner runs on 0.4 s later.
    void EndShoot();
    // Restores forward motion; scheduled 0.4 s after a roadside gun has fired.
    void WaitEndShoot();

    // The pointer's world x: the UI camera's x plus the pointer's offset from the screen centre,
    // scaled so that the whole screen width spans 2 * witdhRoad / scaleWitdh world units (a drag
    // across the screen moves the runner across the road).
    float PointerWorldX() const;
    // The runner's yaw for its travel direction (0 along +z, 180 along -z, dirTurn.y * 90 along x).
    float Heading() const;
    // +1 when the runner's right hand points to growing lateral coordinates, else -1.
    int RightSign() const;
    // The runner's coordinates on the lateral and running axes.
    float Lateral() const;
    float Running() const;
    bool IsTap() const { return isTap; }
    Bulkhead* CurrentBulkhead() const;
    float CompletedMetters() const { return metters; }
    float BeginMetter() const { return beginMetter; }

    // Shows chain entries [from, to) behind their predecessors, facing the runner's way.
    void RevealChain(std::size_t from, std::size_t to);

private:
    struct Limits {
        float low, high;
    };
    Limits RoadLimits() const;
    // The lateral limits of the current bulkhead's passing side.
    Limits BulkheadLimits(const Bulkhead& b) const;
    float LateralOf(const engine::Vec3& p) const;
    float RunningOf(const engine::Vec3& p) const;
    void SetLateral(engine::Vec3& p, float lateral) const;
    void SetRunning(engine::Vec3& p, float running) const;

    std::optional<engine::Vec3> Steer(float dt);  // the steered position, when not written yet
    void SteerByKeys(float dt);
    void MoveForward(float dt, std::optional<engine::Vec3> from);  // from the steered position
    void RollAndProgress(float dt);
    void ApplyHeading();

    void Turn(engine::Object& trigger, bool right);
    void EndTurn(engine::Object* pivot, int oldDirX);
    void Jump();
    void Land();
    void SetChainVelocity(const engine::Vec3& v);

    void PickUpBullet(engine::Object& item);
    void HitBarrier();
    void GunContact(engine::Object& trigger, bool pistol);
    void ReachFinish();
    void EnterSlope();
    void LeaveSlope();
    void Vibrate();

    void Feed(FedGun& gun);
    // A gun bullet leaves the runner (where the head bullet is) for slot `i` and is appended to
    // the gun's bullets; none when the gun has no slot `i`.
    BulletItem* SendToSlot(FedGun& gun, std::size_t i, float reloadBack, bool reload);
    // Decides the feeding when the last bullet is due, (i - 1) x 0.1 s after contact.
    engine::Routine WaitFeed(int i, engine::Ref<FedGun> gun);
    void FeedingSucceeded(FedGun& gun);
    void RanDry(FedGun& gun, std::size_t i);

    void StopMove();
    void ChangeDirMove();
    void ActiveEleSlope();
    void WaitEatGun() {}
    void WaitEatMagazine() {}
    void WaitEatPower() {}
    // True when the debounce `name` is pending; otherwise starts it for 0.1 s.
    bool Debounced(const char* name);

    bool isTap = false;
    float metters = 0;
    float beginMetter = 0;
    engine::Ref<Bulkhead> bulkhead;
    float scaleWitdh = 2.5f;
    float tmpX = 0;
    // The arrow keys and A/D drag a finger of their own (screen pixels) while the mouse is up.
    bool keyTap = false;
    float keyPointer = 0;
    // The runner's local angles, read and written twice a frame (roll, then heading).
    engine::EulerMemo angles;
};

// Keeps the main camera kBack behind, kUp above and kSide right of the road centre, with no
// smoothing; frozen while the run is not live and riding the turn pivot while turning.
class FollowCamera : public engine::ComponentOf<FollowCamera> {
public:
    static constexpr float kBack = 12;
    static constexpr float kUp = 8;
    static constexpr float kSide = 1.8f;
    static constexpr float kPitch = 15;  // degrees down

    engine::Ref<engine::Object> target;  // the runner

    void LateUpdate() override;
};

}  // namespace trailshot
