#pragma once
// The manager hub of the gameplay scene. Every object reaches the level builder and run state,
// the screen hub and the pools through Mng::ins, never by searching the scene.

#include "engine/core/class_wide.hpp"
#include "engine/core/component.hpp"

#include <limits>

namespace trailshot {

class FinishPool;
class MngLogic;
class MngPool;
class MngUI;

class Mng : public engine::ComponentOf<Mng> {
public:
    // The hub of the world's running scene; none while no gameplay scene is loaded.
    static inline engine::Single<Mng> ins;

    engine::Ref<MngLogic> logic;
    engine::Ref<MngUI> ui;
    engine::Ref<MngPool> pool;
    engine::Ref<FinishPool> finishPool;  // the castle and finish bullets (game/finish)

    // Registered before any other object of the scene wakes: their first steps already use ins.
    int ExecutionOrder() const override { return std::numeric_limits<int>::min() / 2; }
    void Awake() override { ins = this; }
    void OnDestroy() override {
        if (ins == this) ins = nullptr;
    }
};

}  // namespace trailshot
