/*
 * Holds the GLSL bodies of the scene, sky and UI programs and pairs them into named sources, to
 * which WithPreamble adds what the chosen dialect needs. The bodies keep to syntax that both
 * dialects accept, so one text serves desktop GL and GL ES. Scene and sky both convert colours to
 * linear light with a 2.2 power, shade there and convert back, and both fade to uSkyHorizon, so
 * distant geometry blends into the background.
 */
#include "platform/gl/ShaderSources.h"

#include "platform/gl/GlDebugPass.h"

namespace tw {
namespace {

// Instanced meshes: the instance's 3 × 4 world matrix arrives as three rows, its colour and its
// blend-shape weights as normalised bytes (weight 100 is 100 / 255 here, hence the 2.55).
constexpr std::string_view SCENE_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec3 aShape0;
layout(location = 4) in vec3 aShape1;
layout(location = 5) in vec4 iRow0;
layout(location = 6) in vec4 iRow1;
layout(location = 7) in vec4 iRow2;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iWeights;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out float vLit;
void main() {
    vec4 local = vec4(aPosition + aShape0 * (iWeights.x * 2.55) + aShape1 * (iWeights.y * 2.55), 1.0);
    vec3 world = vec3(dot(iRow0, local), dot(iRow1, local), dot(iRow2, local));
    vec3 c0 = vec3(iRow0.x, iRow1.x, iRow2.x);
    vec3 c1 = vec3(iRow0.y, iRow1.y, iRow2.y);
    vec3 c2 = vec3(iRow0.z, iRow1.z, iRow2.z);
    // The inverse transpose of rotation × scale, column by column, so stretched shapes shade right.
    vNormal = aNormal.x * c0 / max(dot(c0, c0), 1e-8) + aNormal.y * c1 / max(dot(c1, c1), 1e-8) +
              aNormal.z * c2 / max(dot(c2, c2), 1e-8);
    vLit = dot(aNormal, aNormal) > 0.25 ? 1.0 : 0.0;
    vWorld = world;
    vColor = aColor * iColor;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Half-Lambert sun, hemisphere ambient and a faint rim, lit in linear light; fog to the horizon.
constexpr std::string_view SCENE_FRAGMENT = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in float vLit;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyTop;
uniform vec3 uCamera;
uniform float uFogDensity;
out vec4 fragColor;
vec3 ToLinear(vec3 c) { return pow(c, vec3(2.2)); }
void main() {
    vec3 albedo = ToLinear(vColor.rgb);
    vec3 color = albedo;
    vec3 toEye = normalize(uCamera - vWorld);
    if (vLit > 0.5) {
        vec3 n = normalize(vNormal);
        if (dot(n, toEye) < -0.2) {
            n = -n;  // the back of a two-sided surface
        }
        float wrap = dot(n, -uSunDirection) * 0.5 + 0.5;
        vec3 sky = ToLinear(uSkyTop) * 0.9 + vec3(0.08);
        vec3 bounce = vec3(0.32, 0.27, 0.2);
        vec3 ambient = mix(bounce, sky, n.y * 0.5 + 0.5);
        float rim = pow(1.0 - clamp(dot(n, toEye), 0.0, 1.0), 3.0) * 0.22;
        color = albedo * (uSunColor * wrap * wrap * 0.82 + ambient * 0.42) + vec3(rim) * (0.5 + 0.5 * albedo);
    }
    float distance = length(vWorld - uCamera) * uFogDensity;
    float fog = clamp(1.0 - exp(-distance * distance), 0.0, 1.0);
    color = mix(color, ToLinear(uSkyHorizon), fog);
    fragColor = vec4(pow(color, vec3(1.0 / 2.2)), vColor.a);
}
)";

// One triangle over the whole screen; each pixel finds its view ray and shades sky above the horizon
// and calm water far below it, both fading into the horizon colour.
constexpr std::string_view SKY_VERTEX = R"(
out vec2 vNdc;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vNdc = corner * 2.0 - 1.0;
    gl_Position = vec4(vNdc, 1.0, 1.0);
}
)";

