/*
 * Fills one mesh library by handing it to each family's function in turn, textures first; a new
 * family needs its call added here.
 */
#include "content/models/models.hpp"

#include "content/models/model_groups.hpp"

namespace trailshot::models {

void RegisterModels(engine::MeshLibrary& library) {
    RegisterTextures(library);
    RegisterTrackModels(library);
    RegisterHazardModels(library);
    RegisterPropModels(library);
    RegisterCharacterModels(library);
    RegisterBulletModels(library);
    RegisterGunModels(library);
    RegisterCastleModels(library);
    RegisterEffectModels(library);
}

}  // namespace trailshot::models
