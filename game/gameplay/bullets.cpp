#include "game/gameplay/bullets.hpp"

namespace trailshot {

// The mesh swap that shows a skin comes with the bullet chain's look; the index is what the
// rules read.
void BulletEle::ChangeSkin(int index) { indexSkin = index; }
void BulletItem::ChangeSkin(int index) { indexSkin = index; }
void BulletShoot::ChangeSkin(int index) { indexSkin = index; }

}  // namespace trailshot
