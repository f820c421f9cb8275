#include "engine/scene/Instantiate.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Layers.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {

constexpr int k_MaxTemplateDepth = 16;  // deeper nesting is taken for a template including itself

constexpr std::array<std::string_view, 9> k_NodeMembers = {"name",       "tag",      "layer",    "active",  "transform",
                                                           "components", "children", "template", "comment"};

class Builder {
public:
    Builder(World& world, const Content* content) : m_World(world), m_Content(content) {}

    // Builds `node` as a new inactive object under `parent`; returns it and its wanted
    // active flag. References of the file are fixed up when the file's root is done.
    SceneObject& Build(const Json& node, LoadContext& ctx, SceneObject* parent, int depth, bool& active)
    {
        if (!node.is_object()) {
            ctx.Fail("expected an object describing a scene object");
        }
        for (auto it = node.begin(); it != node.end(); ++it) {
            if (std::find(k_NodeMembers.begin(), k_NodeMembers.end(), it.key()) == k_NodeMembers.end()) {
                ctx.Fail("unknown member \"" + it.key() + "\" of a scene object");
            }
        }
        if (node.contains("template")) {
            return BuildPlaced(node, ctx, parent, depth, active);
        }
        SceneObject& object = m_World.CreateObject(ReadString(node, "name", ctx, "GameObject"), parent);
        object.SetActive(false);  // no hooks run until the whole tree is built
        if (!ctx.root) {
            ctx.root = &object;
        }
        active = ReadBool(node, "active", ctx, true);
        object.SetTag(ReadString(node, "tag", ctx, "Untagged"));
        object.SetLayer(ReadLayer(node, ctx));
        ReadTransform(node, object, ctx);
        ReadComponents(node, object, ctx);
        if (const auto children = node.find("children"); children != node.end()) {
            PathScope scope(ctx, "children");
            if (!children->is_array()) {
                ctx.Fail("expected an array of scene objects");
            }
            for (std::size_t i = 0; i < children->size(); ++i) {
                PathScope item(ctx, i);
                bool childActive = true;
                SceneObject& child = Build((*children)[i], ctx, &object, depth, childActive);
                child.SetActive(childActive);  // parent is inactive: no hooks yet
            }
        }
        return object;
    }

private:
    // {"template": "Name", ...overrides}: the other file is built with its own references.
    SceneObject& BuildPlaced(const Json& node, LoadContext& ctx, SceneObject* parent, int depth, bool& active)
    {
        for (const char* key : {"tag", "layer", "components", "children"}) {
            if (node.contains(key)) {
                ctx.Fail(std::string("a placed template cannot override \"") + key + "\"");
            }
        }
        const Json& nameJson = node["template"];
        if (!nameJson.is_string()) {
            ctx.Fail("expected \"template\": \"Name\"");
        }
        const std::string name = nameJson.get<std::string>();
        const Template* tpl = m_Content ? m_Content->FindTemplate(name) : nullptr;
        if (!tpl) {
            ctx.Fail("unknown template \"" + name + "\"");
        }
        if (depth >= k_MaxTemplateDepth) {
            ctx.Fail("templates placed inside each other too deeply (does \"" + name + "\" contain itself?)");
        }
        LoadContext inner;
        inner.file = tpl->file;
        inner.content = m_Content;
        SceneObject* built = nullptr;
        try {
            built = &Build(tpl->root, inner, parent, depth + 1, active);
            FixReferences(inner);
        } catch (...) {
            if (!ctx.root && inner.root) {
                m_World.DestroyImmediate(*inner.root);  // nothing of the outer file holds it yet
            }
            throw;
        }
        SceneObject& object = *built;
        if (!ctx.root) {
            ctx.root = &object;  // a file whose root is a placed template
        }
        if (node.contains("name")) {
            object.SetName(ReadString(node, "name", ctx, object.Name()));
        }
        if (node.contains("active")) {
            active = ReadBool(node, "active", ctx, active);
        }
        if (node.contains("transform")) {
            ReadTransform(node, object, ctx);
        }
        return object;
    }

public:
    static void FixReferences(LoadContext& ctx)
    {
        // Index loop: a fix-up never adds more, but keep it robust.
        for (std::size_t i = 0; i < ctx.deferred.size(); ++i) {
            ctx.deferred[i]();
        }
        ctx.deferred.clear();
    }

private:
    static std::string ReadString(const Json& node, const char* key, LoadContext& ctx, std::string fallback)
    {
        const auto it = node.find(key);
        if (it == node.end()) {
            return fallback;
        }
        PathScope scope(ctx, key);
        std::string value;
        FieldCodec<std::string>::Load(*it, value, ctx);
        return value;
    }

