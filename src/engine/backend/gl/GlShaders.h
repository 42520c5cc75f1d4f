// GlShaders.h -- the GLSL bodies of the forward renderer: lit meshes, hooked-prop outlines, the sky, particles, the UI.
#pragma once

#include <array>
#include <cstddef>

namespace Engine {

/// Two shader texts as one, at compile time: a shared snippet ahead of a body.
template <size_t A, size_t B>
constexpr std::array<char, A + B - 1> JoinShader(const char (&head)[A], const char (&body)[B]) {
    std::array<char, A + B - 1> joined{};
    for (size_t i = 0; i + 1 < A; ++i) joined[i] = head[i];
    for (size_t i = 0; i < B; ++i) joined[A - 1 + i] = body[i];
    return joined;
}

/// Written in the subset GLSL 3.30 core and GLSL ES 3.00 share (GlProgram adds the version line), so the
/// same bodies serve a phone or browser back end. Per-instance data arrives as vertex attributes:
/// the mesh-to-world matrix in 3..6, colour in 7, colour multiply in 8, (highlight, fresnel, scale,
/// pattern) in 9, the pattern's second colour in 10, (rim light weight, unused x3) in 11.
struct GlShaders {
    // The sun, the sky's ambient (a little brighter on faces that look up than on ones facing the
    // ground) and distance fog, the same on the meshes and the ropes.
    static constexpr char SceneLightingSource[] = R"(
precision highp float;
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFog;
uniform vec3 uFogColor;
vec3 SceneLight(vec3 n) {
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    return uAmbient * (0.8 + 0.2 * n.y) + uLightColor * diffuse;
}
vec3 Fogged(vec3 color, float eyeDistance) {
    float fog = uFog.z * clamp((eyeDistance - uFog.x) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0);
    return mix(color, uFogColor, fog);
}
)";

