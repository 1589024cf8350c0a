// The renderer's shaders. Written to the common ground of GLSL 3.30 core and GLSL ES 3.00:
// explicit attribute locations, in/out, texture(), texelFetch(), precision statements.
//
// Colours arrive as display colours. Lit shading squares them into a linear-ish space, lights
// there and takes the square root on the way out (a cheap gamma of 2); unlit, sprite and UI
// output is the colour itself, so a UI tint shows exactly as written.
#include "engine/render/shaders.h"

#include <vector>

#include "engine/render/gl_api.h"

namespace sb::shaders {

// Needs `uBoneCount` of at least 1 when SKINNED is defined: with 0, `min` yields -1 and the joint
// reads the matrix before this skin's block. The bone texture is 1024 texels wide and a matrix
// takes four, so a row holds exactly 256 and no matrix straddles two rows: base 250 and joint 10
// give matrix 260, texel 1040, so p = (16, 1). The shadow position is pushed 0.04 out along the
// normal so that a lit surface doesn't shadow itself. Fog with start 20 and end 60 has a factor of
// 0.025, so a vertex 40 away gets f = 0.5.
const char* kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
#ifdef SKINNED
layout(location = 4) in uvec4 aJoints;
layout(location = 5) in vec4 aWeights;
uniform highp sampler2D uBones;
uniform int uBoneBase;
uniform int uBoneCount;
mat4 Bone(uint j) {
  int b = (uBoneBase + min(int(j), uBoneCount - 1)) * 4;  // a joint past the skin holds the last
  ivec2 p = ivec2(b % 1024, b / 1024);
  return mat4(texelFetch(uBones, p, 0), texelFetch(uBones, p + ivec2(1, 0), 0),
              texelFetch(uBones, p + ivec2(2, 0), 0), texelFetch(uBones, p + ivec2(3, 0), 0));
}
uniform vec4 uColor;
uniform vec3 uEmissive;
#else
// Static meshes are always drawn instanced: pose, normal matrix, tint and glow per instance.
layout(location = 6) in vec4 aModel0;
layout(location = 7) in vec4 aModel1;
layout(location = 8) in vec4 aModel2;
layout(location = 9) in vec4 aModel3;
layout(location = 10) in vec3 aNormal0;
layout(location = 11) in vec3 aNormal1;
layout(location = 12) in vec3 aNormal2;
layout(location = 13) in vec4 aTint;
layout(location = 14) in vec3 aGlow;
#endif
uniform mat4 uViewProj;
uniform mat4 uShadowMat;
uniform vec3 uCamPos;
uniform vec2 uFogRange;      // start, 1 / (end - start); 0 = no fog
uniform vec3 uLightDir;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vShadow;
out vec3 vHemi;     // hemisphere ambient
out vec2 vSheen;    // specular, rim
out float vFog;
out vec4 vTint;
out vec3 vGlow;
#ifdef CHEAP_SHADING
out vec2 vWrap;     // the wrapped sun on the front face, on the back
#endif
void main() {
#ifdef SKINNED
  mat4 skin = Bone(aJoints.x) * aWeights.x + Bone(aJoints.y) * aWeights.y +
              Bone(aJoints.z) * aWeights.z + Bone(aJoints.w) * aWeights.w;
  vec4 wp = skin * vec4(aPos, 1.0);
  vec3 n = mat3(skin) * aNormal;
  vTint = uColor;
  vGlow = uEmissive;
#else
  vec4 wp = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPos, 1.0);
  vec3 n = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
  vTint = aTint;
  vGlow = aGlow;
#endif
  vNormal = n;
  vUv = aUv;
  vColor = aColor;
  vec3 nn = normalize(n);
  vShadow = (uShadowMat * vec4(wp.xyz + nn * 0.04, 1.0)).xyz;
#ifdef CHEAP_SHADING
  vTint *= aColor;  // the pixels then read one colour, not two
  vShadow = vShadow * 0.5 + 0.5;  // already in map coordinates
#endif
  // The slowly varying terms are worked out per vertex: on a software rasteriser every
  // instruction saved per pixel counts.
  vec3 toCam = uCamPos - wp.xyz;
  float dist = length(toCam);
  vec3 v = toCam / max(dist, 1e-4);
  vHemi = mix(uGroundAmbient, uSkyAmbient, nn.y * 0.5 + 0.5);
#ifdef CHEAP_SHADING
  // The cheap rungs light per vertex: the same on a flat face, a little softer on a round one.
  float sun = dot(nn, uLightDir);
  vWrap = clamp(vec2(sun, -sun) * 0.74 + 0.26, 0.0, 1.0);
#endif
  float h = max(dot(nn, normalize(uLightDir + v)), 0.0);
  h *= h; h *= h; h *= h; h *= h; h *= h;  // h^32 by squaring
  float r = 1.0 - max(dot(nn, v), 0.0);
  r *= r;
  vSheen = vec2(h * 0.22 * step(0.0, dot(nn, uLightDir)), r * r * 0.25);
  float f = uFogRange.y > 0.0 ? clamp((dist - uFogRange.x) * uFogRange.y, 0.0, 1.0) : 0.0;
  vFog = f * f * (3.0 - 2.0 * f);
  gl_Position = uViewProj * wp;
}
)";

