// The light and background fields as scene and configuration files write them.
#include "engine/render/RenderEnvironment.h"

#include "engine/scene/FieldList.h"

namespace engine {

void RenderEnvironment::DeclareFields(FieldList<RenderEnvironment>& f)
{
    f.Add("LightDirection", &RenderEnvironment::LightDirection)
        .Add("LightColor", &RenderEnvironment::LightColor)
        .Add("AmbientColor", &RenderEnvironment::AmbientColor)
        .Add("SkyTopColor", &RenderEnvironment::SkyTopColor)
        .Add("SkyHorizonColor", &RenderEnvironment::SkyHorizonColor)
        .Add("FogEnabled", &RenderEnvironment::FogEnabled)
        .Add("FogStart", &RenderEnvironment::FogStart)
        .Add("FogEnd", &RenderEnvironment::FogEnd);
}

}  // namespace engine
