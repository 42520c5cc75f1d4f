// GlShaders.h -- the GLSL bodies of the forward renderer: lit meshes, hooked-prop outlines, the sky, particles, the UI.
#pragma once

namespace Engine {

/// Written in the subset GLSL 3.30 core and GLSL ES 3.00 share (GlProgram adds the version line), so the
/// same bodies serve a phone or browser back end. Per-instance data arrives as vertex attributes:
/// the mesh-to-world matrix in 3..6, colour in 7, colour multiply in 8, (highlight, fresnel, scale,
/// pattern) in 9, the pattern's second colour in 10.
struct GlShaders {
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
uniform mat4 uViewProjection;
out vec3 vWorldPosition;
out vec3 vMeshPosition;
out vec4 vColor;
out vec4 vPatternColor;
flat out vec3 vEffects;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition * iEffects.z, 1.0);
    vWorldPosition = world.xyz;
    vMeshPosition = aPosition;
    vColor = iColor * iColorMultiply;
    vPatternColor = iPatternColor * iColorMultiply;
    vEffects = vec3(iEffects.xy, iEffects.w);
    gl_Position = uViewProjection * world;
}
)";

    // Faces are lit with the normal of their plane, taken from screen-space derivatives: the flat,
    // faceted look at any scale, with no per-vertex normal matrix to get wrong under non-uniform sizes.
    static constexpr const char* LitFragment = R"(
precision highp float;
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFog;
uniform vec3 uFogColor;
in vec3 vWorldPosition;
in vec3 vMeshPosition;
in vec4 vColor;
in vec4 vPatternColor;
flat in vec3 vEffects;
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
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    vec3 albedo = mix(vColor.rgb, vPatternColor.rgb, PatternMask(int(vEffects.z + 0.5), vMeshPosition));
    vec3 color = albedo * (uAmbient + uLightColor * diffuse);
    float eyeDistance = length(toCamera);
    float rim = 1.0 - max(dot(n, toCamera / max(eyeDistance, 1e-4)), 0.0);
    color += vEffects.x * vec3(0.14, 0.12, 0.03);
    color = mix(color, vec3(1.0), vEffects.y * clamp(0.35 + 1.5 * rim * rim, 0.0, 1.0));
    float fog = uFog.z * clamp((eyeDistance - uFog.x) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0);
    fragColor = vec4(mix(color, uFogColor, fog), 1.0);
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

    // One triangle that covers the screen, drawn last at the far plane so it only shades what no mesh
    // covered (software GL pays per shaded pixel).
    static constexpr const char* SkyVertex = R"(
precision highp float;
out vec2 vNdc;
void main() {
    // (-1, -1), (-1, 3), (3, -1): clockwise, the front-face winding the renderer culls by.
    vec2 corner = vec2(gl_VertexID == 2 ? 3.0 : -1.0, gl_VertexID == 1 ? 3.0 : -1.0);
    vNdc = corner;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

    static constexpr const char* SkyFragment = R"(
precision highp float;
uniform mat4 uInverseViewProjection;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBelow;
in vec2 vNdc;
out vec4 fragColor;
void main() {
    vec4 point = uInverseViewProjection * vec4(vNdc, 0.0, 1.0);
    vec3 direction = normalize(point.xyz / point.w);
    float elevation = direction.y;
    vec3 color = elevation >= 0.0 ? mix(uHorizon, uTop, sqrt(clamp(elevation, 0.0, 1.0)))
                                  : mix(uHorizon, uBelow, clamp(-elevation * 6.0, 0.0, 1.0));
    fragColor = vec4(color, 1.0);
}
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
layout(location = 3) in float aRadius;
layout(location = 4) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vShape;
out float vRadius;
out vec4 vColor;
void main() {
    vUv = aUv;
    vShape = aShape;
    vRadius = aRadius;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

    // A negative radius marks a glyph: coverage from the atlas. Otherwise the signed distance to the
    // rounded rectangle (vShape: offset from its centre, half size) gives a one-pixel soft edge.
    static constexpr const char* OverlayFragment = R"(
precision highp float;
uniform sampler2D uAtlas;
in vec2 vUv;
in vec4 vShape;
in float vRadius;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float coverage;
    if (vRadius < 0.0) {
        coverage = texture(uAtlas, vUv).r;
    } else {
        vec2 q = abs(vShape.xy) - vShape.zw + vec2(vRadius);
        float distance = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vRadius;
        coverage = clamp(0.5 - distance, 0.0, 1.0);
    }
    fragColor = vec4(vColor.rgb, vColor.a * coverage);
}
)";
};

}  // namespace Engine