// Shared lighting, put in front of the lit and water fragment shaders: hemisphere ambient, a wrapped sun, soft PCF shadows, a little sheen and fog.
const char* kLighting = R"(
uniform vec3 uLightDir;      // towards the sun
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;   // 1 / map size; 0 = no shadows
uniform highp sampler2DShadow uShadowMap;
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform vec2 uFogRange;      // start, 1 / (end - start); 0 = no fog
float ShadowAt(vec3 s) {
  if (uShadowTexel.x <= 0.0) return 1.0;
#ifdef CHEAP_SHADING
  // `s` is in map coordinates already. One bilinear comparison tap, a slightly harder edge for
  // half the lookups; past the map's sides its clamped edge (empty ground) answers, past its far
  // plane the reference is held at the plane, so both read as lit without a branch.
  return 1.0 - uShadowStrength * (1.0 - texture(uShadowMap, vec3(s.xy, min(s.z, 1.0))));
#else
  vec3 p = s * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // Two bilinear comparison taps half a texel apart: a soft edge for the price of two.
  vec2 o = uShadowTexel * 0.5;
  float v = texture(uShadowMap, vec3(p.xy - o, p.z)) + texture(uShadowMap, vec3(p.xy + o, p.z));
  return 1.0 - uShadowStrength * (1.0 - v * 0.5);
#endif
}
vec3 ApplyFog(vec3 c, vec3 world) {
  if (uFogRange.y <= 0.0) return c;
  float f = clamp((distance(world, uCamPos) - uFogRange.x) * uFogRange.y, 0.0, 1.0);
  return mix(c, uFogColor, f * f * (3.0 - 2.0 * f));
}
)";

