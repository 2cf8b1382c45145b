/*
 * Creates one holder object with both pools on it, passes them through the template builders, and
 * returns the holder.
 */
#include "content/pool_templates.hpp"

namespace trailshot::content {

engine::Object* BuildPoolTemplates(Kit& kit) {
    engine::Object* holder = kit.Template("MngPool");
    MngPool* pool = holder->AddComponent<MngPool>();
    FinishPool* finishPool = holder->AddComponent<FinishPool>();
    BuildTrackTemplates(kit, *pool);
    BuildBulletTemplates(kit, *pool, *finishPool);
    BuildElementTemplates(kit, *pool);
    BuildGunTemplates(kit, *pool);
    BuildTowerTemplates(kit, *finishPool);
    BuildEffectTemplates(kit, *pool);
    // Comes last because it adds motion to element and effect templates that must already exist.
    AddElementMotion(kit, *pool);
    return holder;
}

}  // namespace trailshot::content
