/*
 * Holds the GLSL text for five kinds of draw: lit meshes, the sky, ground shadows, particles, and
 * sprites for UI and text. In each pair the vertex stage's out variables must match the fragment
 * stage's in variables by name and type, or linking fails. The layout locations are a contract
 * with the C++ code that sets up the vertex arrays, so the two must change together. Names
 * prefixed with a are per-vertex inputs, i per-instance inputs and u uniforms.
 */
#include "engine/render/gl_shaders.hpp"

namespace engine::shaders {

// Positions arrive in our left-handed world; uViewProj already mirrors z for GL.
const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 iWorld;
layout(location = 8) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec2 uUvScale;
uniform vec2 uUvOffset;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 world = iWorld * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    // For a translate-rotate-scale matrix M = R S, the normal matrix R S^-1 equals M S^-2: no
    // per-vertex inverse needed.
    mat3 m = mat3(iWorld);
    vec3 inverseScale2 = 1.0 / max(vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2])), vec3(1e-12));
    vNormal = m * (aNormal * inverseScale2);
    vUv = aUv * uUvScale + uUvOffset;
    vColor = aColor * iColor;
    gl_Position = uViewProj * world;
}
)";

// Cartoon shading: light wrapped round the shape with a soft two-tone step, so shadow sides stay
// bright and readable; distance fog blends into the horizon.
const char* const kMeshFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uEmissive;
uniform bool uUnlit;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
void main() {
    vec4 base = vColor * texture(uTexture, vUv);
    vec3 color = base.rgb;
    if (!uUnlit) {
        vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
        float wrap = dot(n, -normalize(uLightDirection)) * 0.5 + 0.5;
        float tone = mix(0.25, 1.0, smoothstep(0.45, 0.6, wrap)) * (0.75 + 0.25 * wrap);
        vec3 lit = base.rgb * (uAmbient + uLightColor * 0.55 * tone);
        color = mix(lit, base.rgb, uEmissive);
    }
    if (uFogRange.y > uFogRange.x) {
        float f = clamp((distance(vWorld, uCameraPosition) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
        color = mix(color, uFogColor, f);
    }
    fragColor = vec4(color, base.a);
}
)";

// Draws one oversized triangle from gl_VertexID alone, with no vertex attributes. The corners
// (-1,-1), (3,-1) and (-1,3) cover the whole -1 to 1 square without a diagonal seam. With z equal
// to w the depth is 1, the far plane, so a GL_LESS test against a depth buffer cleared to 1 would
// reject it.
const char* const kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Takes the pixel back to a world point on the far plane, which needs the divide by w, and uses
// its direction from the camera. Directions below the horizon clamp to 0 and get the plain horizon
// colour. The power 0.7 brings the top colour in sooner: a direction with y 0.5 is already about
// 62% top colour.
const char* const kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProj;
uniform vec3 uCameraPosition;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
    vec4 far = uInverseViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 direction = normalize(far.xyz / far.w - uCameraPosition);
    float up = clamp(direction.y, 0.0, 1.0);
    fragColor = vec4(mix(uHorizon, uTop, pow(up, 0.7)), 1.0);
}
)";

// Lays the quad flat by sending the corner's y to world z, so the disc does not tilt with the
// ground. With radius 0.5, corner (1, 1) lands 0.5 away along both x and z. The 0.01 lift keeps
// the disc from flickering against ground at the same height.
const char* const kBlobVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iCentreRadius;
uniform mat4 uViewProj;
out vec2 vCorner;
void main() {
    vCorner = aCorner;
    vec3 world = iCentreRadius.xyz + vec3(aCorner.x, 0.0, aCorner.y) * iCentreRadius.w + vec3(0.0, 0.01, 0.0);
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Full strength out to 0.45 of the radius, half at 0.725 and nothing from 1 on, so the quad's
// corners come out with alpha 0. Relies on alpha blending being on.
const char* const kBlobFragment = R"(#version 330 core
in vec2 vCorner;
uniform float uStrength;
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    fragColor = vec4(0.05, 0.08, 0.2, uStrength * (1.0 - smoothstep(0.45, 1.0, r)));
}
)";

// Spans the quad along the camera's right and up axes so that it faces the viewer. Both must be
// unit vectors for the size to be in world units. The w component is the full width, hence the
// half: size 0.2 puts corner x = 1 at 0.1 from the centre.
const char* const kParticleVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iCentreSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vCorner = aCorner;
    vColor = iColor;
    vec3 world = iCentreSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * (0.5 * iCentreSize.w);
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Cuts the quad to a disc: solid up to 0.6 of the radius, then fading to the rim. The discard also
// keeps the corners from writing depth if depth writes are on.
const char* const kParticleFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    if (r > 1.0) discard;
    fragColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(0.6, 1.0, r)));
}
)";

// Screen UI and world texts. aParams.x: 1 samples coverage from the red channel (glyphs), 0 the
// full colour; aParams.y < 1 cuts a radial fill, clockwise from the top of the quad.
const char* const kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec2 aParams;
uniform mat4 uTransform;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec2 vParams;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vParams = aParams;
    gl_Position = uTransform * vec4(aPosition, 1.0);
}
)";

// Passing x before y to atan puts angle 0 at the top and makes it grow clockwise; the left half
// comes out negative and is shifted by a full turn. A fill of 0.25 therefore keeps angles up to a
// quarter turn, the top right quarter, provided aLocal is centred on the quad. A fill of 1 skips
// the test. For glyphs the red channel scales only alpha, so the edges keep the text's colour.
const char* const kSpriteFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec2 vParams;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    if (vParams.y < 1.0) {
        float angle = atan(vLocal.x, vLocal.y);
        if (angle < 0.0) angle += 6.28318530718;
        if (angle > vParams.y * 6.28318530718) discard;
    }
    vec4 t = texture(uTexture, vUv);
    fragColor = vParams.x > 0.5 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)";

}  // namespace engine::shaders