// Compiles only with kLighting in front, which declares `ShadowAt`, the light and the fog colour.
// An unlit surface returns before the squaring, so its colour comes out as written apart from glow
// and fog. A lit one is squared and rooted back: 0.5 becomes 0.25, and under light of exactly 1
// returns as 0.5. Glow is squared too, to survive the same root. The wrapped sun is 1 facing the
// light, 0.26 side-on and reaches 0 at a dot product of about -0.35. Shadow dims the sun and its
// highlight but not the ambient or the rim. Fog is mixed in after the root because its colour is a
// display colour.
const char* kLitFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vShadow;
in vec3 vHemi;
in vec2 vSheen;
in float vFog;
in vec4 vTint;
in vec3 vGlow;
#ifdef CHEAP_SHADING
in vec2 vWrap;
#endif
uniform int uUseTex;
uniform sampler2D uTex;
uniform int uUnlit;
layout(location = 0) out vec4 fragColor;
void main() {
#ifdef CHEAP_SHADING
  vec4 base = vTint;
#else
  vec4 base = vTint * vColor;
#endif
  if (uUseTex != 0) base *= texture(uTex, vUv);
  if (uUnlit != 0) {
    fragColor = vec4(mix(base.rgb + vGlow, uFogColor, vFog), base.a);
    return;
  }
  vec3 albedo = base.rgb * base.rgb;
#ifdef CHEAP_SHADING
  float wrapped = gl_FrontFacing ? vWrap.x : vWrap.y;
#else
  vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
  float wrapped = clamp(dot(n, uLightDir) * 0.74 + 0.26, 0.0, 1.0);
#endif
  float sh = ShadowAt(vShadow);
  vec3 c = albedo * (vHemi + uLightColor * (wrapped * sh)) + uLightColor * (vSheen.x * sh) +
           uSkyAmbient * (vSheen.y * (0.4 + albedo)) + vGlow * vGlow;
  fragColor = vec4(mix(sqrt(c), uFogColor, vFog), base.a);
}
)";

// Places vertices by the same skinning and instancing sums as kLitVertex, and reads them from the
// same attribute locations, so one vertex layout can feed both. Change the two together: if the
// pose or the bone lookup differs here, the depth no longer matches the mesh that is drawn and its
// shadow comes away from it. `uViewProj` is the view that the depth is wanted from. Normals,
// colours and texture coordinates are left out because depth depends on position alone.
const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPos;
#ifdef SKINNED
layout(location = 4) in uvec4 aJoints;
layout(location = 5) in vec4 aWeights;
uniform highp sampler2D uBones;
uniform int uBoneBase;
uniform int uBoneCount;
mat4 Bone(uint j) {
  int b = (uBoneBase + min(int(j), uBoneCount - 1)) * 4;  // a joint past the skin holds the last
  ivec2 p = ivec2(b % 1024, b / 1024);
  return mat4(texelFetch(uBones, p, 0), texelFetch(uBones, p + ivec2(1, 0), 0),
              texelFetch(uBones, p + ivec2(2, 0), 0), texelFetch(uBones, p + ivec2(3, 0), 0));
}
#else
layout(location = 6) in vec4 aModel0;
layout(location = 7) in vec4 aModel1;
layout(location = 8) in vec4 aModel2;
layout(location = 9) in vec4 aModel3;
#endif
uniform mat4 uViewProj;
void main() {
#ifdef SKINNED
  mat4 skin = Bone(aJoints.x) * aWeights.x + Bone(aJoints.y) * aWeights.y +
              Bone(aJoints.z) * aWeights.z + Bone(aJoints.w) * aWeights.w;
  gl_Position = uViewProj * (skin * vec4(aPos, 1.0));
#else
  gl_Position = uViewProj * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPos, 1.0));
#endif
}
)";

