// The GLSL 3.30 sources of the GL backend: the lit, instanced surface shader (textured and
// plain) and the sky's bands drawn behind everything. Attribute locations are fixed here and in GlRenderer.
#pragma once

// Every shader's first line: GLSL 3.30 for the desktop's GL 3.3 core context; in a browser,
// GLSL ES 3.00 for WebGL 2, whose fragment shaders must state a float precision.
#ifdef __EMSCRIPTEN__
#define TG_GLSL_VERSION "#version 300 es\nprecision highp float;\nprecision highp int;\n"
#else
#define TG_GLSL_VERSION "#version 330 core\n"
#endif

namespace engine::gl_shaders {

// Per-vertex attributes 0-3, per-instance world matrix 4-7, tint 8 and the part of the texture
// the UVs map onto 9 (a glyph of the labels' page). Light and the distance
// for fog are worked out per vertex and only interpolated per pixel: the shapes are low-poly
// primitives whose faces are flat or gently curved, and on a software renderer the pixels,
// not the vertices, are what a frame costs.
inline constexpr const char* k_SurfaceVertex = TG_GLSL_VERSION R"glsl(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_UV;
layout(location = 3) in vec4 a_Color;
layout(location = 4) in mat4 a_World;
layout(location = 8) in vec4 a_Tint;
layout(location = 9) in vec4 a_UvRect;  // scale in xy, offset in zw

uniform mat4 u_ViewProjection;
uniform vec4 u_TextureTransform;  // scale in xy, offset in zw
uniform bool u_Lit;
uniform vec3 u_ToLight;
uniform vec3 u_LightColor;
uniform vec3 u_AmbientColor;
uniform vec3 u_CameraPosition;
uniform vec4 u_MaterialColor;

out vec2 v_UV;             // where in the stored image, top row first
out vec4 v_Color;          // material colour x vertex colour x tint x light
out float v_EyeDistance;

void main()
{
    vec4 world = a_World * vec4(a_Position, 1.0);
    vec4 color = u_MaterialColor * a_Color * a_Tint;
    if (u_Lit) {
        // The inverse transpose of a rotation-and-scale matrix is the matrix divided by the
        // squared scale of each axis: cheaper than an inverse per vertex.
        mat3 linear = mat3(a_World);
        vec3 squaredScale = vec3(dot(linear[0], linear[0]), dot(linear[1], linear[1]), dot(linear[2], linear[2]));
        vec3 n = normalize(linear * (a_Normal / max(squaredScale, vec3(1e-12))));
        color.rgb *= u_AmbientColor + u_LightColor * max(dot(n, u_ToLight), 0.0);
    }
    // UV (0, 0) is the image's bottom left, and images are stored top row first.
    vec2 uv = (a_UV * u_TextureTransform.xy + u_TextureTransform.zw) * a_UvRect.xy + a_UvRect.zw;
    v_UV = vec2(uv.x, 1.0 - uv.y);
    v_Color = color;
    v_EyeDistance = length(world.xyz - u_CameraPosition);
    gl_Position = u_ViewProjection * world;
}
)glsl";

inline constexpr const char* k_SurfaceFragment = TG_GLSL_VERSION R"glsl(
in vec2 v_UV;
in vec4 v_Color;
in float v_EyeDistance;

uniform sampler2D u_Texture;
uniform vec2 u_FogRange;  // where fog starts, and one over the distance over which it thickens
uniform vec3 u_FogColor;

out vec4 o_Color;

void main()
{
    vec4 albedo = texture(u_Texture, v_UV) * v_Color;
    // Without fog the range is set so that this is 0 everywhere.
    float fog = clamp((v_EyeDistance - u_FogRange.x) * u_FogRange.y, 0.0, 1.0);
    o_Color = vec4(mix(albedo.rgb, u_FogColor, fog), albedo.a);
}
)glsl";

// The same surface without a texture: most of the run's surfaces are plain colours, and on a
// software renderer the texture fetch of every pixel is a good part of a frame's cost. The
// result is the textured shader's with a white texture.
inline constexpr const char* k_PlainFragment = TG_GLSL_VERSION R"glsl(
in vec2 v_UV;
in vec4 v_Color;
in float v_EyeDistance;

uniform vec2 u_FogRange;
uniform vec3 u_FogColor;

out vec4 o_Color;

void main()
{
    vec4 albedo = v_Color;
    // Without fog the range is set so that this is 0 everywhere.
    float fog = clamp((v_EyeDistance - u_FogRange.x) * u_FogRange.y, 0.0, 1.0);
    o_Color = vec4(mix(albedo.rgb, u_FogColor, fog), albedo.a);
}
)glsl";

// The sky: bands of triangles on the far plane whose colour SkyGradient worked out per vertex,
// drawn after the opaque surfaces so that it fills only the pixels they left.
inline constexpr const char* k_SkyVertex = TG_GLSL_VERSION R"glsl(
layout(location = 0) in vec2 a_Position;
layout(location = 1) in vec3 a_Color;
out vec3 v_Color;
void main()
{
    v_Color = a_Color;
    gl_Position = vec4(a_Position, 1.0, 1.0);
}
)glsl";

inline constexpr const char* k_SkyFragment = TG_GLSL_VERSION R"glsl(
in vec3 v_Color;
out vec4 o_Color;
void main()
{
    o_Color = vec4(v_Color, 1.0);
}
)glsl";

}  // namespace engine::gl_shaders
