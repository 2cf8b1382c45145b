#pragma once
// Text floating in the 3D world on an object (counts on barriers, prices on gates). Data only:
// the UI system lists the live ones and the renderer draws them.
// (Named WorldLabel because engine::WorldText is the renderer's description of one.)

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/render/frame_desc.hpp"

#include <string>
#include <vector>

namespace engine {

class WorldLabel : public ComponentOf<WorldLabel> {
public:
    std::string text;
    Color color{1, 1, 1, 1};
    float height = 1;     // world units per line
    int pixelSize = 64;   // glyph raster size
    bool bold = true;
    bool billboard = true;  // face the camera; otherwise read along the object's +x
    Color outline{0, 0, 0, 0};  // a dark rim keeps light letters readable on any background
    float minScreenPixels = 0;  // far away, a line is drawn at least this many pixels tall
    // What sits at the object: the text's middle, its top (a far text grows downward) or its
    // bottom (it grows upward), so two stacked labels can grow apart instead of into each other.
    VAlign vAlign = VAlign::Middle;

    void OnEnable() override;
    void OnDisable() override;
};

// Appends the renderer's description of every live label (texts are views into the labels).
void CollectWorldTexts(World& world, std::vector<WorldText>& out);

}  // namespace engine
