/*
 * Looks up the shooting screen on each call, so callers must expect null whenever the hub or
 * screen is absent.
 */
#include "game/finish/tower_reports.hpp"

#include "game/run/mng.hpp"
#include "game/run/mng_ui.hpp"

namespace trailshot {

CastleListener* FinishListener() {
    MngUI* screens = Mng::ins ? Mng::ins->ui.Get() : nullptr;
    engine::Object* shooting = screens ? screens->shootFinish.Get() : nullptr;
    return shooting ? shooting->GetComponent<CastleListener>() : nullptr;
}

}  // namespace trailshot
