// Keys of material descriptions, for sharing.
#include "engine/render/MaterialDescription.h"

#include "engine/scene/FieldList.h"

#include <spdlog/fmt/fmt.h>  // Required for: fmt::format (the standard one is not in our compiler yet)

namespace engine {

// Binds the names used in templates to the description's members and turns a description into text
// keys. Key contains PatternKey, so descriptions that differ in their pattern also differ as
// materials. A new member that changes the look has to join the matching key, or unlike materials
// would be shared.
void MaterialDescription::DeclareFields(FieldList<MaterialDescription>& f)
{
    f.Add("Color", &MaterialDescription::Color)
        .Add("Texture", &MaterialDescription::Texture)
        .Add("Pattern", &MaterialDescription::Pattern)
        .Add("PatternFirst", &MaterialDescription::PatternFirst)
        .Add("PatternSecond", &MaterialDescription::PatternSecond)
        .Add("PatternCount", &MaterialDescription::PatternCount)
        .Add("Nearest", &MaterialDescription::Nearest)
        .Add("TextureScale", &MaterialDescription::TextureScale)
        .Add("TextureOffset", &MaterialDescription::TextureOffset)
        .Add("Transparent", &MaterialDescription::Transparent)
        .Add("OnSolid", &MaterialDescription::OnSolid)
        .Add("Stack", &MaterialDescription::Stack)
        .Add("Lit", &MaterialDescription::Lit);
}

namespace {

// The default format writes the shortest text that reads back as the same float, so different
// colours give different text; white is "1,1,1,1".
std::string Text(const glm::vec4& v)
{
    return fmt::format("{},{},{},{}", v.x, v.y, v.z, v.w);
}

}  // namespace

// The comparison is exact, so "checker" in lower case is unknown.
bool MaterialDescription::HasKnownPattern() const
{
    return Pattern.empty() || Pattern == "Checker" || Pattern == "Stripes" || Pattern == "Gradient";
}

// Nearest belongs here because the same pattern with other filtering needs its own texture.
std::string MaterialDescription::PatternKey() const
{
    return fmt::format("{}|{}|{}|{}|{}", Pattern, Text(PatternFirst), Text(PatternSecond), PatternCount, Nearest);
}

std::string MaterialDescription::Key() const
{
    return fmt::format("{}|{}|{}|{},{}|{},{}|{}|{}|{}|{}", Text(Color), Texture, PatternKey(), TextureScale.x,
                       TextureScale.y, TextureOffset.x, TextureOffset.y, Transparent, OnSolid, Stack, Lit);
}

}  // namespace engine
