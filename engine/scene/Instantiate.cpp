/*
 * Turns JSON nodes, templates or an existing object into a new object tree in a World. Building
 * and switching on are separate stages: Builder, or CopyTree for a clone, makes the tree under an
 * inactive root, references are resolved once its objects exist, and SwitchOn then sets parent and
 * start pose and activates the root, which is when hooks run. If either stage throws, the new tree
 * is destroyed and the error goes on to the caller. The validating functions build the same way
 * but destroy the result instead of switching it on, and ReadTemplateComponent loads one component
 * without any world.
 */
#include "engine/scene/Instantiate.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Layers.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {

constexpr int k_MaxTemplateDepth = 16;  // templates placed inside placed templates, this deep at most

// Build refuses a key that is not listed here, so a new node member has to be added to this list
// as well as read. "comment" is accepted but never read, which leaves room for notes in the
// content.
constexpr std::array<std::string_view, 9> k_NodeMembers = {"name",       "tag",      "layer",    "active",  "transform",
                                                           "components", "children", "template", "comment"};

// One Builder serves a whole instantiation, including the files placed inside it. The budget and
// m_Placing are shared across those files, while each file gets its own LoadContext, so its error
// messages and reference fix-ups stay its own.
class Builder {
public:
    // `content` may be null; a node that places a template then fails as naming an unknown one.
    // `budget` is held by reference and must outlive the builder.
    Builder(World& world, const Content* content, ObjectBudget& budget) : m_World(world), m_Content(content), m_Budget(budget)
    {
    }

    // The template being built at the top, so that placing it again inside is seen as a loop.
    void BeginTemplate(const Template& tpl) { m_Placing.push_back(&tpl); }

    // Builds `node` as a new inactive object under `parent` at `depth` in the object tree;
    // returns it and its wanted active flag. References of the file are fixed up when the
    // file's root is done.
    SceneObject& Build(const Json& node, LoadContext& ctx, SceneObject* parent, std::size_t depth, bool& active)
    {
        if (!node.is_object()) {
            ctx.Fail("expected an object describing a scene object");
        }
        // A misspelt member would otherwise be dropped silently and the object built with a
        // default in its place.
        for (auto it = node.begin(); it != node.end(); ++it) {
            if (std::find(k_NodeMembers.begin(), k_NodeMembers.end(), it.key()) == k_NodeMembers.end()) {
                ctx.Fail("unknown member \"" + Excerpt(it.key()) + "\" of a scene object");
            }
        }
        // The root is depth 0, so a limit of N allows depths 0 to N-1. BuildPlaced passes its
        // depth on unchanged, so nesting is counted across files. Checking before CreateObject
        // also bounds this recursion.
        if (depth >= k_MaxObjectDepth) {
            ctx.Fail("scene objects nested deeper than " + std::to_string(k_MaxObjectDepth) + " levels");
        }
        // This branch leaves before the budget is touched: the placed file's root comes through
        // Build again and is counted there, so a placed object counts once.
        if (node.contains("template")) {
            return BuildPlaced(node, ctx, parent, depth, active);
        }
        // Counted before the object is made: the object that reaches the limit exactly still
        // passes, the next one is refused. The depth limits alone would not stop growth in width,
        // such as templates that each place several others.
        if (++m_Budget.created > k_MaxObjectsPerInstantiation) {
            ctx.Fail(m_Budget.what + " makes more than " + std::to_string(k_MaxObjectsPerInstantiation) +
                     " objects (templates placed inside each other too many times?)");
        }
        SceneObject& object = m_World.CreateObject(ReadString(node, "name", ctx, "GameObject"), parent);
        object.SetActive(false);  // no hooks run until the whole tree is built
        // Recorded as soon as the file's first object exists, because the member reads below can
        // throw and the clean-up finds the partial tree through ctx.root.
        if (!ctx.root) {
            ctx.root = &object;
        }
        // Handed back instead of applied: the object has to stay inactive while its components and
        // children are still being read. The caller applies the flag, either the loop below for a
        // child or SwitchOn for the root.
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
            // A child is complete, with its own subtree, before its flag is applied and the next
            // sibling starts, so siblings keep the order of the array.
            for (std::size_t i = 0; i < children->size(); ++i) {
                PathScope item(ctx, i);
                bool childActive = true;
                SceneObject& child = Build((*children)[i], ctx, &object, depth + 1, childActive);
                child.SetActive(childActive);  // parent is inactive: no hooks yet
            }
        }
        return object;
    }

    // Runs the fix-ups that loading queued in this context. It must come after the file's whole
    // tree is built, since a reference may name an object that appears later in the file.
    static void FixReferences(LoadContext& ctx)
    {
        // Index loop: a fix-up never adds more, but keep it robust.
        for (std::size_t i = 0; i < ctx.deferred.size(); ++i) {
            ctx.deferred[i]();
        }
        // Emptied so that a second call on the same context would not run a fix-up twice.
        ctx.deferred.clear();
    }

