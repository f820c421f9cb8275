// Editor-set fields, declared once per class. The same list loads a template or
// configuration asset from JSON and copies a live object (remapping references that point
// inside the copied hierarchy to the copy). A class declares its fields like this:
//
//   // PlayerGun.h (includes "engine/scene/FieldListFwd.h")
//   class PlayerGun : public engine::Component {
//   public:
//       static void DeclareFields(engine::FieldList<PlayerGun>& f);
//   private:
//       float m_Speed = 5.0f;                 // a field missing from the JSON keeps this default
//       engine::Ref<engine::SceneObject> m_Muzzle;   // {"path": "Body/Muzzle"}
//   };
//
//   // PlayerGun.cpp (includes this header)
//   void PlayerGun::DeclareFields(engine::FieldList<PlayerGun>& f)
//   {
//       f.Add("m_Speed", &PlayerGun::m_Speed).Add("m_Muzzle", &PlayerGun::m_Muzzle);
//   }
//
// The body stays in the source so that what includes the class's header does not compile
// the field list for it.
// A base class that has fields of its own declares them in a template
// (`template <class Self> static void DeclareBaseFields(engine::FieldList<Self>& f)`) that the
// derived class calls first.
#pragma once

#include "engine/core/PoolAllocator.h"
#include "engine/scene/ContentError.h"
#include "engine/scene/ContentJson.h"
#include "engine/scene/FieldListFwd.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <unordered_map>
#include <vector>

namespace engine {

class Content;
class SceneObject;

// --- contexts -------------------------------------------------------------------------

// What a load needs to know: where it is (for messages), the content to find templates and
// assets in, and the hierarchy that references inside it point into.
struct LoadContext {
    PooledString file;                // e.g. "templates/runner/Runner.json"
    PooledString path;                // JSON path of the value being read, e.g. "/components/0/m_Speed"
    const Content* content = nullptr;
    SceneObject* root = nullptr;      // the object that paths are relative to
    std::vector<std::function<void()>> deferred;  // reference fix-ups, run once the tree exists

    [[noreturn]] void Fail(std::string_view what) const;
    // The location "file: path" used in messages.
    [[nodiscard]] std::string Where() const;
};

// Pushes a segment onto LoadContext::path for the life of the scope.
class PathScope {
public:
    PathScope(LoadContext& ctx, std::string_view segment);
    PathScope(LoadContext& ctx, std::size_t index);
    ~PathScope();
    PathScope(const PathScope&) = delete;
    PathScope& operator=(const PathScope&) = delete;

private:
    LoadContext& m_Ctx;
    std::size_t m_Length;
};

// Copy of a hierarchy: source objects and components mapped to their copies.
struct CloneContext {
    std::unordered_map<const Object*, Object*> map;

    template <typename T>
    [[nodiscard]] T* Remap(T* source) const
    {
        if (!source) {
            return nullptr;
        }
        const auto it = map.find(source);
        return it == map.end() ? source : static_cast<T*>(it->second);
    }
};

// --- the field list -------------------------------------------------------------------

template <typename Owner>
class FieldList {
public:
    struct Field {
        std::string name;
        std::function<void(const Json&, Owner&, LoadContext&)> load;
        std::function<void(const Owner&, Owner&, CloneContext&)> clone;
    };

    template <typename Base, typename Member>
        requires std::is_base_of_v<Base, Owner>
    FieldList& Add(std::string name, Member Base::*member)
    {
        m_Fields.push_back(Field{
            std::move(name),
            [member](const Json& j, Owner& o, LoadContext& ctx) { FieldCodec<Member>::Load(j, o.*member, ctx); },
            [member](const Owner& s, Owner& d, CloneContext& ctx) {
                FieldCodec<Member>::Clone(s.*member, d.*member, ctx);
            }});
        return *this;
    }

    [[nodiscard]] const std::vector<Field>& Fields() const { return m_Fields; }
    [[nodiscard]] const Field* Find(std::string_view name) const
    {
        for (const Field& f : m_Fields) {
            if (f.name == name) {
                return &f;
            }
        }
        return nullptr;
    }