// The useful result is the depth that the rasteriser writes by itself. The constant colour matters
// only where the target has a colour attachment, and no texture is read, so transparent parts of a
// texture still cast as solid.
const char* kDepthFragment = R"(
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Water: three travelling waves displace a grid; their slopes give the normal.
const char* kWaterVertex = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat4 uShadowMat;
uniform float uTime;
uniform vec3 uWave;  // height, 2 pi / length, speed
out vec3 vWorld;
out vec3 vNormal;
out vec3 vShadow;
out float vCrest;
#ifdef CHEAP_SHADING
// The cheap rungs work out the sky's reflection, the sun's sheen and the fog per vertex; only
// the shore's colour and foam, which change within a grid cell, stay per pixel.
uniform vec3 uCamPos;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec2 uFogRange;
out vec4 vSky;      // reflected sky, its share of the colour
out vec3 vSheen;
out float vFog;
#endif
void main() {
  vec4 wp = uModel * vec4(aPos, 1.0);
  vec2 d0 = vec2(0.8, 0.6), d1 = vec2(-0.45, 0.89), d2 = vec2(0.2, -0.98);
  float k = uWave.y, t = uTime * uWave.z, a = uWave.x;
  float p0 = dot(d0, wp.xz) * k + t * 1.3;
  float p1 = dot(d1, wp.xz) * k * 1.7 + t * 1.9;
  float p2 = dot(d2, wp.xz) * k * 2.9 + t * 2.6;
  float h = a * (sin(p0) + 0.5 * sin(p1) + 0.25 * sin(p2));
  vec2 g = a * (d0 * k * cos(p0) + 0.5 * d1 * k * 1.7 * cos(p1) + 0.25 * d2 * k * 2.9 * cos(p2));
  wp.y += h;
  vWorld = wp.xyz;
  vNormal = normalize(vec3(-g.x, 1.0, -g.y));
  vCrest = a > 0.0 ? h / (a * 1.75) : 0.0;
  vShadow = (uShadowMat * vec4(wp.xyz, 1.0)).xyz;
#ifdef CHEAP_SHADING
  vShadow = vShadow * 0.5 + 0.5;
  vec3 toCam = uCamPos - wp.xyz;
  float dist = length(toCam);
  vec3 v = toCam / max(dist, 1e-4);
  float fres = 1.0 - max(dot(vNormal, v), 0.0);
  fres *= fres;
  fres *= fres;
  vec3 r = reflect(-v, vNormal);
  vSky = vec4(mix(uSkyHorizon, uSkyTop, clamp(r.y * 1.5, 0.0, 1.0)), 0.15 + fres * 0.6);
  // A broad sheen in place of the sharp glint, which a vertex grid would break into spots.
  float glint = max(dot(r, uLightDir), 0.0);
  glint *= glint; glint *= glint; glint *= glint; glint *= glint;  // ^16
  vSheen = uLightColor * glint * 0.35;
  float f = uFogRange.y > 0.0 ? clamp((dist - uFogRange.x) * uFogRange.y, 0.0, 1.0) : 0.0;
  vFog = f * f * (3.0 - 2.0 * f);
#endif
  gl_Position = uViewProj * wp;
}
)";