private:
    // {"template": "Name", ...overrides}: the other file is built with its own references.
    SceneObject& BuildPlaced(const Json& node, LoadContext& ctx, SceneObject* parent, std::size_t depth, bool& active)
    {
        // Refused aloud instead of ignored. What a placing node can change is the name, the active
        // flag and the transform, which are applied further down.
        for (const char* key : {"tag", "layer", "components", "children"}) {
            if (node.contains(key)) {
                ctx.Fail(std::string("a placed template cannot override \"") + key + "\"");
            }
        }
        const Template& tpl = FindPlaced(node, ctx);
        // A fresh context makes errors inside the placed template name that template's file, and
        // keeps its queued references apart from those of the outer file.
        LoadContext inner;
        inner.file = tpl.file;
        inner.content = m_Content;
        SceneObject* built = nullptr;
        // Pushed while the placed file is built, so FindPlaced sees the current chain. Both ways
        // out pop it again; a leftover entry would make a later sibling placing the same template
        // look like a loop.
        m_Placing.push_back(&tpl);
        try {
            built = &Build(tpl.root, inner, parent, depth, active);
            FixReferences(inner);
        } catch (...) {
            m_Placing.pop_back();
            // With an outer root, the placed tree already hangs below it and goes when that root
            // is destroyed. Without one, the placed tree is the root of the outer file and no
            // outer context knows of it yet, so it is destroyed here.
            if (!ctx.root && inner.root) {
                m_World.DestroyImmediate(*inner.root);  // nothing of the outer file holds it yet
            }
            throw;
        }
        m_Placing.pop_back();
        SceneObject& object = *built;
        // Set before the overrides are read: if one of them is bad, the outer clean-up can already
        // find this tree.
        if (!ctx.root) {
            ctx.root = &object;  // a file whose root is a placed template
        }
        // The overrides come after the template's own values and so win over them. They are read
        // with the outer context, so a bad one is reported against the placing file.
        if (node.contains("name")) {
            object.SetName(ReadString(node, "name", ctx, object.Name()));
        }
        // `active` already holds the flag from the template's root node; without an override it
        // passes through to the caller.
        if (node.contains("active")) {
            active = ReadBool(node, "active", ctx, active);
        }
        if (node.contains("transform")) {
            ReadTransform(node, object, ctx);
        }
        return object;
    }

    // The template a placing node names, refused when it is missing, would place itself
    // again, or is placed too deeply.
    const Template& FindPlaced(const Json& node, LoadContext& ctx) const
    {
        const Json& nameJson = node["template"];
        if (!nameJson.is_string()) {
            ctx.Fail("expected \"template\": \"Name\"");
        }
        const std::string& name = nameJson.get_ref<const std::string&>();
        const Template* tpl = m_Content ? m_Content->FindTemplate(name) : nullptr;
        if (!tpl) {
            ctx.Fail("unknown template \"" + Excerpt(name) + "\"");
        }
        // Compares template pointers along the current chain. With R, A and B being built and B
        // placing A, the search stops at A and the message reads "A -> B -> A"; R is left out
        // because it is not part of the loop.
        if (const auto first = std::find(m_Placing.begin(), m_Placing.end(), tpl); first != m_Placing.end()) {
            std::string loop;
            for (auto it = first; it != m_Placing.end(); ++it) {
                loop += Excerpt((*it)->name) + " -> ";
            }
            ctx.Fail("template \"" + Excerpt(name) + "\" places itself: " + loop + Excerpt(name));
        }
        // A top template put in by BeginTemplate takes one of the 16 entries, leaving room for 15
        // placements below it. A bare node has no such entry and can go 16 deep.
        if (m_Placing.size() >= static_cast<std::size_t>(k_MaxTemplateDepth)) {
            ctx.Fail("templates placed inside each other more than " + std::to_string(k_MaxTemplateDepth) + " deep");
        }
        return *tpl;
    }

    // The fallback covers an absent member only. A present value goes through the codec, with the
    // key added to the error path.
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

    // Accepts a layer name or a number. NameToLayer gives a negative value for an unknown name; a
    // number has to lie from 0 to Layers::k_Count - 1.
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
                ctx.Fail("unknown layer \"" + Excerpt(it->get_ref<const std::string&>()) + "\"");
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

    // Changes just the members given, starting from the object's current local pose. That is what
    // lets a placing node override part of a template: a root with scale 2 and the override
    // {"position": [0, 0, 5]} moves to z = 5 and keeps its scale and rotation.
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
        // Written once after the loop, so the order of the members in the file does not matter and
        // a bad member leaves the pose untouched.
        t.SetLocalPose(position, rotation, scale);
    }

    // Creates the components in array order. Each is attached before it is loaded, so when its
    // load throws it already belongs to the object and is destroyed with the tree.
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
            const std::string& type = body["type"].get_ref<const std::string&>();
            const ComponentRegistry::Entry* entry = ComponentRegistry::Instance().Find(type);
            if (!entry) {
                ctx.Fail("unknown component type \"" + Excerpt(type) + "\"");
            }
            Component& component = object.AttachComponent(entry->create());
            entry->load(component, body, ctx);
            // Without "enabled" the component keeps whatever state its creation and load gave it.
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
    ObjectBudget& m_Budget;
    std::vector<const Template*> m_Placing;  // the templates being built, outermost first
};

