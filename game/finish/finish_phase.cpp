/*
 * Finds the live phase through Mng::ins and the screen hub; a missing link gives null, which
 * ChosenWeapon turns into weapon 0.
 */
#include "game/finish/finish_phase.hpp"

#include "engine/core/object.hpp"
#include "game/run/mng.hpp"
#include "game/run/mng_ui.hpp"

namespace trailshot {

FinishPhase* FinishPhase::Of() {
    MngUI* ui = Mng::ins ? Mng::ins->ui.Get() : nullptr;
    return ui && ui->shootFinish ? ui->shootFinish->GetComponent<FinishPhase>() : nullptr;
}

int ChosenWeapon() {
    const FinishPhase* phase = FinishPhase::Of();
    return phase ? phase->Weapon() : 0;
}

}  // namespace trailshot
