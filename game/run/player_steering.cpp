#include "engine/core/camera.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/contact.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/ui/image.hpp"
#include "engine/util/math.hpp"
#include "game/base/mng_sound.hpp"
#include "game/run/bullets.hpp"
#include "game/run/hazards.hpp"
#include "game/run/mng.hpp"
#include "game/run/mng_logic.hpp"
#include "game/run/mng_ui.hpp"
#include "game/run/player.hpp"

#include <cmath>
#include <optional>

// The runner's own motion: steering, forward motion, bulkhead sides, roll, progress, heading,
// turns on the pivot, jumps and landing, the stop after a hit, and the follow camera.

namespace trailshot {

namespace {

constexpr float kSteerRate = 15;       // lateral catch-up with a finger down, per second
constexpr float kBulkheadPull = 10;    // lateral pull into a bulkhead's side without a finger
constexpr float kBulkheadGap = 0.85f;  // the runner stops this far short of a bulkhead
constexpr float kRollRate = 105;       // degrees per second while airborne
constexpr float kRollBack = 5;         // roll's return to level, per second
constexpr float kTurnSeconds = 0.2f;
constexpr float kJumpSpeed = 3;        // forward speed in the air
constexpr float kJumpUp = 7;           // upward velocity off an orange slope
constexpr float kHoldSeconds = 0.25f;
constexpr float kKeyDragScreensPerSecond = 1.5f;  // a held key drags the finger this fast
constexpr std::size_t kChainCapacity = 256;  // chain bullets listed without growing the list

// +1 steering right, -1 left, 0 for neither or both.
int KeySteerDirection(const engine::Input& input) {
    const bool right = input.KeyHeld(engine::Key::Right) || input.KeyHeld(engine::Key::D);
    const bool left = input.KeyHeld(engine::Key::Left) || input.KeyHeld(engine::Key::A);
    return (right ? 1 : 0) - (left ? 1 : 0);
}

MngLogic* Logic() { return Mng::ins ? Mng::ins->logic.Get() : nullptr; }
bool RunIsLive() {
    MngLogic* logic = Logic();
    return logic && logic->isPlay;
}

void SetBodyVelocity(engine::Object* o, const engine::Vec3& v) {
    if (!o) return;
    if (auto* body = o->GetComponent<engine::Rigidbody>()) body->SetVelocity(v);
}

}  // namespace

// --- Axes ---

int Player::RightSign() const { return dirTurn.x < 0 ? dirTurn.y : -dirTurn.y; }

float Player::LateralOf(const engine::Vec3& p) const { return dirTurn.x < 0 ? p.x : p.z; }
float Player::RunningOf(const engine::Vec3& p) const { return dirTurn.x < 0 ? p.z : p.x; }
float Player::Lateral() const { return LateralOf(GetObject().Position()); }
float Player::Running() const { return RunningOf(GetObject().Position()); }

void Player::SetLateral(engine::Vec3& p, float lateral) const { (dirTurn.x < 0 ? p.x : p.z) = lateral; }
void Player::SetRunning(engine::Vec3& p, float running) const { (dirTurn.x < 0 ? p.z : p.x) = running; }

float Player::Heading() const {
    if (dirTurn.x < 0) return dirTurn.y == 1 ? 0.0f : 180.0f;
    return static_cast<float>(dirTurn.y) * 90.0f;
}

Player::Limits Player::RoadLimits() const { return {xGround - witdhRoad, xGround + witdhRoad}; }

Player::Limits Player::BulkheadLimits(const Bulkhead& b) const {
    const engine::Vec3 at = b.GetObject().Position();
    const float wall = dirTurn.x < 0 ? at.x : at.z;
    bool above;
    if (b.isLeft && b.isRight) {
        above = Lateral() > wall;
    } else if (b.isLeft) {
        above = RightSign() == -1;  // the runner's left is above the wall
    } else {
        above = RightSign() == 1;
    }
    const Limits road = RoadLimits();
    return above ? Limits{wall + kBulkheadGap, road.high} : Limits{road.low, wall - kBulkheadGap};
}

Bulkhead* Player::CurrentBulkhead() const { return bulkhead.Get(); }

float Player::PointerWorldX() const {
    const engine::Input& input = GetWorld().GetInput();
    const float width = input.ScreenWidth() > 0 ? static_cast<float>(input.ScreenWidth()) : 1.0f;
    const float span = 2 * witdhRoad / scaleWitdh;
    const float origin = cameraUI ? cameraUI->Position().x : 0.0f;
    const bool keys = keyTap && !input.PointerHeld();
    const float x = keys ? keyPointer : input.PointerPosition().x;
    return origin + (x / width - 0.5f) * span;
}

// --- Touch ---

void Player::TapDown() {
    xOffset = PointerWorldX();
    const engine::Vec3 p = GetObject().Position();
    if (dirTurn.x == 1) xLast = p.z;
    if (dirTurn.x == -1) xLast = p.x;
    isTap = true;
}

void Player::TapUp() { isTap = false; }

// --- Frame ---

void Player::Start() {
    beginMetter = GetObject().Position().z;
    speedTmp = speed;
    bullets.reserve(kChainCapacity);  // so a pickup in the run never grows the list
}

void Player::Update() {
    const float dt = GetWorld().GetTime().DeltaTime();
    const bool live = RunIsLive();
    if (live) SteerByKeys(dt);
    if (live && dirTurn.x != 0) {
        // The steered position goes on to the forward move, to be written once.
        const std::optional<engine::Vec3> steered = isTap && !isTurn ? Steer(dt) : std::nullopt;
        MoveForward(dt, steered);
        RollAndProgress(dt);
    }
    ApplyHeading();
}

std::optional<engine::Vec3> Player::Steer(float dt) {
    const float pointer = PointerWorldX();
    tmpX = xLast + (pointer - xOffset) * scaleWitdh * static_cast<float>(RightSign());
    const Limits road = RoadLimits();
    const Bulkhead* b = bulkhead.Get();
    const Limits limits = b ? BulkheadLimits(*b) : road;
    engine::Object& self = GetObject();
    engine::Vec3 p = self.Position();
    const float lateral = engine::Lerp(Lateral(), engine::Clamp(tmpX, limits.low, limits.high), kSteerRate * dt);
    SetLateral(p, lateral);
    // Dragging past the edge re-anchors, so reversing the finger moves the runner at once.
    if (tmpX < road.low || tmpX > road.high) {
        xOffset = pointer;
        xLast = lateral;
    }
    // Under a turn's pivot a position is written through the pivot's placement and reads back
    // rounded: it is written now, and the forward move reads it back. Without a parent it reads
    // back as written.
    if (!self.Parent()) return p;
    self.SetPosition(p);
    return std::nullopt;
}

// The keys steer by the drag rules above: while one is held with the mouse up, a finger of the
// keys' own goes down at the screen centre and slides at a steady speed.
void Player::SteerByKeys(float dt) {
    const engine::Input& input = GetWorld().GetInput();
    const int dir = KeySteerDirection(input);
    if (dir != 0 && !input.PointerHeld()) {
        if (!keyTap || !isTap) {  // a new press, or the run let go of the last one
            keyTap = true;
            keyPointer = static_cast<float>(input.ScreenWidth()) * 0.5f;
            TapDown();
        }
        keyPointer += static_cast<float>(dir) * kKeyDragScreensPerSecond * static_cast<float>(input.ScreenWidth()) * dt;
    } else if (keyTap) {
        keyTap = false;
        if (input.PointerHeld()) {
            TapDown();  // the mouse takes over from where the runner is
        } else {
            TapUp();
        }
    }
}

void Player::MoveForward(float dt, std::optional<engine::Vec3> from) {
    engine::Object& self = GetObject();
    engine::Vec3 p = from ? *from : self.Position();
    SetRunning(p, RunningOf(p) + dt * speed * dirMove * static_cast<float>(dirTurn.y));
    if (!isTap) {
        if (const Bulkhead* b = bulkhead.Get()) {
            const Limits side = BulkheadLimits(*b);
            const float lateral = LateralOf(p);
            SetLateral(p, engine::Lerp(lateral, engine::Clamp(lateral, side.low, side.high), kBulkheadPull * dt));
        }
    }
    self.SetPosition(p);
}

void Player::RollAndProgress(float dt) {
    engine::Object& self = GetObject();
    engine::Vec3 e = angles.EulerOf(self.LocalRotation());
    e.z = isFly ? e.z + kRollRate * dt : engine::LerpAngle(e.z, 0.0f, kRollBack * dt);
    self.SetLocalRotation(angles.QuatOf(e));

    MngLogic* logic = Logic();
    if (!logic || logic->metters == 0) return;
    const engine::Vec3 p = self.Position();
    // Every turn swaps the axes: even stretches run along z, odd ones along x.
    const float run = countTurn % 2 == 0 ? std::fabs(p.z - beginMetter) : std::fabs(p.x - beginMetter);
    UIPlay* hud = Mng::ins->ui ? Mng::ins->ui->uiPlay.Get() : nullptr;
    engine::Image* fill = hud && hud->fillLv ? hud->fillLv->GetComponent<engine::Image>() : nullptr;
    if (fill) fill->fillAmount = (metters + run) / logic->metters;
}

void Player::ApplyHeading() {
    if (dirTurn.x == 0) return;
    engine::Object& self = GetObject();
    engine::Vec3 e = angles.EulerOf(self.LocalRotation());
    e.y = Heading();
    self.SetLocalRotation(angles.QuatOf(e));
}

// --- Turns ---

void Player::Turn(engine::Object& trigger, bool right) {
    const TurnTrigger* turn = trigger.GetComponent<TurnTrigger>();
    engine::Object* pivot = turn ? turn->pivot.Get() : nullptr;
    if (!pivot) return;
    engine::Object& self = GetObject();
    isTurn = true;
    const int t = dirTurn.x;
    dirTurn.x = 0;
    const int oldCount = countTurn++;

    const engine::Vec3 at = trigger.Position();
    const engine::Vec3 p = self.Position();
    // Close the stretch that ends here; the next one runs along the other axis.
    if (oldCount % 2 == 0) {
        metters += std::fabs(p.z - beginMetter);
        beginMetter = at.x + MngLogic::kTurnInset;
    } else {
        metters += std::fabs(p.x - beginMetter);
        beginMetter = at.z - MngLogic::kTurnInset;
    }
    // The heading turns by 90 degrees either way. Along z a right turn keeps the sign of travel
    // (0 -> +x, 180 -> -x) and a left one flips it; along x it is the other way round.
    const bool alongZ = t == -1;
    if (right != alongZ) dirTurn.y = -dirTurn.y;

    self.SetParent(pivot, true);
    // The new stretch's centre line runs through the corner: its coordinate on the old running axis.
    xGround = alongZ ? at.z : at.x;
    engine::World& world = GetWorld();
    engine::Camera* camera = engine::Camera::Main(world);
    if (camera) camera->GetObject().SetParent(pivot, true);

    auto tween = right ? world.Tweens().Rotate(*pivot, {0, 90, 0}, kTurnSeconds)
                       : world.Tweens().LocalRotate(*pivot, {0, -90, 0}, kTurnSeconds);
    tween.SetEase(engine::Ease::Linear).OnComplete([this, pivot, t] { EndTurn(pivot, t); });
    MngLogic* logic = Logic();
    if (logic && logic->light) {
        engine::Object& light = *logic->light;
        const float yaw = light.EulerAngles().y + (right ? 90.0f : -90.0f);
        world.Tweens().Rotate(light, {45, yaw, 0}, kTurnSeconds).SetEase(engine::Ease::Linear);
    }
}

void Player::EndTurn(engine::Object* pivot, int oldDirX) {
    engine::Object& self = GetObject();
    if (self.Parent() == pivot) self.SetParent(nullptr, true);
    if (engine::Camera* camera = engine::Camera::Main(GetWorld()))
        if (camera->GetObject().Parent() == pivot) camera->GetObject().SetParent(nullptr, true);
    xOffset = PointerWorldX();
    dirTurn.x = -oldDirX;
    const engine::Vec3 p = self.Position();
    xLast = oldDirX == -1 ? p.z : p.x;
    isTurn = false;
}

// --- Jumps ---

void Player::SetChainVelocity(const engine::Vec3& v) {
    SetBodyVelocity(rb.Get(), v);
    for (auto& b : bullets)
        if (b) SetBodyVelocity(b->rb.Get(), v);
}

void Player::Jump() {
    if (MngSound::ins) MngSound::ins->PlaySound(sound::kJump);
    speedTmp = speed;
    speed = kJumpSpeed;
    SetChainVelocity({0, kJumpUp, 0});
    isFly = true;
}

void Player::Land() {
    speed = speedTmp;
    isFly = false;
    SetChainVelocity({0, 0, 0});
}

void Player::OnCollisionExit(const engine::Contact& contact) {
    if (contact.CompareTag("SlopeOrange")) Jump();
}

void Player::OnCollisionEnter(const engine::Contact& contact) {
    if (contact.layer == GetWorld().LayerFromName("Ground")) Land();
}

// --- Stop after a hit ---

void Player::StopMove() {
    dirMove = 0;
    CancelInvoke("ChangeDirMove");
    Invoke("ChangeDirMove", kHoldSeconds, [this] { ChangeDirMove(); });
}

void Player::ChangeDirMove() { dirMove = 1; }

void Player::WaitEndShoot() { dirMove = 1; }

// --- Follow camera ---

void FollowCamera::LateUpdate() {
    if (!RunIsLive() || !target) return;
    const Player* player = target->GetComponent<Player>();
    if (!player) return;
    const engine::Vec3 t = target->Position();
    const float y = static_cast<float>(player->dirTurn.y);
    if (player->dirTurn.x == -1) {
        GetObject().SetPosition({player->xGround + FollowCamera::kSide * y, t.y + FollowCamera::kUp, t.z - FollowCamera::kBack * y});
    } else if (player->dirTurn.x == 1) {
        GetObject().SetPosition({t.x - FollowCamera::kBack * y, t.y + FollowCamera::kUp, player->xGround - FollowCamera::kSide * y});
    }
}

}  // namespace trailshot
