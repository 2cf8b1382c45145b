#pragma once
// Keeps a screen's content inside the window whatever its shape. The canvas is always 720
// reference pixels wide, so a window wider than 9:16 leaves it shorter than 1280: then this
// object becomes a centred 720 x 1280 frame scaled down to the canvas height, so everything laid
// out for a phone screen shows whole, only smaller. On taller windows it stretches over the whole
// canvas, and anchored content goes to the edges. Put it on a RectTransform under a full-screen
// parent and build the screen's content below it.

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

class FitFrame : public ComponentOf<FitFrame> {
public:
    void OnEnable() override { Fit(); }
    void Update() override { Fit(); }

    // Applies the fit for the current window size (cheap when nothing changed).
    void Fit();
    float FitScale() const { return scale_; }

private:
    Vec2 fittedFor_{-1, -1};
    float scale_ = 1;
};

}  // namespace engine