    static bool ReadBool(const Json& node, const char* key, LoadContext& ctx, bool fallback)
    {
        const auto it = node.find(key);
        if (it == node.end()) {
            return fallback;
        }
        PathScope scope(ctx, key);
        bool value = fallback;
        FieldCodec<bool>::Load(*it, value, ctx);
        return value;
    }

    static int ReadLayer(const Json& node, LoadContext& ctx)
    {
        const auto it = node.find("layer");
        if (it == node.end()) {
            return Layers::k_Default;
        }
        PathScope scope(ctx, "layer");
        if (it->is_string()) {
            const int layer = Layers::NameToLayer(it->get<std::string>());
            if (layer < 0) {
                ctx.Fail("unknown layer \"" + it->get<std::string>() + "\"");
            }
            return layer;
        }
        int layer = 0;
        FieldCodec<int>::Load(*it, layer, ctx);
        if (layer < 0 || layer >= Layers::k_Count) {
            ctx.Fail("a layer is a name or a number from 0 to 31");
        }
        return layer;
    }

    static void ReadTransform(const Json& node, SceneObject& object, LoadContext& ctx)
    {
        const auto it = node.find("transform");
        if (it == node.end()) {
            return;
        }
        PathScope scope(ctx, "transform");
        if (!it->is_object()) {
            ctx.Fail("expected an object with \"position\", \"euler\" and \"scale\"");
        }
        Transform& t = object.GetTransform();
        glm::vec3 position = t.LocalPosition();
        glm::vec3 scale = t.LocalScale();
        glm::quat rotation = t.LocalRotation();
        for (auto m = it->begin(); m != it->end(); ++m) {
            PathScope member(ctx, m.key());
            if (m.key() == "position") {
                FieldCodec<glm::vec3>::Load(m.value(), position, ctx);
            } else if (m.key() == "euler") {
                FieldCodec<glm::quat>::Load(m.value(), rotation, ctx);
            } else if (m.key() == "scale") {
                FieldCodec<glm::vec3>::Load(m.value(), scale, ctx);
            } else {
                ctx.Fail("unknown member of a transform");
            }
        }
        t.SetLocalPose(position, rotation, scale);
    }

    static void ReadComponents(const Json& node, SceneObject& object, LoadContext& ctx)
    {
        const auto it = node.find("components");
        if (it == node.end()) {
            return;
        }
        PathScope scope(ctx, "components");
        if (!it->is_array()) {
            ctx.Fail("expected an array of components");
        }
        for (std::size_t i = 0; i < it->size(); ++i) {
            PathScope item(ctx, i);
            const Json& body = (*it)[i];
            if (!body.is_object() || !body.contains("type") || !body["type"].is_string()) {
                ctx.Fail("a component needs \"type\": \"Name\"");
            }
            const std::string type = body["type"].get<std::string>();
            const ComponentRegistry::Entry* entry = ComponentRegistry::Instance().Find(type);
            if (!entry) {
                ctx.Fail("unknown component type \"" + type + "\"");
            }
            Component& component = object.AttachComponent(entry->create());
            entry->load(component, body, ctx);
            if (body.contains("enabled")) {
                PathScope enabled(ctx, "enabled");
                bool on = true;
                FieldCodec<bool>::Load(body["enabled"], on, ctx);
                component.SetEnabled(on);  // object is inactive: only the flag changes
            }
        }
    }

    World& m_World;
    const Content* m_Content;
};