    static constexpr const char* LitVertex = R"(
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iColorMultiply;
layout(location = 9) in vec4 iEffects;
layout(location = 10) in vec4 iPatternColor;
layout(location = 11) in vec4 iLook;
uniform mat4 uViewProjection;
out vec3 vWorldPosition;
out vec3 vMeshPosition;
out vec4 vColor;
out vec4 vPatternColor;
flat out vec3 vEffects;
flat out float vRim;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition * iEffects.z, 1.0);
    vWorldPosition = world.xyz;
    vMeshPosition = aPosition;
    vColor = iColor * iColorMultiply;
    vPatternColor = iPatternColor * iColorMultiply;
    vEffects = vec3(iEffects.xy, iEffects.w);
    vRim = iLook.x;
    gl_Position = uViewProjection * world;
}
)";

    // Faces are lit with the normal of their plane, taken from screen-space derivatives: the flat,
    // faceted look at any scale, with no per-vertex normal matrix to get wrong under non-uniform sizes.
    // Ambient is a little brighter on faces that look up at the sky than on ones that face the ground;
    // a mesh with a rim weight (a character) gets the rim light on the faces it turns away from the eye.
    static constexpr auto LitFragmentSource = JoinShader(SceneLightingSource, R"(
uniform vec3 uRimColor;
in vec3 vWorldPosition;
in vec3 vMeshPosition;
in vec4 vColor;
in vec4 vPatternColor;
flat in vec3 vEffects;
flat in float vRim;
out vec4 fragColor;
// 1 where the pattern's second colour shows, in the mesh's unit space (a primitive spans about -0.5..0.5).
float PatternMask(int pattern, vec3 p) {
    if (pattern == 1) return step(0.5, fract((p.x + p.y + p.z) * 3.0));
    if (pattern == 2) return 1.0 - step(0.28, length(fract(p * 7.0) - 0.5));
    if (pattern == 3) return mod(floor(p.x * 6.0) + floor(p.y * 6.0) + floor(p.z * 6.0), 2.0);
    if (pattern == 4) return step(0.5, fract(p.y * 5.0 + abs(fract((p.x + p.z) * 4.0) - 0.5)));
    if (pattern == 5) {
        float bay = fract((p.x + p.z) * 4.0);
        return step(0.25, bay) * step(bay, 0.75) * step(-0.2, p.y) * step(p.y, 0.3);
    }
    return 0.0;
}
void main() {
    vec3 faceNormal = cross(dFdx(vWorldPosition), dFdy(vWorldPosition));
    float area = length(faceNormal);
    vec3 n = area > 0.0 ? faceNormal / area : vec3(0.0, 1.0, 0.0);
    vec3 toCamera = uCameraPosition - vWorldPosition;
    if (dot(n, toCamera) < 0.0) n = -n;
    vec3 albedo = mix(vColor.rgb, vPatternColor.rgb, PatternMask(int(vEffects.z + 0.5), vMeshPosition));
    vec3 color = albedo * SceneLight(n);
    float eyeDistance = length(toCamera);
    float rim = 1.0 - max(dot(n, toCamera / max(eyeDistance, 1e-4)), 0.0);
    color += vRim * uRimColor * (rim * rim * rim);
    color += vEffects.x * vec3(0.14, 0.12, 0.03);
    color = mix(color, vec3(1.0), vEffects.y * clamp(0.35 + 1.5 * rim * rim, 0.0, 1.0));
    fragColor = vec4(Fogged(color, eyeDistance), 1.0);
}
)");
    static constexpr const char* LitFragment = LitFragmentSource.data();

    // The same light and fog for meshes with no pattern, rim, highlight or fresnel (the street, the
    // houses, the cars): what LitFragment gives them exactly, for about a third less work per pixel.
    static constexpr auto LitLeanFragmentSource = JoinShader(SceneLightingSource, R"(
in vec3 vWorldPosition;
in vec4 vColor;
out vec4 fragColor;
void main() {
    vec3 faceNormal = cross(dFdx(vWorldPosition), dFdy(vWorldPosition));
    float area = length(faceNormal);
    vec3 n = area > 0.0 ? faceNormal / area : vec3(0.0, 1.0, 0.0);
    vec3 toCamera = uCameraPosition - vWorldPosition;
    if (dot(n, toCamera) < 0.0) n = -n;
    fragColor = vec4(Fogged(vColor.rgb * SceneLight(n), length(toCamera)), 1.0);
}
)");
    static constexpr const char* LitLeanFragment = LitLeanFragmentSource.data();

    // Ropes: a tube with round normals and strand coordinates (along the rope in radii, around it 0..1).
    static constexpr const char* RopeVertex = R"(
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aStrand;
layout(location = 3) in vec3 aColor;
uniform mat4 uViewProjection;
out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vStrand;
out vec3 vColor;
void main() {
    vWorldPosition = aPosition;
    vNormal = aNormal;
    vStrand = aStrand;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

    // Three strands wound around the rope, a turn every 14 radii, with dark grooves between them and a
    // fine counter-twist of fibres; where a strand would be under a couple of pixels the pattern fades
    // to its average so a far rope does not shimmer. Smooth diffuse, a small highlight on the strands'
    // crowns and the same fog as the meshes.
    static constexpr auto RopeFragmentSource = JoinShader(SceneLightingSource, R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vStrand;
in vec3 vColor;
out vec4 fragColor;
const float Pi = 3.14159265;
void main() {
    vec3 toCamera = uCameraPosition - vWorldPosition;
    float eyeDistance = length(toCamera);
    vec3 view = toCamera / max(eyeDistance, 1e-4);
    vec3 n = normalize(vNormal);
    if (dot(n, view) < 0.0) n = -n;
    float strand = vStrand.y * 3.0 - vStrand.x * (3.0 / 14.0);
    float crown = sin(fract(strand) * Pi);
    float fibre = sin(fract(vStrand.y * 12.0 + vStrand.x * 1.1) * Pi);
    float detail = clamp(1.5 - 2.0 * fwidth(strand), 0.0, 1.0);
    float shade = mix(0.8, 0.55 + 0.45 * crown * (0.85 + 0.15 * fibre), detail);
    float highlight = pow(max(dot(n, normalize(view - uLightDirection)), 0.0), 24.0) * 0.3 * mix(0.5, crown, detail);
    vec3 color = vColor * shade * SceneLight(n) + uLightColor * highlight;
    fragColor = vec4(Fogged(color, eyeDistance), 1.0);
}
)");
    static constexpr const char* RopeFragment = RopeFragmentSource.data();

    // Blob shadows: a quad per instance from gl_VertexID, laid on the ground along the shadow's axes.
    static constexpr const char* ShadowVertex = R"(
precision highp float;
layout(location = 0) in vec4 iCentre;
layout(location = 1) in vec4 iAxes;
uniform mat4 uViewProjection;
out vec2 vCorner;
flat out float vOpacity;
const vec2 Corners[6] = vec2[6](vec2(-1.0, -1.0), vec2(1.0, -1.0), vec2(1.0, 1.0),
                                vec2(-1.0, -1.0), vec2(1.0, 1.0), vec2(-1.0, 1.0));
void main() {
    vec2 corner = Corners[gl_VertexID];
    vec2 ground = iCentre.xz + iAxes.xy * corner.x + iAxes.zw * corner.y;
    vCorner = corner;
    vOpacity = iCentre.w;
    gl_Position = uViewProjection * vec4(ground.x, iCentre.y, ground.y, 1.0);
}
)";

    // Darkest under the caster's middle, soft all the way to the rim; premultiplied for the blend.
    static constexpr const char* ShadowFragment = R"(
