#include "engine/render/Shaders.h"

namespace engine {

namespace {

// the mesh and per-instance attributes (names the device binds to fixed locations) and the
// matrices every instanced vertex stage reads
constexpr const char* kInstanceInputs = R"(
in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;
in vec4 iModel0;
in vec4 iModel1;
in vec4 iModel2;
in vec4 iModel3;
in vec4 iColor;
in vec4 iExtra;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec2 uTiling;
uniform vec2 uOffset;  // the main texture's offset, after the tiling
)";

// the camera's colour grade, folded into what the world shaders draw (identity when the
// camera has none): see ColorGrade; an additive draw's matrix has no offset
constexpr const char* kGrade = R"(
uniform vec4 uColorGrade;  // the colour's weight, its luminance's, the offset
vec3 Graded(vec3 c) {
    c = clamp(c, 0.0, 1.0);
    return uColorGrade.x * c + (uColorGrade.y * dot(c, vec3(0.2126, 0.7152, 0.0722)) + uColorGrade.z);
}
)";

constexpr const char* kUnlitVertex = R"(out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vExtra;
out vec4 vLight;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // inverse-transpose of a rotation-and-scale matrix without the inverse
    vec3 s2 = vec3(dot(iModel0.xyz, iModel0.xyz), dot(iModel1.xyz, iModel1.xyz), dot(iModel2.xyz, iModel2.xyz));
    vNormal = mat3(model) * (aNormal / max(s2, vec3(1e-8)));
    vWorld = world.xyz;
    vUv = aUv * uTiling + uOffset;
    vColor = iColor;
    vExtra = iExtra;
    vLight = uLightViewProj * world;
    gl_Position = uViewProj * world;
}
)";

}  // namespace

ShaderDesc Shaders::Lit() {
    ShaderDesc d;
    d.name = "Standard";
    // light is worked out per vertex (the built-in shapes are finely divided, and flat faces
    // light evenly anyway); the pixel only adds texture, shadow and fog, which keeps a full
    // screen of floor cheap on a software rasteriser
    d.vertexSource = std::string(kInstanceInputs) + R"(uniform vec3 uSunDirection;   // towards the sun
uniform vec3 uSunColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform vec3 uCameraPosition;
uniform vec2 uFogRange;
uniform vec2 uShadowFade;  // metres from the camera where shadows start to fade and where they end
out vec2 vUv;
out vec4 vColor;
out vec4 vLight;
out vec3 vAmbient;   // light that shadows do not take away, plus emission
out vec3 vDirect;    // the sun's diffuse light
out vec3 vSpecular;  // the sun's highlight
out float vFog;
out float vReceive;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // inverse-transpose of a rotation-and-scale matrix without the inverse
    vec3 s2 = vec3(dot(iModel0.xyz, iModel0.xyz), dot(iModel1.xyz, iModel1.xyz), dot(iModel2.xyz, iModel2.xyz));
    vec3 n = normalize(mat3(model) * (aNormal / max(s2, vec3(1e-8))));
    vec3 toCamera = uCameraPosition - world.xyz;
    float distance = length(toCamera);
    vec3 v = toCamera / max(distance, 1e-4);
    float ndl = dot(n, uSunDirection);
    // a little wrap keeps the turned-away sides of round shapes from going flat
    float diffuse = clamp((ndl + 0.15) / 1.15, 0.0, 1.0);
    vec3 h = normalize(uSunDirection + v);
    float spec = pow(max(dot(n, h), 0.0), 40.0) * 0.22 * step(0.0, ndl);
    float rim = 1.0 - max(dot(n, v), 0.0);
    rim = rim * rim * rim * 0.12;
    vAmbient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5) * iColor.rgb + rim * uSkyColor + iExtra.rgb;
    vDirect = uSunColor * diffuse * iColor.rgb;
    vSpecular = uSunColor * spec;
    float fog = clamp((distance - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    vFog = fog * fog;
    vReceive = iExtra.w * clamp((uShadowFade.y - distance) / max(uShadowFade.y - uShadowFade.x, 0.001), 0.0, 1.0);
    vUv = aUv * uTiling + uOffset;
    vColor = iColor;
    vLight = uLightViewProj * world;
    gl_Position = uViewProj * world;
}
)";
    d.fragmentSource = std::string(kGrade) + R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vLight;
