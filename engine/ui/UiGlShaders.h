// The GLSL 3.30 sources of the UI pass: screen-space quads in window pixels, tinted and
// textured, cut to a clip rectangle per vertex, with an optional radial fill.
#pragma once

#include "engine/render/GlShaders.h"  // Required for: TG_GLSL_VERSION

namespace engine::ui::gl_shaders {

inline constexpr const char* k_UiVertex = TG_GLSL_VERSION R"glsl(
layout(location = 0) in vec2 a_Position;  // window pixels, y down
layout(location = 1) in vec2 a_UV;
layout(location = 2) in vec4 a_Color;
layout(location = 3) in vec4 a_Clip;      // min x, min y, max x, max y in window pixels
layout(location = 4) in vec4 a_Fill;      // radial on (0/1), amount, origin 0-3, clockwise (0/1)
layout(location = 5) in vec2 a_Local;     // 0..1 across the quad, y down

uniform vec2 u_Viewport;

out vec2 v_UV;
out vec4 v_Color;
out vec2 v_Pixel;
flat out vec4 v_Clip;
flat out vec4 v_Fill;
out vec2 v_Local;

void main()
{
    vec2 ndc = vec2(a_Position.x / u_Viewport.x * 2.0 - 1.0, 1.0 - a_Position.y / u_Viewport.y * 2.0);
    gl_Position = vec4(ndc, 0.0, 1.0);
    v_UV = a_UV;
    v_Color = a_Color;
    v_Pixel = a_Position;
    v_Clip = a_Clip;
    v_Fill = a_Fill;
    v_Local = a_Local;
}
)glsl";

inline constexpr const char* k_UiFragment = TG_GLSL_VERSION R"glsl(
in vec2 v_UV;
in vec4 v_Color;
in vec2 v_Pixel;
flat in vec4 v_Clip;
flat in vec4 v_Fill;
in vec2 v_Local;

uniform sampler2D u_Texture;

out vec4 o_Color;

const float k_Tau = 6.28318530718;

// Angle of the pixel around the quad's centre, swept from the fill's origin (bottom, right,
// top, left) in the fill's direction, in 0..tau. Screen y runs down, so atan grows clockwise.
float SweptAngle()
{
    vec2 d = v_Local - vec2(0.5);
    float origin = int(v_Fill.z) == 0 ? 0.25 : int(v_Fill.z) == 1 ? 0.0 : int(v_Fill.z) == 2 ? 0.75 : 0.5;
    float angle = mod(atan(d.y, d.x) / k_Tau - origin + 2.0, 1.0);
    if (v_Fill.w < 0.5) {
        angle = mod(1.0 - angle, 1.0);
    }
    return angle * k_Tau;
}

void main()
{
    if (v_Pixel.x < v_Clip.x || v_Pixel.y < v_Clip.y || v_Pixel.x >= v_Clip.z || v_Pixel.y >= v_Clip.w) {
        discard;
    }
    if (v_Fill.x > 0.5 && SweptAngle() > v_Fill.y * k_Tau) {
        discard;
    }
    o_Color = texture(u_Texture, v_UV) * v_Color;
}
)glsl";

// The same without the radial fill or the clip test, for the quads that have no fill: most of
// them. A software renderer runs both sides of a branch on every pixel, the arc tangent
// included, so the plain quads need a shader of their own; they are cut to their clip
// rectangle before they are drawn, so the rasteriser already keeps to it.
inline constexpr const char* k_UiPlainFragment = TG_GLSL_VERSION R"glsl(
in vec2 v_UV;
in vec4 v_Color;

uniform sampler2D u_Texture;

out vec4 o_Color;

void main()
{
    o_Color = texture(u_Texture, v_UV) * v_Color;
}
)glsl";

}  // namespace engine::ui::gl_shaders
