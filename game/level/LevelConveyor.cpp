/*
 * Scrolls a belt's texture and carries items along +z until they reach m_MaxZ. An item enters
 * through TransportItem, whose tween sequence hops it over and adds it to m_TransportingItems on
 * landing; from then on Transport moves it each frame and takes it off the list at the end. Move
 * and Transport both derive their step from m_TransportSpeed, so a change of speed reaches texture
 * and items together.
 */
#include "game/level/LevelConveyor.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace Tallowgate {

void LevelConveyor::Awake()
{
    // Checked before registering: a newcomer returns without touching s_Instance, so the first
    // conveyor keeps its place.
    if (LevelConveyor* other = Instance(); other != nullptr && other != this) {
        spdlog::warn("LevelConveyor: '{}' is registered already; '{}' removes itself", other->GetObject().Name(),
                     GetObject().Name());
        GetWorld().Destroy(GetObject());
        return;
    }
    s_Instance = this;
    m_MeshRenderer = GetComponent<engine::MeshRenderer>();
    m_TransportingItems.clear();
    // Room for every clip a run sends at once, so that a belt filling up mid-run allocates nothing.
    constexpr std::size_t k_ItemsReserved = 32;
    m_TransportingItems.reserve(k_ItemsReserved);
}

void LevelConveyor::Update()
{
    Move();
    Transport();
}

// An item still in its hop is not found, since it joins the list only on landing.
bool LevelConveyor::IsCarrying(const engine::SceneObject& item) const
{
    return std::any_of(m_TransportingItems.begin(), m_TransportingItems.end(),
                       [&](const engine::Ref<engine::SceneObject>& carried) { return carried.Get() == &item; });
}

void LevelConveyor::TransportItem(engine::Transform& itemTrans)
{
    auto& tweens = engine::TweenSystem::Of(GetWorld());
    const glm::vec3 landing{GetTransform().Position().x, k_LandingHeight, itemTrans.Position().z};
    // The callback runs about half a second later, when either object may be gone, so it holds
    // Refs and not pointers. An item destroyed meanwhile is dropped by Transport.
    engine::Ref<engine::SceneObject> item = &itemTrans.Owner();
    engine::Ref<LevelConveyor> self = this;
    tweens.CreateSequence(engine::TweenTarget::Of(itemTrans.Owner()))
        .Append(tweens.Jump(itemTrans, landing, k_JumpHeight, 1, k_JumpSeconds))
        .Join(tweens.LocalRotate(itemTrans, glm::vec3(k_CarriedPitch, 0.0f, 0.0f), k_TurnSeconds))
        .Join(tweens.Scale(itemTrans, k_CarriedScale, k_TurnSeconds))
        .OnComplete([self, item] {
            if (LevelConveyor* conveyor = self.Get()) {
                conveyor->m_TransportingItems.push_back(item);
            }
        });
}

void LevelConveyor::Move()
{
    engine::MeshRenderer* renderer = m_MeshRenderer.Get();
    if (renderer == nullptr) {
        return;
    }
    engine::Material& material = renderer->OwnMaterial();
    // At speed 16, a texture scale of 1 and a frame of 0.02 s this is 0.02 * 16 * (1 * -0.5) =
    // -0.16.
    const float step = GetWorld().DeltaTime() * m_TransportSpeed * (material.TextureScale.y * k_ScrollShare);
    material.TextureOffset = {0.0f, material.TextureOffset.y + step};
}

void LevelConveyor::Transport()
{
    const float step = m_TransportSpeed * GetWorld().DeltaTime();
    // Runs from the back, because erasing an entry shifts only those behind it, which have been
    // visited already.
    for (std::size_t i = m_TransportingItems.size(); i-- > 0;) {
        engine::SceneObject* item = m_TransportingItems[i].Get();
        if (item == nullptr) {
            m_TransportingItems.erase(m_TransportingItems.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        engine::Transform& transform = item->GetTransform();
        const glm::vec3 position = transform.Position() + glm::vec3(0.0f, 0.0f, step);
        transform.SetPosition(position);
        // Tested after the move, so an item can come to rest up to one step past m_MaxZ, 0.32 at
        // speed 16 and 0.02 s.
        if (position.z >= m_MaxZ) {
            m_TransportingItems.erase(m_TransportingItems.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

}  // namespace Tallowgate