// Builds a file's root node, fixes its references and switches it on under `parent`.
SceneObject& BuildRoot(World& world, const Json& node, const Content* content, const std::string& file,
                       const std::string& where, SceneObject* parent)
{
    LoadContext ctx;
    ctx.file = file;
    ctx.path = where;
    ctx.content = content;
    Builder builder(world, content);
    bool active = true;
    SceneObject* root = nullptr;
    try {
        root = &builder.Build(node, ctx, nullptr, 0, active);
        Builder::FixReferences(ctx);
    } catch (...) {
        if (ctx.root) {
            world.DestroyImmediate(*ctx.root);
        }
        throw;
    }
    if (parent) {
        root->SetParent(parent, false);
    }
    root->SetActive(active);
    return *root;
}

void CopyTree(World& world, SceneObject& source, SceneObject* parent, CloneContext& ctx,
              std::vector<std::pair<Component*, Component*>>& pairs, SceneObject*& root)
{
    SceneObject& copy = world.CreateObject(source.Name(), parent);
    if (!root) {
        root = &copy;
        copy.SetActive(false);
    } else {
        copy.SetActive(source.ActiveSelf());
    }
    copy.SetTag(source.Tag());
    copy.SetLayer(source.Layer());
    const Transform& t = source.GetTransform();
    copy.GetTransform().SetLocalPose(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
    ctx.map[&source] = &copy;
    for (const auto& component : source.Components()) {
        if (component->IsDestroyRequested()) {
            continue;
        }
        const Component& original = *component;
        const ComponentRegistry::Entry* entry = ComponentRegistry::Instance().FindFor(original);
        if (!entry) {
            throw ContentError("cannot copy \"" + source.Name() + "\": a component type (" +
                               typeid(original).name() + ") is not registered");
        }
        Component& made = copy.AttachComponent(entry->create());
        made.SetEnabled(component->Enabled());
        ctx.map[component.get()] = &made;
        pairs.emplace_back(component.get(), &made);
    }
    for (std::size_t i = 0; i < source.Children().size(); ++i) {
        SceneObject& child = *source.Children()[i];
        if (!child.IsDestroyRequested()) {
            CopyTree(world, child, &copy, ctx, pairs, root);
        }
    }
}

}  // namespace

SceneObject& Instantiate(World& world, const Template& tpl, SceneObject* parent)
{
    return BuildRoot(world, tpl.root, world.HasContent() ? &world.GetContent() : nullptr, tpl.file, "", parent);
}

SceneObject& Instantiate(World& world, std::string_view templateName, SceneObject* parent)
{
    return Instantiate(world, world.GetContent().GetTemplate(templateName), parent);
}

SceneObject& InstantiateNode(World& world, const Json& node, const Content* content, const std::string& file,
                             const std::string& where, SceneObject* parent)
{
    return BuildRoot(world, node, content, file, where, parent);
}

void ValidateTemplate(World& world, const Template& tpl)
{
    LoadContext ctx;
    ctx.file = tpl.file;
    ctx.content = world.HasContent() ? &world.GetContent() : nullptr;
    Builder builder(world, ctx.content);
    bool active = true;
    try {
        builder.Build(tpl.root, ctx, nullptr, 0, active);
        Builder::FixReferences(ctx);
    } catch (...) {
        if (ctx.root) {
            world.DestroyImmediate(*ctx.root);
        }
        throw;
    }
    world.DestroyImmediate(*ctx.root);  // never switched on: no hook has run
}

SceneObject& Clone(World& world, SceneObject& source, SceneObject* parent)
{
    CloneContext ctx;
    std::vector<std::pair<Component*, Component*>> pairs;
    SceneObject* root = nullptr;
    try {
        CopyTree(world, source, nullptr, ctx, pairs, root);
        for (auto [from, to] : pairs) {
            ComponentRegistry::Instance().FindFor(*from)->clone(*from, *to, ctx);
        }
    } catch (...) {
        if (root) {
            world.DestroyImmediate(*root);
        }
        throw;
    }
    if (parent) {
        root->SetParent(parent, false);
    }
    root->SetActive(source.ActiveSelf());
    return *root;
}

}  // namespace engine
