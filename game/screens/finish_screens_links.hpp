#pragma once
// How the two finish screens find each other: through the hub's screens, never by searching.

namespace trailshot {

class SelectWeapon;
class ShootFinish;

SelectWeapon* SelectScreen();
ShootFinish* ShootScreen();

}  // namespace trailshot
