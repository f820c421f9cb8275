// The GLSL 3.30 sources of the GL backend: the lit, instanced surface shader and the sky
// gradient drawn behind everything. Attribute locations are fixed here and in GlRenderer.
#pragma once

namespace engine::gl_shaders {

// Per-vertex attributes 0-3, per-instance world matrix 4-7 and tint 8.
inline constexpr const char* k_SurfaceVertex = R"glsl(
#version 330 core
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_UV;
layout(location = 3) in vec4 a_Color;
layout(location = 4) in mat4 a_World;
layout(location = 8) in vec4 a_Tint;

uniform mat4 u_ViewProjection;
uniform vec4 u_TextureTransform;  // scale in xy, offset in zw

out vec3 v_WorldPosition;
out vec3 v_Normal;
out vec2 v_UV;
out vec4 v_Color;

void main()
{
    vec4 world = a_World * vec4(a_Position, 1.0);
    // The inverse transpose of a rotation-and-scale matrix is the matrix divided by the
    // squared scale of each axis: cheaper than an inverse per vertex on a software renderer.
    mat3 linear = mat3(a_World);
    vec3 squaredScale = vec3(dot(linear[0], linear[0]), dot(linear[1], linear[1]), dot(linear[2], linear[2]));
    v_Normal = linear * (a_Normal / max(squaredScale, vec3(1e-12)));
    v_WorldPosition = world.xyz;
    v_UV = a_UV * u_TextureTransform.xy + u_TextureTransform.zw;
    v_Color = a_Color * a_Tint;
    gl_Position = u_ViewProjection * world;
}
)glsl";

inline constexpr const char* k_SurfaceFragment = R"glsl(
#version 330 core
in vec3 v_WorldPosition;
in vec3 v_Normal;
in vec2 v_UV;
in vec4 v_Color;

uniform sampler2D u_Texture;
uniform vec4 u_MaterialColor;
uniform bool u_Lit;
uniform vec3 u_ToLight;
uniform vec3 u_LightColor;
uniform vec3 u_AmbientColor;
uniform vec3 u_CameraPosition;
uniform bool u_FogEnabled;
uniform vec2 u_FogRange;
uniform vec3 u_FogColor;

out vec4 o_Color;

void main()
{
    // UV (0, 0) is the image's bottom left, and images are stored top row first.
    vec4 albedo = texture(u_Texture, vec2(v_UV.x, 1.0 - v_UV.y)) * u_MaterialColor * v_Color;
    vec3 rgb = albedo.rgb;
    if (u_Lit) {
        vec3 n = normalize(v_Normal);
        n = gl_FrontFacing ? n : -n;
        rgb *= u_AmbientColor + u_LightColor * max(dot(n, u_ToLight), 0.0);
    }
    if (u_FogEnabled) {
        float distanceToEye = length(v_WorldPosition - u_CameraPosition);
        float fog = clamp((distanceToEye - u_FogRange.x) / max(u_FogRange.y - u_FogRange.x, 1e-3), 0.0, 1.0);
        rgb = mix(rgb, u_FogColor, fog);
    }
    o_Color = vec4(rgb, albedo.a);
}
)glsl";

// One triangle that covers the screen; no vertex buffer needed.
inline constexpr const char* k_SkyVertex = R"glsl(
#version 330 core
out vec2 v_Ndc;
void main()
{
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    v_Ndc = p;
    gl_Position = vec4(p, 0.0, 1.0);
}
)glsl";

inline constexpr const char* k_SkyFragment = R"glsl(
#version 330 core
in vec2 v_Ndc;
uniform mat4 u_InverseViewProjection;
uniform vec3 u_TopColor;
uniform vec3 u_HorizonColor;
out vec4 o_Color;
void main()
{
    vec4 nearPoint = u_InverseViewProjection * vec4(v_Ndc, -1.0, 1.0);
    vec4 farPoint = u_InverseViewProjection * vec4(v_Ndc, 1.0, 1.0);
    vec3 direction = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    float up = clamp(direction.y, 0.0, 1.0);
    vec3 below = u_HorizonColor * mix(1.0, 0.85, clamp(-direction.y * 4.0, 0.0, 1.0));
    o_Color = vec4(direction.y >= 0.0 ? mix(u_HorizonColor, u_TopColor, sqrt(up)) : below, 1.0);
}
)glsl";

}  // namespace engine::gl_shaders
