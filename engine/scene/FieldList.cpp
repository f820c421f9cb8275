/*
 * Does the part of field loading that needs no template: tracking the JSON path, wording failures,
 * and reading floats, colours, rotations, template references and asset references. Failures
 * raised here go through FailAt, with a place usually made by Where() from the context's current
 * path. PathScope objects keep that path current, so they must nest as the values being read do.
 */
#include "engine/scene/FieldList.h"

#include "engine/core/Math.h"
#include "engine/scene/Content.h"
#include "engine/scene/SceneObject.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace engine {

void LoadContext::Fail(std::string_view what) const
{
    detail::FailAt(Where(), what);
}

std::string LoadContext::Where() const
{
    std::string where(file);
    where += ": ";
    where += path.empty() ? std::string("/") : ExcerptPath(path);
    return where;
}

PathScope::PathScope(LoadContext& ctx, std::string_view segment) : m_Ctx(ctx), m_Length(ctx.path.size())
{
    ctx.path += '/';
    ctx.path += segment;
}

PathScope::PathScope(LoadContext& ctx, std::size_t index) : m_Ctx(ctx), m_Length(ctx.path.size())
{
    ctx.path += '/';
    ctx.path += std::to_string(index);
}

PathScope::~PathScope()
{
    // Also runs while an exception unwinds; a message must therefore take its place before the
    // scope ends.
    m_Ctx.path.resize(m_Length);
}

namespace detail {

void FailAt(const std::string& where, std::string_view what)
{
    throw ContentError(where + ": " + std::string(what));
}

void FailType(const LoadContext& ctx, const Json& j, std::string_view expected)
{
    ctx.Fail("expected " + std::string(expected) + ", found " + ExcerptJson(j));
}

float ReadFloat(const Json& j, const LoadContext& ctx)
{
    if (!j.is_number()) {
        FailType(ctx, j, "a number");
    }
    const double value = j.get<double>();
    // Written as a negated <= so that NaN is refused as well. 1e39 is a valid double but above the
    // float maximum, and converting it would be undefined.
    if (!(std::abs(value) <= static_cast<double>(std::numeric_limits<float>::max()))) {
        FailType(ctx, j, "a number in the range of a float");
    }
    return static_cast<float>(value);
}

glm::vec4 ReadColor(const Json& j, const LoadContext& ctx)
{
    // "#RRGGBB" or "#RRGGBBAA"
    const std::string text = j.get<std::string>();
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
        FailType(ctx, j, "a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    }
    glm::vec4 colour{1.0f};
    // Each step reads two digits after the '#': "#FF8000" gives 1, 128/255 and 0, and alpha keeps
    // its initial 1.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        unsigned value = 0;
        const char* first = text.data() + i + 1;
        const auto [end, ec] = std::from_chars(first, first + 2, value, 16);
        // from_chars accepts "1G" as 1 and stops early, so the end is checked too.
        if (ec != std::errc() || end != first + 2) {
            FailType(ctx, j, "a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        }
        colour[static_cast<int>(i / 2)] = static_cast<float>(value) / 255.0f;
    }
    return colour;
}

// Called from deferred fix-ups, when the context's path has moved on; `where` was captured as the
// reference was read.
SceneObject& ResolvePath(SceneObject* root, const std::string& path, const std::string& where)
{
    SceneObject* object = root ? root->Find(path) : nullptr;
    if (!object) {
        FailAt(where, root ? "no object at path \"" + path + "\"" : "a path reference outside a hierarchy");
    }
    return *object;
}

const void* FindAsset(const LoadContext& ctx, const std::string& name, std::string_view typeName, AssetLoader load)
{
    if (!ctx.content) {
        ctx.Fail("an asset reference needs a content folder");
    }
    try {
        return ctx.content->FindAsset(name, typeName, load);
    } catch (const ContentError& e) {
        // Puts the place of the reference in front of the asset's own error, so nested assets
        // report the whole chain.
        ctx.Fail("asset \"" + Excerpt(name) + "\": " + e.what());
    }
}

}  // namespace detail

void FieldCodec<glm::quat>::Load(const Json& j, glm::quat& value, LoadContext& ctx)
{
    glm::vec3 euler{0.0f};
    FieldCodec<glm::vec3>::Load(j, euler, ctx);
    value = EulerToQuat(euler);
}

void FieldCodec<TemplateRef>::Load(const Json& j, TemplateRef& value, LoadContext& ctx)
{
    value.ptr = nullptr;
    if (j.is_null()) {
        return;
    }
    if (!j.is_object() || !j.contains("template") || !j["template"].is_string()) {
        detail::FailType(ctx, j, "{\"template\": \"Name\"} or null");
    }
    const std::string name = j["template"].get<std::string>();
    // The pointer leads into the Content's cache, so that Content must outlive the reference.
    // Without a content folder any name counts as unknown.
    value.ptr = ctx.content ? ctx.content->FindTemplate(name) : nullptr;
    if (!value.ptr) {
        ctx.Fail("unknown template \"" + Excerpt(name) + "\"");
    }
}

}  // namespace engine