// Needs kLighting in front. `shore` is the signed distance to the edge of the nearest foam circle,
// negative inside it; with no circles it stays at 1e6, which leaves deep water and foam on wave
// crests only. `band` repeats every two foam widths and its rings travel outward at 0.7 widths a
// second, fading out between 0.6 and 2.2 widths. Each circle's width must be above zero because it
// is a divisor. The `step` cuts foam off more than 0.2 inside a circle. The circle array holds
// eight, so the loop bound and the array size must change together.
const char* kWaterFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vShadow;
in float vCrest;
uniform vec3 uDeep;
uniform vec3 uShallow;
uniform vec3 uFoam;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform float uTime;
uniform int uFoamCount;
uniform vec4 uFoamCircles[8];  // x, z, radius, foam width
#ifdef CHEAP_SHADING
in vec4 vSky;
in vec3 vSheen;
in float vFog;
#endif
layout(location = 0) out vec4 fragColor;
void main() {
  float shore = 1e6;
  float width = 1.0;
  for (int i = 0; i < 8; ++i) {
    if (i >= uFoamCount) break;
    float d = length(vWorld.xz - uFoamCircles[i].xy) - uFoamCircles[i].z;
    if (d < shore) { shore = d; width = uFoamCircles[i].w; }
  }
  float shallow = 1.0 - smoothstep(0.0, 9.0, shore);
  vec3 water = mix(uDeep, uShallow, clamp(shallow * 0.85 + vCrest * 0.12, 0.0, 1.0));
#ifdef RECEIVE_SHADOWS
  float sh = ShadowAt(vShadow);
#else
  float sh = 1.0;
#endif
#ifdef CHEAP_SHADING
  vec3 c = mix(water, vSky.rgb, vSky.a) * mix(0.78, 1.0, sh) + vSheen * sh;
  float foam = 1.0 - smoothstep(0.0, width, shore);
#else
  vec3 n = normalize(vNormal);
  vec3 v = normalize(uCamPos - vWorld);
  float fres = 1.0 - max(dot(n, v), 0.0);
  fres *= fres;
  fres *= fres;
  vec3 r = reflect(-v, n);
  vec3 sky = mix(uSkyHorizon, uSkyTop, clamp(r.y * 1.5, 0.0, 1.0));
  vec3 c = mix(water, sky, 0.15 + fres * 0.6);
  c *= mix(0.78, 1.0, sh);
  float glint = max(dot(r, uLightDir), 0.0);
  glint *= glint; glint *= glint; glint *= glint; glint *= glint;
  glint *= glint; glint *= glint; glint *= glint;  // ^128
  c += uLightColor * glint * 1.6 * sh;
  float wob = sin(vWorld.x * 1.9 + uTime * 1.3) * sin(vWorld.z * 1.7 - uTime * 1.1);
  float foam = 1.0 - smoothstep(0.0, width, shore + wob * 0.18 * width);
#endif
  float band = fract(shore / width * 0.5 - uTime * 0.35);
  float ring = smoothstep(0.0, 0.1, band) * (1.0 - smoothstep(0.12, 0.26, band));
  ring *= 1.0 - smoothstep(width * 0.6, width * 2.2, shore);
  foam = clamp(max(foam, ring * 0.7) + max(vCrest - 0.7, 0.0) * 1.5, 0.0, 1.0);
  c = mix(c, uFoam, foam * step(-0.2, shore));
#ifdef CHEAP_SHADING
  fragColor = vec4(mix(c, uFogColor, vFog), 1.0);
#else
  fragColor = vec4(ApplyFog(c, vWorld), 1.0);
#endif
}
)";

// Sky: a full-screen triangle at the far plane; each pixel works out its view ray.
const char* kSkyVertex = R"(
layout(location = 0) in vec2 aPos;
out vec2 vNdc;
void main() {
  vNdc = aPos;
  gl_Position = vec4(aPos, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(
in vec2 vNdc;
uniform mat3 uCamRot;
uniform vec2 uTanHalf;  // x, y
uniform float uFlipY;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uBelow;
uniform vec3 uCloud;
uniform float uCloudAmount;
uniform float uRotation;  // radians
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform float uTime;
layout(location = 0) out vec4 fragColor;
float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float Noise(vec2 p) {
  vec2 i = floor(p), f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  return mix(mix(Hash(i), Hash(i + vec2(1, 0)), u.x), mix(Hash(i + vec2(0, 1)), Hash(i + vec2(1, 1)), u.x), u.y);
}
void main() {
  vec3 dir = normalize(uCamRot * vec3(vNdc.x * uTanHalf.x, vNdc.y * uFlipY * uTanHalf.y, 1.0));
  float y = dir.y;
  vec3 c;
  if (y >= 0.0) {
    c = mix(uHorizon, uZenith, pow(y, 0.6));
    float s = sin(uRotation), co = cos(uRotation);
    vec2 p = vec2(co * dir.x - s * dir.z, s * dir.x + co * dir.z) / (y + 0.12) * 1.6;
    float n = Noise(p) * 0.55 + Noise(p * 2.1 + 3.7) * 0.3 + Noise(p * 4.3 + 9.1) * 0.15;
    float cloud = smoothstep(1.0 - uCloudAmount, 1.05 - uCloudAmount * 0.55, n) * smoothstep(0.0, 0.18, y);
    c = mix(c, uCloud, cloud * 0.85);
  } else {
    c = mix(uHorizon, uBelow, smoothstep(0.0, 0.12, -y));
  }
  float sun = max(dot(dir, uSunDir), 0.0);
  c += uSunColor * (pow(sun, 600.0) * 1.5 + pow(sun, 24.0) * 0.18);
  fragColor = vec4(c, 1.0);
}
)";

// Particles, lines and world sprites: pre-built world-space quads.
const char* kSpriteVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Nearly invisible pixels are dropped before blending and leave no depth behind. The limit of
// 0.003 lies below one step of 8-bit alpha (1/255, about 0.0039), so no visible edge is cut.
// Neither lighting nor fog is applied here.
const char* kSpriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
layout(location = 0) out vec4 fragColor;
void main() {
  vec4 c = vColor * texture(uTex, vUv);
  if (c.a <= 0.003) discard;
  fragColor = c;
}
)";

// Maps positions with the origin at the top left and y downwards to clip space, where y points up.
// On a 540 by 960 screen the point (270, 240) becomes (0, 0.5). `uScreen` must be in the same
// units as the positions and must not be zero in either direction.
const char* kUiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// The texture is always sampled, so a plain coloured shape needs a white texture bound, which
// leaves its vertex colour unchanged.
const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vColor * texture(uTex, vUv); }
)";

