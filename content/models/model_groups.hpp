/*
 * Lets one caller fill a mesh library through separate functions, which take it by reference and
 * return nothing, so results are looked up by name.
 */
#pragma once
// The model builders, one per family; RegisterModels runs them all.

#include "engine/view/mesh_library.hpp"

namespace trailshot::models {

void RegisterTrackModels(engine::MeshLibrary& library);
// The three gate panels come from one builder, differing only in name and colour.
void RegisterHazardModels(engine::MeshLibrary& library);
void RegisterPropModels(engine::MeshLibrary& library);
void RegisterCharacterModels(engine::MeshLibrary& library);
void RegisterBulletModels(engine::MeshLibrary& library);
void RegisterGunModels(engine::MeshLibrary& library);
void RegisterCastleModels(engine::MeshLibrary& library);
void RegisterEffectModels(engine::MeshLibrary& library);
void RegisterTextures(engine::MeshLibrary& library);

}  // namespace trailshot::models