// Builds a file's root node with its references fixed and every object still inactive;
// returns the root and its wanted active flag. On any fault nothing is left behind.
SceneObject& BuildInactive(World& world, const Json& node, const Content* content, const std::string& file,
                           const std::string& where, const Template* tpl, ObjectBudget& budget, bool& active)
{
    LoadContext ctx;
    ctx.file = file;
    ctx.path = where;
    ctx.content = content;
    Builder builder(world, content, budget);
    // Without this entry a template that places itself would get one level further before
    // FindPlaced noticed. A bare node has no template to record.
    if (tpl) {
        builder.BeginTemplate(*tpl);
    }
    // ctx.root is still null when the fault came before the first object, for example when the
    // node is not an object; there is then nothing to destroy.
    const auto cleanUp = [&] {
        if (ctx.root) {
            world.DestroyImmediate(*ctx.root);
        }
    };
    try {
        SceneObject& root = builder.Build(node, ctx, nullptr, 0, active);
        Builder::FixReferences(ctx);
        return root;
    } catch (const nlohmann::json::exception& e) {
        cleanUp();  // codecs check types first; should one still slip, it is bad content all the same
        throw ContentError(file + ": " + Excerpt(e.what()));
    } catch (...) {
        cleanUp();
        throw;
    }
}

// The world pose a new instance starts at, when the caller gives one.
struct StartPose {
    glm::vec3 position;
    glm::quat rotation;
};

// Puts a built, inactive root in its place and runs Awake and OnEnable of its tree, so the
// hooks see the final pose. Should a hook throw, the new tree is destroyed before the error goes on.
SceneObject& SwitchOn(SceneObject& root, SceneObject* parent, bool active, const StartPose* pose = nullptr)
{
    // The parent comes before the pose: the start pose is in world space, so it has to be set
    // against the parent the root ends up under.
    if (parent) {
        root.SetParent(parent, false);
    }
    if (pose) {
        Transform& t = root.GetTransform();
        t.SetRotation(pose->rotation);
        t.SetPosition(pose->position);
    }
    try {
        root.SetActive(active);
    } catch (...) {
        // A hook refused the new objects (bad content found in Awake, say): take down the whole
        // new tree, with whatever its hooks made under it, so a failed instantiation leaves nothing.
        root.GetWorld().DestroyImmediate(root);
        throw;
    }
    return root;
}

// A fresh count starting at 0. The text becomes the subject of the error, as in: template "Name"
// makes more than ... objects.
ObjectBudget BudgetFor(const Template& tpl)
{
    return ObjectBudget{0, "template \"" + Excerpt(tpl.name) + "\""};
}