namespace {

// Compiles one stage and returns its shader, which the caller must delete, or 0 after a failure,
// when nothing is left to free. `kind` also picks the prefix of the message, so a failed build
// says which stage broke.
unsigned Compile(unsigned kind, const std::string& source, std::string* error) {
  using namespace gl;
  GLuint s = glCreateShader(kind);
  const char* text = source.c_str();
  // The null length array makes GL read up to the terminating zero. GL copies the text during the
  // call, so the caller's temporary string may go away afterwards.
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // The reported length counts the terminating zero and is 0 when the driver has no log. Keeping
    // at least one zeroed char makes `log.data()` a valid, possibly empty, C string in that case
    // too.
    std::vector<char> log(size_t(len > 1 ? len : 1));
    glGetShaderInfoLog(s, GLsizei(log.size()), nullptr, log.data());
    if (error) *error = std::string(kind == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + log.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

// Glues each stage together as header, defines, then source, compiles both and links them. It
// needs a current GL context. Both stages get the same `defines`, which keeps their inputs and
// outputs matched: CHEAP_SHADING, for one, adds `vWrap` to the lit vertex shader's outputs and to
// the fragment shader's inputs. The caller owns the returned program; 0 means failure, with the
// reason in `error` unless that is null.
unsigned Build(const char* vertex, const char* fragment, const std::string& defines, bool gles,
               std::string* error) {
  using namespace gl;
  // The version line has to open the text, since GLSL allows only comments and white space before
  // it. That is why the shader strings carry none of their own.
  std::string head = gles ? "#version 300 es\n" : "#version 330 core\n";
  // GLSL ES gives fragment shaders no default precision for floats, and none to shadow samplers in
  // either stage, so without these lines the ES build fails. Desktop GLSL accepts them with no
  // effect.
  head += "precision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
  // Inserted as is, so each define must end in its own newline; otherwise it would run into the
  // first line of the shader.
  head += defines;
  // A vertex error returns at once without trying the fragment stage, so `error` holds the message
  // of the first stage that failed.
  GLuint vs = Compile(GL_VERTEX_SHADER, head + vertex, error);
  if (!vs) return 0;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, head + fragment, error);
  if (!fs) {
    // The vertex shader has already compiled by now and would leak if this path just returned.
    glDeleteShader(vs);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // An attached shader is only marked for deletion and lives on until its program goes. Doing this
  // before the link check leaves the program as the one object to clean up, whether linking worked
  // or not.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  // Stages that compile on their own can still fail here, for instance when a fragment input has
  // no matching vertex output or a uniform is declared with different types in the two.
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(size_t(len > 1 ? len : 1));
    glGetProgramInfoLog(p, GLsizei(log.size()), nullptr, log.data());
    if (error) *error = std::string("link: ") + log.data();
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

}  // namespace sb::shaders
