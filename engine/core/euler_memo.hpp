#pragma once
// Euler angles of a rotation and a rotation from Euler angles, each remembering its last answer.
// A script that reads an object's angles and writes them back every frame while they hold still
// (a runner on a straight, rolled level) then works out the trigonometry once, not every frame.
// The answers are EulerFromQuat's and QuatFromEuler's, bit for bit.

#include "engine/core/math.hpp"

namespace engine {

class EulerMemo {
public:
    Vec3 EulerOf(const Quat& q) {
        if (!hasEuler_ || !SameBits(q, eulerKey_)) {
            eulerKey_ = q;
            euler_ = EulerFromQuat(q);
            hasEuler_ = true;
        }
        return euler_;
    }
    Quat QuatOf(const Vec3& e) {
        if (!hasQuat_ || !SameBits(e, quatKey_)) {
            quatKey_ = e;
            quat_ = QuatFromEuler(e);
            hasQuat_ = true;
        }
        return quat_;
    }

private:
    Quat eulerKey_{1, 0, 0, 0};
    Vec3 euler_{0};
    Vec3 quatKey_{0};
    Quat quat_{1, 0, 0, 0};
    bool hasEuler_ = false;
    bool hasQuat_ = false;
};

}  // namespace engine
