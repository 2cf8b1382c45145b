/*
 * Turns a level file's positions and target references into what placers can use directly.
 */
#include "game/build/build_context.hpp"

#include "game/run/targets.hpp"

namespace trailshot {

void SetYaw(engine::Object& o, float yaw) {
    engine::Vec3 e = o.EulerAngles();
    o.SetEulerAngles({e.x, yaw, e.z});
}

engine::Vec3 BuildContext::ElementPos(engine::Vec3 p) const {
    // Only a level with turns has stretches running along x. At stretch 2, (3, 0, 10) becomes (3,
    // 0, 20) without turns and (6, 0, 20) with one.
    if (levelTurns > 0) p.x *= stretch;
    p.z *= stretch;
    return p;
}

std::optional<engine::Object*> BuildContext::ResolveTarget(const TargetRef& ref) const {
    // Rejected references stop here, because the lists below are indexed without a bounds test.
    if (CheckTarget(ref, level)) return std::nullopt;
    const auto i = static_cast<std::size_t>(ref.index);
    switch (static_cast<TargetType>(ref.type)) {
        case TargetType::Glass: return glasses[i];
        case TargetType::Square: return squares[i];
        case TargetType::TargetShoot: return targets[i] ? targets[i]->target.Get() : nullptr;
        case TargetType::Boss: return bosses[i] ? bosses[i]->target.Get() : nullptr;
        case TargetType::Balloon: return balloons[i] ? &balloons[i]->GetObject() : nullptr;
    }
    return std::nullopt;
}

}  // namespace trailshot
