// A unique identity for render resources (meshes, materials, textures). The GL backend keys
// its caches on it, so every copy or assignment takes a fresh identity: a copied mesh is a
// new mesh to the GPU, and a reused address can never be mistaken for an old resource.
#pragma once

#include <cstdint>

namespace engine {

class RenderId {
public:
    RenderId() : m_Value(Next()) {}
    RenderId(const RenderId&) : m_Value(Next()) {}
    RenderId& operator=(const RenderId&)
    {
        m_Value = Next();
        return *this;
    }

    // The identity; never 0 and never reused within the process.
    [[nodiscard]] std::uint64_t Value() const { return m_Value; }

private:
    static std::uint64_t Next();

    std::uint64_t m_Value;
};

}  // namespace engine
