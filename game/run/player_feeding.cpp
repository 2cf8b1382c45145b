#include "game/run/guns.hpp"
#include "game/run/player.hpp"

// Where the gun contact hands the chain's front bullets to a roadside gun.

namespace trailshot {

void Player::RemoveBulletByPistol(GunBarrier1* gun) {
    if (gun) ++feedingsStarted;
}

void Player::RemoveBulletByAnaconda(MagazineGun* magazine) {
    if (magazine) ++feedingsStarted;
}

}  // namespace trailshot
