#pragma once
// The templates the pools copy, authored in code. They are built once per world (templates
// outlive scene loads) onto one template object carrying an MngPool with every template set;
// each gameplay scene copies that object as its pool, so a fresh pool starts with the templates
// and empty lists.
//
// Authored shapes and values are written next to each template; docs/level-design.md sums up
// what a level designer needs from them.

#include "content/template_kit.hpp"
#include "game/finish/finish_pool.hpp"
#include "game/run/mng_pool.hpp"

namespace trailshot::content {

// Track templates 0 to 10 (the level file's "map" indices).
inline constexpr int kTrackTemplateCount = 11;

engine::Object* BuildPoolTemplates(Kit& kit);

void BuildTrackTemplates(Kit& kit, MngPool& pool);
void BuildBulletTemplates(Kit& kit, MngPool& pool, FinishPool& finishPool);
void BuildElementTemplates(Kit& kit, MngPool& pool);
void BuildGunTemplates(Kit& kit, MngPool& pool);
void BuildTowerTemplates(Kit& kit, FinishPool& pool);
void BuildEffectTemplates(Kit& kit, MngPool& pool);
// Clips, animators, particle bursts and debris bodies on the element and effect templates.
void AddElementMotion(Kit& kit, MngPool& pool);

}  // namespace trailshot::content
