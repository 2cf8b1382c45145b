// The castle's reports to the finish phase, through the shooting screen.

#include "game/finish/tower_reports.hpp"

namespace trailshot {

// Filled when the shooting screen lands: until then the castle's reports go nowhere.
void ReportFinishBullet() {}
void EndFinishPhase() {}
void NoticeNewGun(int) {}
bool ChosenWeaponTapsShots() { return false; }

}  // namespace trailshot