constexpr std::string_view SKY_FRAGMENT = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyTop;
uniform vec3 uCamera;
uniform float uFogDensity;
out vec4 fragColor;
vec3 ToLinear(vec3 c) { return pow(c, vec3(2.2)); }
void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 ray = normalize(far.xyz / far.w - uCamera);
    vec3 horizon = ToLinear(uSkyHorizon);
    vec3 color;
    if (ray.y >= 0.0) {
        color = mix(horizon, ToLinear(uSkyTop), pow(clamp(ray.y * 1.4, 0.0, 1.0), 0.7));
    } else {
        float depth = (uCamera.y + 14.0) / max(-ray.y, 1e-4);
        vec2 at = uCamera.xz + ray.xz * depth;
        float ripple = 0.5 + 0.5 * sin(at.x * 0.35 + sin(at.y * 0.2) * 2.0) * sin(at.y * 0.3);
        vec3 water = mix(vec3(0.16, 0.42, 0.55), vec3(0.22, 0.5, 0.62), ripple);
        float d = depth * uFogDensity * 0.8;
        color = mix(ToLinear(water), horizon, clamp(1.0 - exp(-d * d), 0.0, 1.0));
    }
    fragColor = vec4(pow(color, vec3(1.0 / 2.2)), 1.0);
}
)";

// Screen UI and world texts: coloured triangles whose alpha is the atlas coverage.
constexpr std::string_view UI_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

// Coverage is read from the atlas's red channel and scales alpha alone: a colour alpha of 0.8 at
// coverage 0.5 comes out as 0.4, with its RGB unchanged.
constexpr std::string_view UI_FRAGMENT = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    fragColor = vColor * vec4(1.0, 1.0, 1.0, texture(uAtlas, vUv).r);
}
)";

}  // namespace

// The static is built on the first call and lives until the program ends, so callers may keep the
// reference. Its string views point at the constants above and own nothing. In this program a
// normal no longer than 0.5, such as a zero one, marks a vertex as unlit: it skips the sun and
// ambient terms but still gets fog.
const ShaderProgramSource& SceneShader() {
    static const ShaderProgramSource source{"scene", SCENE_VERTEX, SCENE_FRAGMENT};
    return source;
}

// Needs no vertex attributes, since positions come from gl_VertexID: vertices 0, 1 and 2 land at
// (-1, -1), (3, -1) and (-1, 3), which covers the screen with one triangle. Its depth is 1, the
// far plane.
const ShaderProgramSource& SkyShader() {
    static const ShaderProgramSource source{"sky", SKY_VERTEX, SKY_FRAGMENT};
    return source;
}

const ShaderProgramSource& UiShader() {
    static const ShaderProgramSource source{"ui", UI_VERTEX, UI_FRAGMENT};
    return source;
}

// Copies the sources, which is cheap because they are only views. A new program has to be added
// here by hand to be part of the list.
const std::vector<ShaderProgramSource>& AllShaderPrograms() {
    static const std::vector<ShaderProgramSource> all{SceneShader(), SkyShader(), UiShader(), DebugShader()};
    return all;
}

// GLSL wants #version ahead of everything but comments and white space, so it is put in front here
// and the bodies must not carry one of their own.
std::string WithPreamble(GlslDialect dialect, ShaderStage stage, std::string_view body) {
    std::string source = dialect == GlslDialect::Es300 ? "#version 300 es\n" : "#version 330 core\n";
    if (dialect == GlslDialect::Es300) {
        // ES has no default float precision in fragment shaders; high precision keeps the fog smooth.
        source += stage == ShaderStage::Fragment ? "precision highp float;\nprecision mediump sampler2D;\n"
                                                 : "precision highp float;\n";
    }
    source += body;
    return source;
}

}  // namespace tw