precision highp float;
in vec2 vCorner;
flat in float vOpacity;
out vec4 fragColor;
void main() {
    float r2 = dot(vCorner, vCorner);
    if (r2 >= 1.0) discard;
    float falloff = 1.0 - r2;
    float a = vOpacity * falloff * (0.6 + 0.4 * falloff);
    fragColor = vec4(vec3(0.05, 0.06, 0.10) * a, a);
}
)";

    // Every primitive is convex about its own origin, so pushing vertices away from the centre gives
    // a closed shell without the cracks that pushing along split normals leaves at hard edges.
    static constexpr const char* OutlineVertex = R"(
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 9) in vec4 iEffects;
uniform mat4 uViewProjection;
uniform float uOutlineWidth;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec3 world = (model * vec4(aPosition * iEffects.z, 1.0)).xyz;
    vec3 away = world - iModel3.xyz;
    float length2 = dot(away, away);
    if (length2 > 0.0) world += away * inversesqrt(length2) * uOutlineWidth;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

    static constexpr const char* OutlineFragment = R"(
precision highp float;
uniform vec3 uOutlineColor;
out vec4 fragColor;
void main() { fragColor = vec4(uOutlineColor, 1.0); }
)";

    // The sky: a grid of quads that covers the screen, drawn last at the far plane so it only shades
    // what no mesh covered. Its colour is worked out at the grid's corners and blended across each
    // cell, so a sky pixel costs no more than a plain fill (software GL pays per shaded pixel); cells
    // are a few pixels tall, too fine for the gradient's curve to show its joints.
    static constexpr int SkyColumns = 4;
    static constexpr int SkyRows = 64;
    static constexpr const char* SkyVertex = R"(
precision highp float;
uniform mat4 uInverseViewProjection;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBelow;
out vec3 vColor;
const int Columns = 4;
const int Rows = 64;
// Two triangles a cell, clockwise on screen: the front-face winding the renderer culls by.
const vec2 Corners[6] = vec2[6](vec2(0.0, 0.0), vec2(0.0, 1.0), vec2(1.0, 1.0),
                                vec2(0.0, 0.0), vec2(1.0, 1.0), vec2(1.0, 0.0));