// First pass of a clone: creates the objects and bare components, and records source to copy in
// ctx.map and in `pairs`. No fields are copied yet, because a field may refer to a part of the
// tree that has no copy so far. `root` is null on the first call and is set there, so the caller
// can destroy a partial copy if this throws.
void CopyTree(World& world, SceneObject& source, SceneObject* parent, CloneContext& ctx,
              std::vector<std::pair<Component*, Component*>>& pairs, SceneObject*& root)
{
    SceneObject& copy = world.CreateObject(source.Name(), parent);
    // The first copy is the root and is held inactive whatever the source says; the caller passes
    // the real flag to SwitchOn. Descendants can take their own flag at once, since they sit under
    // an inactive root.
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
        // Components and children already marked for destruction are left out, so the copy does
        // not bring back something on its way out.
        if (component->IsDestroyRequested()) {
            continue;
        }
        const Component& original = *component;
        const ComponentRegistry::Entry* entry = ComponentRegistry::Instance().FindFor(original);
        // An unregistered type can be neither created nor cloned. The whole copy is refused
        // instead of silently lacking a component.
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

// A world without content can still build a template that places no others; one that does fails in
// FindPlaced. The empty `where` starts error paths at the root of the file.
SceneObject& BuildTemplate(World& world, const Template& tpl, bool& active)
{
    ObjectBudget budget = BudgetFor(tpl);
    return BuildInactive(world, tpl.root, world.HasContent() ? &world.GetContent() : nullptr, tpl.file, "", &tpl,
                         budget, active);
}

// A copy of `source` with every field, references into it remapped, its root still inactive.
SceneObject& CopyInactive(World& world, SceneObject& source)
{
    CloneContext ctx;
    std::vector<std::pair<Component*, Component*>> pairs;
    SceneObject* root = nullptr;
    try {
        // Copied without a parent, even if the clone is meant to end up inside `source`: the tree
        // being walked does not grow while it is copied.
        CopyTree(world, source, nullptr, ctx, pairs, root);
        // Second pass: ctx.map is now complete, so a reference to any copied object or component
        // can be remapped. FindFor cannot return null here, because CopyTree has already found the
        // entry of each component it put in `pairs`.
        for (auto [from, to] : pairs) {
            ComponentRegistry::Instance().FindFor(*from)->clone(*from, *to, ctx);
        }
    } catch (...) {
        if (root) {
            world.DestroyImmediate(*root);
        }
        throw;
    }
    return *root;
}

// The root node of `tpl` with placed templates followed ({"template": "Other"} as the root
// is Other's root with a new name and pose), and the template whose file it is in.
const Json& RootNode(const Content& content, const Template& tpl, const Template*& file)
{
    // If A's root is {"template": "B"} and B's root is an ordinary node, this returns B's root and
    // sets `file` to B, so later errors name B's file. The result refers into the template and
    // lives as long as it does.
    file = &tpl;
    std::vector<const Template*> seen{&tpl};
    while (file->root.is_object() && file->root.contains("template")) {
        const Json& name = file->root["template"];
        const Template* placed = name.is_string() ? content.FindTemplate(name.get_ref<const std::string&>()) : nullptr;
        if (!placed) {
            throw ContentError(file->file + ": /template: expected the name of a template, found " + ExcerptJson(name));
        }
        // `seen` holds the chain walked so far; without it two templates whose roots place each
        // other would keep this loop going forever.
        if (std::find(seen.begin(), seen.end(), placed) != seen.end()) {
            throw ContentError(file->file + ": /template: template \"" + Excerpt(placed->name) + "\" places itself");
        }
        seen.push_back(placed);
        file = placed;
    }
    return file->root;
}

// Loads the first component of the wanted type on the root node and ignores later ones of that
// type. It is attached to no object, so no hooks run, its "enabled" member is not read here, and
// references that wait for a fix-up stay unresolved.
std::unique_ptr<Component> LoadDetached(const Content& content, const Template& tpl,
                                        const ComponentRegistry::Entry& entry)
{
    const Template* file = nullptr;
    const Json& root = RootNode(content, tpl, file);
    LoadContext ctx;
    ctx.file = file->file;
    ctx.content = &content;
    const auto components = root.is_object() ? root.find("components") : root.end();
    if (components != root.end() && components->is_array()) {
        PathScope scope(ctx, "components");
        for (std::size_t i = 0; i < components->size(); ++i) {
            const Json& body = (*components)[i];
            if (body.is_object() && body.contains("type") && body["type"] == entry.name) {
                PathScope item(ctx, i);
                std::unique_ptr<Component> component = entry.create();
                entry.load(*component, body, ctx);  // reference fix-ups are never run: nothing to point at
                return component;
            }
        }
    }
    // Reached when no entry matched. Fail has to throw, as there is no component to return.
    ctx.Fail("no " + entry.name + " component on the root");
}

}  // namespace

