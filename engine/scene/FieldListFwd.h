// What a class header needs to declare its editor fields (`static void DeclareFields(...)`,
// defined in its source) and to hold template and asset references, without the field
// list's templates, the codecs and the JSON library. The source that defines the fields
// includes "engine/scene/FieldList.h".
#pragma once

#include <nlohmann/json_fwd.hpp>  // Required for: Json in codec declarations

namespace engine {

using Json = nlohmann::json;

struct LoadContext;
struct CloneContext;
struct Template;

template <typename Owner>
class FieldList;

template <typename T>
struct FieldCodec;

// A reference to another template by name: {"template": "Name"}.
struct TemplateRef {
    const Template* ptr = nullptr;
    [[nodiscard]] explicit operator bool() const { return ptr != nullptr; }
    [[nodiscard]] const Template& operator*() const { return *ptr; }
    [[nodiscard]] const Template* operator->() const { return ptr; }
    friend bool operator==(const TemplateRef&, const TemplateRef&) = default;
};

// A configuration asset by name: {"asset": "GunsConfig"}. T names its type in k_TypeName.
template <typename T>
struct AssetRef {
    const T* ptr = nullptr;
    [[nodiscard]] explicit operator bool() const { return ptr != nullptr; }
    [[nodiscard]] const T& operator*() const { return *ptr; }
    [[nodiscard]] const T* operator->() const { return ptr; }
};

}  // namespace engine