    // Reads every member of `object` into `owner`; members named in `reserved` belong to the
    // caller (e.g. "type"); any other unknown member is an error naming it.
    void Load(const Json& object, Owner& owner, LoadContext& ctx, std::initializer_list<std::string_view> reserved = {}) const
    {
        if (!object.is_object()) {
            ctx.Fail("expected an object");
        }
        for (auto it = object.begin(); it != object.end(); ++it) {
            const std::string& key = it.key();
            if (std::find(reserved.begin(), reserved.end(), key) != reserved.end()) {
                continue;
            }
            const Field* field = Find(key);
            if (!field) {
                ctx.Fail("unknown field \"" + Excerpt(key) + "\"");
            }
            PathScope scope(ctx, key);
            try {
                field->load(it.value(), owner, ctx);
            } catch (const nlohmann::json::exception& e) {
                ctx.Fail(Excerpt(e.what()));  // a value a codec could not take, placed here
            }
        }
    }

    void Clone(const Owner& source, Owner& copy, CloneContext& ctx) const
    {
        for (const Field& f : m_Fields) {
            f.clone(source, copy, ctx);
        }
    }

    // The list of Owner, built once from Owner::DeclareFields (empty if it declares none).
    [[nodiscard]] static const FieldList& Of()
    {
        static const FieldList list = [] {
            FieldList l;
            if constexpr (requires(FieldList<Owner>& f) { Owner::DeclareFields(f); }) {
                Owner::DeclareFields(l);
            }
            return l;
        }();
        return list;
    }

private:
    std::vector<Field> m_Fields;
};

template <typename T>
concept HasFieldList = requires(FieldList<T>& f) { T::DeclareFields(f); };

// --- codecs: how one field type loads and copies ---------------------------------------

namespace detail {
[[noreturn]] void FailType(const LoadContext& ctx, const Json& j, std::string_view expected);
float ReadFloat(const Json& j, const LoadContext& ctx);
glm::vec4 ReadColor(const Json& j, const LoadContext& ctx);
// The object at `path` below `root`; throws a ContentError placed at `where` if there is none.
SceneObject& ResolvePath(SceneObject* root, const std::string& path, const std::string& where);
[[noreturn]] void FailAt(const std::string& where, std::string_view what);
using AssetLoader = std::shared_ptr<const void> (*)(const Json&, LoadContext&);
const void* FindAsset(const LoadContext& ctx, const std::string& name, std::string_view typeName, AssetLoader load);
}  // namespace detail

template <typename T>
    requires std::is_arithmetic_v<T> || std::is_enum_v<T>
struct FieldCodec<T> {
    static void Load(const Json& j, T& value, LoadContext& ctx)
    {
        if constexpr (std::is_same_v<T, bool>) {
            if (!j.is_boolean()) {
                detail::FailType(ctx, j, "true or false");
            }
            value = j.get<bool>();
        } else if constexpr (std::is_enum_v<T>) {
            value = static_cast<T>(ReadWhole<std::underlying_type_t<T>>(j, ctx));
        } else if constexpr (std::is_integral_v<T>) {
            value = ReadWhole<T>(j, ctx);
        } else {
            value = static_cast<T>(detail::ReadFloat(j, ctx));
        }
    }
    static void Clone(const T& s, T& d, CloneContext&) { d = s; }

private:
    // A whole number that fits in W, whether the file wrote it signed or unsigned.
    template <typename W>
    static W ReadWhole(const Json& j, const LoadContext& ctx)
    {
        if (!j.is_number_integer()) {
            detail::FailType(ctx, j, "a whole number");
        }
        const bool fits = j.is_number_unsigned()
                              ? j.get<unsigned long long>() <= static_cast<unsigned long long>(std::numeric_limits<W>::max())
                              : std::in_range<W>(j.get<long long>());
        if (!fits) {
            detail::FailType(ctx, j, "a whole number in range");
        }
        return j.is_number_unsigned() ? static_cast<W>(j.get<unsigned long long>()) : static_cast<W>(j.get<long long>());
    }
};

template <>
struct FieldCodec<std::string> {
    static void Load(const Json& j, std::string& value, LoadContext& ctx)
    {
        if (!j.is_string()) {
            detail::FailType(ctx, j, "a string");
        }
        value = j.get<std::string>();
    }
    static void Clone(const std::string& s, std::string& d, CloneContext&) { d = s; }
};

template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static void Load(const Json& j, V& value, LoadContext& ctx)
    {
        if constexpr (N == 4) {
            if (j.is_string()) {
                value = detail::ReadColor(j, ctx);
                return;
            }
        }
        if (!j.is_array() || j.size() != static_cast<std::size_t>(N)) {
            detail::FailType(ctx, j, "an array of " + std::to_string(N) + " numbers");
        }
        for (int i = 0; i < N; ++i) {
            PathScope scope(ctx, static_cast<std::size_t>(i));
            value[i] = detail::ReadFloat(j[static_cast<std::size_t>(i)], ctx);
        }
    }
    static void Clone(const V& s, V& d, CloneContext&) { d = s; }
};