// Reads a component's configured values without instantiating the template. The caller owns the
// result, which belongs to no object.
std::unique_ptr<Component> ReadTemplateComponent(const Content& content, std::string_view templateName,
                                                 std::type_index type)
{
    const std::string what = "template \"" + Excerpt(templateName) + "\": ";
    const ComponentRegistry::Entry* entry = ComponentRegistry::Instance().Find(type);
    if (!entry) {
        throw ContentError(what + "cannot read a component whose type (" + type.name() + ") is not registered");
    }
    // Errors from inside are thrown again with the requested template's name in front, since the
    // fault may lie in another file reached through RootNode. The unregistered-type error above
    // carries that prefix already and so stays outside the try.
    try {
        const Template* tpl = content.FindTemplate(templateName);
        if (!tpl) {
            throw ContentError("no such template in \"" + content.Root().string() + "/templates\"");
        }
        return LoadDetached(content, *tpl, *entry);
    } catch (const ContentError& e) {
        throw ContentError(what + e.what());
    } catch (const nlohmann::json::exception& e) {
        throw ContentError(what + Excerpt(e.what()));  // codecs check types first; should one still slip
    }
}

SceneObject& Instantiate(World& world, const Template& tpl, SceneObject* parent)
{
    bool active = true;
    SceneObject& root = BuildTemplate(world, tpl, active);
    return SwitchOn(root, parent, active);
}

// Looks the name up in the world's content, so the world must have some; the overload taking a
// Template does not need it.
SceneObject& Instantiate(World& world, std::string_view templateName, SceneObject* parent)
{
    return Instantiate(world, world.GetContent().GetTemplate(templateName), parent);
}

// The given pose is in world space and replaces the position and rotation from the template's
// root. The root's scale stays as the template has it.
SceneObject& Instantiate(World& world, const Template& tpl, const glm::vec3& position, const glm::quat& rotation,
                         SceneObject* parent)
{
    bool active = true;
    SceneObject& root = BuildTemplate(world, tpl, active);
    const StartPose pose{position, rotation};
    return SwitchOn(root, parent, active, &pose);
}

SceneObject& Instantiate(World& world, std::string_view templateName, const glm::vec3& position,
                         const glm::quat& rotation, SceneObject* parent)
{
    return Instantiate(world, world.GetContent().GetTemplate(templateName), position, rotation, parent);
}

// Without a budget the call gets one of its own, starting at 0. Passing the same budget to several
// calls makes them share one object limit.
SceneObject& InstantiateNode(World& world, const Json& node, const Content* content, const std::string& file,
                             const std::string& where, SceneObject* parent, ObjectBudget* budget)
{
    ObjectBudget own{0, "\"" + file + "\""};
    bool active = true;
    SceneObject& root = BuildInactive(world, node, content, file, where, nullptr, budget ? *budget : own, active);
    return SwitchOn(root, parent, active);
}

// Finds faults in the node members, component fields, references and placed templates by really
// building the tree. They reach the caller as exceptions, with the partial tree gone. Faults that
// show up in Awake or OnEnable are not found this way.
void ValidateTemplate(World& world, const Template& tpl)
{
    bool active = true;
    world.DestroyImmediate(BuildTemplate(world, tpl, active));  // never switched on: no hook has run
}

// `budget` is required and keeps counting between calls: if one node made 10 objects, the next
// starts from 10, so nodes checked in turn are held to one common limit.
void ValidateNode(World& world, const Json& node, const Content* content, const std::string& file,
                  const std::string& where, ObjectBudget& budget)
{
    bool active = true;
    world.DestroyImmediate(BuildInactive(world, node, content, file, where, nullptr, budget, active));
}

// The copy takes the source's local pose, not its world pose, and does not inherit its parent. A
// source at local (1, 0, 0) under a parent at (5, 0, 0) gives, with a null `parent`, a copy at
// world (1, 0, 0).
SceneObject& Clone(World& world, SceneObject& source, SceneObject* parent)
{
    return SwitchOn(CopyInactive(world, source), parent, source.ActiveSelf());
}

// The world pose replaces the copied position and rotation before any hook of the copy runs; the
// local scale still comes from the source.
SceneObject& Clone(World& world, SceneObject& source, const glm::vec3& position, const glm::quat& rotation,
                   SceneObject* parent)
{
    const StartPose pose{position, rotation};
    return SwitchOn(CopyInactive(world, source), parent, source.ActiveSelf(), &pose);
}

}  // namespace engine