void main() {
    int cell = gl_VertexID / 6;
    vec2 grid = vec2(float(cell % Columns), float(cell / Columns)) + Corners[gl_VertexID % 6];
    vec2 ndc = grid / vec2(float(Columns), float(Rows)) * 2.0 - 1.0;
    vec4 point = uInverseViewProjection * vec4(ndc, 0.0, 1.0);
    float elevation = normalize(point.xyz / point.w).y;
    vColor = elevation >= 0.0 ? mix(uHorizon, uTop, sqrt(clamp(elevation, 0.0, 1.0)))
                              : mix(uHorizon, uBelow, clamp(-elevation * 6.0, 0.0, 1.0));
    gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

    static constexpr const char* SkyFragment = R"(
precision highp float;
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

    // Particles: a quad per instance from gl_VertexID, spread in view space so it always faces the
    // camera. Colours leave premultiplied; an additive sprite writes no alpha, so it only adds light.
    static constexpr const char* ParticleVertex = R"(
precision highp float;
layout(location = 0) in vec4 iCentre;
layout(location = 1) in vec4 iColor;
layout(location = 2) in float iAdditive;
uniform mat4 uView;
uniform mat4 uProjection;
out vec2 vCorner;
out vec4 vColor;
const vec2 Corners[6] = vec2[6](vec2(-1.0, -1.0), vec2(1.0, -1.0), vec2(1.0, 1.0),
                                vec2(-1.0, -1.0), vec2(1.0, 1.0), vec2(-1.0, 1.0));
void main() {
    vec2 corner = Corners[gl_VertexID];
    vec4 view = uView * vec4(iCentre.xyz, 1.0);
    view.xy += corner * (0.5 * iCentre.w);
    vCorner = corner;
    vColor = vec4(iColor.rgb * iColor.a, iAdditive > 0.5 ? 0.0 : iColor.a);
    gl_Position = uProjection * view;
}
)";

    // A round sprite with a soft edge, brightest in the middle; no texture to fetch.
    static constexpr const char* ParticleFragment = R"(
precision highp float;
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float r2 = dot(vCorner, vCorner);
    if (r2 >= 1.0) discard;
    float falloff = 1.0 - r2;
    fragColor = vColor * (falloff * falloff);
}
)";

    // The UI overlay. Pixels to clip space with y up, as the UI's screen coordinates already are.
    static constexpr const char* OverlayVertex = R"(
precision highp float;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aShape;
layout(location = 3) in vec4 aStyle;
layout(location = 4) in vec4 aColor;
uniform vec2 uScreenSize;
uniform vec2 uAtlasSize;
out vec2 vUv;
out vec4 vShape;
out vec4 vStyle;
out vec4 vColor;
void main() {
    // Glyphs and icons come in atlas texels, so the atlas may grow without moving them; pictures in
    // texture coordinates.
    vUv = aStyle.y > 0.5 && aStyle.y < 2.5 ? aUv / uAtlasSize : aUv;
    vShape = aShape;
    vStyle = aStyle;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

    // vStyle is (corner radius or field edge, kind, soft, grow); see UiVertex. Shapes: the signed
    // distance to the rounded rectangle (vShape: offset from its centre, half size) blurred over `soft`
    // pixels, cut to a ring `grow` wide when that is positive. Glyphs and icons: one read of the atlas
    // distance field (`soft` scales a field step to pixels) whose edge moves out by `grow` pixels.
    // Software GL runs every branch for a block of pixels that mixes kinds, so each kind costs little.
    static constexpr const char* OverlayFragment = R"(
precision highp float;
uniform sampler2D uAtlas;
uniform sampler2D uPictures;
in vec2 vUv;
in vec4 vShape;
in vec4 vStyle;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float radius = vStyle.x;
    vec2 q = abs(vShape.xy) - vShape.zw + vec2(radius);
    float distance = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
    if (vStyle.y > 2.5) {
        // A picture: the rounded rectangle's coverage over the picture's own colour and alpha.
        vec4 picture = texture(uPictures, vUv);
        fragColor = vec4(picture.rgb * vColor.rgb, picture.a * vColor.a * clamp(0.5 - distance, 0.0, 1.0));
        return;
    }
    float coverage;
    if (vStyle.y < 0.5) {
        coverage = clamp(0.5 - distance / max(vStyle.z, 1.0), 0.0, 1.0);
        if (vStyle.w > 0.0) coverage *= clamp(0.5 + distance + vStyle.w, 0.0, 1.0);
    } else {
        float outside = (vStyle.x - texture(uAtlas, vUv).r) * vStyle.z - vStyle.w;
        coverage = clamp(0.5 - outside, 0.0, 1.0);
    }
    fragColor = vec4(vColor.rgb, vColor.a * coverage);
}
)";
};

}  // namespace Engine