in vec3 vAmbient;
in vec3 vDirect;
in vec3 vSpecular;
in float vFog;
in float vReceive;  // how much shadow the point takes: 0 none, 1 all (faded with distance)
uniform sampler2D uAlbedo;
uniform sampler2DShadow uShadowMap;
uniform vec3 uFogColor;
uniform float uShadowStrength;  // 0: no shadow map bound
uniform float uShadowSoftTexel;  // 0: one tap; else one texel, for four taps round the point
uniform float uShadowBias;  // depth a caster may be ahead of the point and still leave it lit
out vec4 fragColor;

float Shadow() {
    if (uShadowStrength <= 0.0 || vReceive <= 0.0) return 1.0;
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // one filtered tap: the comparison is bilinear over 2x2 texels, which softens the edge
    float lit;
    if (uShadowSoftTexel > 0.0) {
        // four filtered taps half a texel apart cover 3x3 texels: a wider, smoother edge
        float o = uShadowSoftTexel * 0.5;
        lit = 0.25 * (texture(uShadowMap, vec3(p.xy + vec2(-o, -o), p.z - uShadowBias)) +
                      texture(uShadowMap, vec3(p.xy + vec2(o, -o), p.z - uShadowBias)) +
                      texture(uShadowMap, vec3(p.xy + vec2(-o, o), p.z - uShadowBias)) +
                      texture(uShadowMap, vec3(p.xy + vec2(o, o), p.z - uShadowBias)));
    } else {
        lit = texture(uShadowMap, vec3(p.xy, p.z - uShadowBias));
    }
    return mix(1.0, lit, uShadowStrength * vReceive);
}

void main() {
    vec4 texel = texture(uAlbedo, vUv);
    float shadow = Shadow();
    vec3 lit = (vAmbient + vDirect * shadow) * texel.rgb + vSpecular * shadow;
    fragColor = vec4(Graded(mix(lit, uFogColor, vFog)), vColor.a * texel.a);
}
)";
    return d;
}

ShaderDesc Shaders::Unlit() {
    ShaderDesc d;
    d.name = "Unlit";
    d.vertexSource = std::string(kInstanceInputs) + kUnlitVertex;
    d.fragmentSource = std::string(kGrade) + R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vExtra;
in vec4 vLight;
uniform sampler2D uAlbedo;
out vec4 fragColor;
void main() {
    vec4 base = vColor * texture(uAlbedo, vUv);
    fragColor = vec4(Graded(base.rgb + vExtra.rgb), base.a);
}
)";
    return d;
}

ShaderDesc Shaders::ShadowDepth() {
    ShaderDesc d;
    d.name = "ShadowDepth";
    // Only depth is written (colour writes are off), but the pixel stage reads two whole
    // four-component inputs, as the sky's and the interface's do: a software rasteriser builds
    // one triangle set-up per input layout, so the first frame needs one for all three. The
    // inputs are the light-space position and the instance's colour.
    d.vertexSource = R"(
in vec3 aPosition;
in vec4 iModel0;
in vec4 iModel1;
in vec4 iModel2;
in vec4 iModel3;
in vec4 iColor;
uniform mat4 uLightViewProj;
out vec4 vLight;
out vec4 vColor;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vLight = uLightViewProj * model * vec4(aPosition, 1.0);
    vColor = iColor;
    gl_Position = vLight;
}
)";
    d.fragmentSource = R"(
in vec4 vLight;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor * vLight; }
)";
    return d;
}

ShaderDesc Shaders::Sky() {
    ShaderDesc d;
    d.name = "Skybox";
    // the view ray is interpolated in homogeneous form from the corners, which is exact, so the
    // pixel only normalises it
    d.vertexSource = R"(
in vec3 aPosition;
uniform mat4 uInverseViewProj;
out vec4 vFar;
out vec4 vNear;
void main() {
    vFar = uInverseViewProj * vec4(aPosition.xy, 1.0, 1.0);
    vNear = uInverseViewProj * vec4(aPosition.xy, -1.0, 1.0);
    gl_Position = vec4(aPosition.xy, 1.0, 1.0);
}
)";
    d.fragmentSource = std::string(kGrade) + R"(
in vec4 vFar;
in vec4 vNear;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(vFar.xyz / vFar.w - vNear.xyz / vNear.w);
    float h = dir.y;
    // square roots bend the gradient so most of the change sits near the horizon
    vec3 sky = mix(uHorizon, uZenith, sqrt(clamp(h, 0.0, 1.0)));
    vec3 ground = mix(uHorizon, uGround, sqrt(clamp(-h * 2.0, 0.0, 1.0)));
    vec3 c = h >= 0.0 ? sky : ground;
    float s = max(dot(dir, uSunDirection), 0.0);
    float s2 = s * s;
    float s4 = s2 * s2;
    float s16 = s4 * s4 * s4 * s4;
    float s256 = s16 * s16;
    s256 *= s256;  // s^512 for the disc, s^16 for the glow
    c += uSunColor * (s256 * 1.2 + s16 * 0.16) * step(0.0, h + 0.02);
    fragColor = vec4(Graded(c), 1.0);
}
)";
    return d;
}

