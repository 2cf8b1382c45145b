#pragma once
// What the castle tells the finish phase's shooting screen. The screen lives in a layer above the
// castle, so it hears the castle through this interface: its component on the screen hub's
// `shootFinish` object implements it (found there with GetComponent). Without such a screen the
// castle's reports go nowhere.

namespace trailshot {

class CastleListener {
public:
    virtual ~CastleListener() = default;
    // One finish bullet was spent on the castle or its out volume (before the hit's damage).
    virtual void BulletHit() = 0;
    // The same for a bullet the out volume caught (a miss); counted as a spent bullet.
    virtual void BulletMissed() { BulletHit(); }
    // The castle has fallen to a tap-shot weapon: the phase ends here.
    virtual void ShowWin() = 0;
    // A fallen castle made `gun` buyable: the shop button and the new-gun notice.
    virtual void OnCastleFell(int gun) = 0;
    // The chosen finish weapon fires one bullet per tap (weapons 0 and 5).
    virtual bool TapsShots() const = 0;
};

// The shooting screen of the running scene, or null.
CastleListener* FinishListener();

}  // namespace trailshot