template <>
struct FieldCodec<glm::quat> {
    // Written as Euler angles in degrees.
    static void Load(const Json& j, glm::quat& value, LoadContext& ctx);
    static void Clone(const glm::quat& s, glm::quat& d, CloneContext&) { d = s; }
};

template <typename T>
struct FieldCodec<std::vector<T>> {
    static void Load(const Json& j, std::vector<T>& value, LoadContext& ctx)
    {
        if (!j.is_array()) {
            detail::FailType(ctx, j, "an array");
        }
        value.clear();
        value.resize(j.size());  // sized first: deferred reference fix-ups keep element addresses
        for (std::size_t i = 0; i < j.size(); ++i) {
            PathScope scope(ctx, i);
            FieldCodec<T>::Load(j[i], value[i], ctx);
        }
    }
    static void Clone(const std::vector<T>& s, std::vector<T>& d, CloneContext& ctx)
    {
        d.resize(s.size());
        for (std::size_t i = 0; i < s.size(); ++i) {
            FieldCodec<T>::Clone(s[i], d[i], ctx);
        }
    }
};

// A record with a field list of its own, written as a JSON object.
template <typename T>
    requires HasFieldList<T> && (!std::is_base_of_v<Object, T>)
struct FieldCodec<T> {
    static void Load(const Json& j, T& value, LoadContext& ctx) { FieldList<T>::Of().Load(j, value, ctx); }
    static void Clone(const T& s, T& d, CloneContext& ctx) { FieldList<T>::Of().Clone(s, d, ctx); }
};

// A reference inside the same hierarchy: {"path": "Body/Muzzle"} ("" is the root), or null.
template <typename T>
struct FieldCodec<Ref<T>> {
    static void Load(const Json& j, Ref<T>& value, LoadContext& ctx)
    {
        value.Reset();
        if (j.is_null()) {
            return;
        }
        if (!j.is_object() || !j.contains("path") || !j["path"].is_string()) {
            detail::FailType(ctx, j, "{\"path\": \"...\"} or null");
        }
        // Resolved once the whole hierarchy exists.
        ctx.deferred.push_back([&value, path = j["path"].get<std::string>(), root = ctx.root, where = ctx.Where()]() {
            SceneObject& object = detail::ResolvePath(root, path, where);
            if constexpr (std::is_same_v<T, SceneObject>) {
                value = Ref<T>(&object);
            } else {
                T* found = object.template GetComponent<T>();
                if (!found) {
                    detail::FailAt(where, "the object at \"" + path + "\" has no component of the referenced type");
                }
                value = Ref<T>(found);
            }
        });
    }
    static void Clone(const Ref<T>& s, Ref<T>& d, CloneContext& ctx) { d = Ref<T>(ctx.Remap(s.Get())); }
};

template <>
struct FieldCodec<TemplateRef> {
    static void Load(const Json& j, TemplateRef& value, LoadContext& ctx);
    static void Clone(const TemplateRef& s, TemplateRef& d, CloneContext&) { d = s; }
};

namespace detail {
// Builds a configuration asset of type T from its file's JSON body.
template <typename T>
std::shared_ptr<const void> LoadAsset(const Json& body, LoadContext& ctx)
{
    auto asset = std::make_shared<T>();
    FieldList<T>::Of().Load(body, *asset, ctx, {"type"});
    return asset;
}
}  // namespace detail

template <typename T>
struct FieldCodec<AssetRef<T>> {
    static void Load(const Json& j, AssetRef<T>& value, LoadContext& ctx)
    {
        value.ptr = nullptr;
        if (j.is_null()) {
            return;
        }
        if (!j.is_object() || !j.contains("asset") || !j["asset"].is_string()) {
            detail::FailType(ctx, j, "{\"asset\": \"Name\"} or null");
        }
        value.ptr = static_cast<const T*>(
            detail::FindAsset(ctx, j["asset"].get<std::string>(), T::k_TypeName, &detail::LoadAsset<T>));
    }
    static void Clone(const AssetRef<T>& s, AssetRef<T>& d, CloneContext&) { d = s; }
};

}  // namespace engine
