#pragma once
// Counted barriers: glass panes and crates that break after as many shot bullets as their
// number, and the debris that replaces them.

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

#include <vector>

namespace trailshot {

class WorldText;

class BarrierCount : public engine::ComponentOf<BarrierCount> {
public:
    int count = 0;                // remaining hits
    engine::Ref<WorldText> text;  // shows count

    // Sets count and shows it.
    void Init(int hits);
};

class Glass : public engine::ComponentOf<Glass, BarrierCount> {
private:
    int countLast = -1;  // the starting count, remembered at the first hit
};

class Square : public engine::ComponentOf<Square, BarrierCount> {
private:
    int countLast = -1;
};

class BarrierBreak : public engine::ComponentOf<BarrierBreak> {
public:
    std::vector<engine::Ref<engine::Object>> piece;  // the debris pieces (bodies)
};

class PieceBreak : public engine::ComponentOf<PieceBreak> {
public:
    engine::Ref<engine::Object> renderer;

private:
    float speedRotate = 0;
};

}  // namespace trailshot
