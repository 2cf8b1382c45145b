#pragma once
// What the castle tells the finish phase: every spent bullet, the end of the phase after a fall,
// the gun a fall made buyable, and which weapon was chosen.

namespace trailshot {

// Counts one finish bullet on the shooting screen (hit or miss).
void ReportFinishBullet();
// Ends the finish phase (the castle has fallen to a tap-shot weapon).
void EndFinishPhase();
// A fallen castle made `gun` buyable: the shop button and the new-gun notice.
void NoticeNewGun(int gun);
// The chosen finish weapon fires one bullet per tap (weapons 0 and 5).
bool ChosenWeaponTapsShots();

}  // namespace trailshot