ShaderDesc Shaders::Ui() {
    ShaderDesc d;
    d.name = "Ui";
    // The pixel stage reads two whole four-component inputs, as the sky's does: a software
    // rasteriser builds one triangle set-up per input layout, so the first frame needs one for
    // both. The uv attribute has two components in the buffer; read as four it brings z = 0
    // and w = 1, used as a brightness offset and scale (values the compiler cannot fold away,
    // which would shrink the layout again).
    d.vertexSource = R"(
in vec3 aPosition;
in vec4 aUiUv;
in vec4 aUiColor;
uniform vec2 uTargetSize;
out vec4 vUv;
out vec4 vColor;
void main() {
    vUv = aUiUv;
    vColor = aUiColor;
    gl_Position = vec4(aPosition.xy / uTargetSize * 2.0 - 1.0, 0.0, 1.0);
}
)";
    d.fragmentSource = R"(
in vec4 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 c = vColor * texture(uTexture, vUv.xy);
    fragColor = vec4(c.rgb * vUv.w + vUv.z, c.a);
}
)";
    return d;
}

ShaderDesc Shaders::DebugLine() {
    ShaderDesc d;
    d.name = "DebugLine";
    d.vertexSource = R"(
in vec3 aPosition;
in vec4 aUiColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    vColor = aUiColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";
    d.fragmentSource = std::string(kGrade) + R"(
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(Graded(vColor.rgb), vColor.a);
}
)";
    return d;
}

ShaderDesc Shaders::Particle() {
    ShaderDesc d;
    d.name = "Particle";
    // iModel3.xyz is the particle's centre and iModel0.x its size; the square is spread along
    // the view's right and up, so it faces the camera in every view
    d.vertexSource = R"(
in vec3 aPosition;
in vec2 aUv;
in vec4 iModel0;
in vec4 iModel3;
in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec3 world = iModel3.xyz + (uCameraRight * aPosition.x + uCameraUp * aPosition.y) * iModel0.x;
    vUv = aUv;
    vColor = iColor;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";
    d.fragmentSource = std::string(kGrade) + R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAlbedo;
uniform float uSoftSpot;  // 1: no texture, a round spot with a soft edge
out vec4 fragColor;
void main() {
    vec4 texel = texture(uAlbedo, vUv);
    // a round spot, solid in its middle and soft over its outer third
    float r = length(vUv * 2.0 - 1.0);
    float spot = clamp((1.0 - r) * 3.0, 0.0, 1.0);
    float a = mix(texel.a, spot * spot * (3.0 - 2.0 * spot), uSoftSpot);
    fragColor = vec4(Graded(vColor.rgb * texel.rgb), vColor.a * a);
}
)";
    return d;
}

namespace {

// the full-screen triangle's vertex stage of the image effects: the source's UV from the
// triangle's corners, shifted by the material's "_MainTex" offset
constexpr const char* kBlitVertex = R"(
in vec3 aPosition;
uniform vec2 uMainTexOffset;
out vec2 vUv;
void main() {
    vUv = aPosition.xy * 0.5 + 0.5 + uMainTexOffset;
    gl_Position = vec4(aPosition.xy, 0.0, 1.0);
}
)";

}  // namespace

ShaderDesc Shaders::Copy() {
    ShaderDesc d;
    d.name = "Copy";
    d.vertexSource = kBlitVertex;
    d.fragmentSource = R"(
in vec2 vUv;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() { fragColor = vec4(texture(_MainTex, vUv).rgb, 1.0); }
)";
    return d;
}

ShaderDesc Shaders::ColorGrade() {
    ShaderDesc d;
    d.name = "ColorGrade";
    d.vertexSource = kBlitVertex;
    d.fragmentSource = R"(
in vec2 vUv;
uniform sampler2D _MainTex;
uniform float _Brightness;
uniform float _Contrast;
uniform float _Saturation;
out vec4 fragColor;
void main() {
    vec3 c = texture(_MainTex, vUv).rgb * _Brightness;
    float luma = dot(c, vec3(0.2126, 0.7152, 0.0722));
    c = mix(vec3(luma), c, _Saturation);
    c = (c - 0.5) * _Contrast + 0.5;
    fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";
    return d;
}

}  // namespace engine
