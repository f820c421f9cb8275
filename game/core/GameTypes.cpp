/*
 * Hands the engine the game's layer numbers and the string name of each component type. The
 * registration is split by area into small functions that fill one shared registry, and
 * RegisterGameTypes runs them all. It has to run before a scene or template is loaded, as
 * GameSession::Boot does, because content refers to components by these strings.
 */
#include "game/core/GameTypes.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/core/Constant.h"
#include "game/core/GameMain.h"
#include "game/core/PoolManager.h"
#include "game/data/DataManager.h"
#include "game/data/SaveManager.h"
#include "game/level/LevelTypes.h"
#include "game/ui/UiTypes.h"
#include "game/runner/Bullet.h"
#include "game/runner/CameraManager.h"
#include "game/runner/Clip.h"
#include "game/runner/ClipBullet.h"
#include "game/runner/Inventory.h"
#include "game/runner/Gun.h"
#include "game/runner/GunAttachment.h"
#include "game/runner/GunLoadController.h"
#include "game/runner/InputManager.h"
#include "game/runner/Magazine.h"
#include "game/runner/PistolReload.h"
#include "game/runner/PlayerController.h"
#include "game/runner/PlayerGun.h"
#include "game/runner/ReloadZone.h"
#include "game/runner/RevolverReload.h"
#include "game/workshop/MergeTypes.h"
#include "game/workshop/WorkshopTypes.h"

namespace Tallowgate {

namespace {
// Each layer needs a number of its own; DefineLayers ties it to the name in Constant::Layer, so
// code can look the layer up by that name.
constexpr int k_PlayerLayer = 8;
constexpr int k_AttachmentItemLayer = 9;
constexpr int k_MergePlatformLayer = 10;

void DefineLayers()
{
    engine::Layers::Define(k_PlayerLayer, Constant::Layer::PlayerLayerName);
    engine::Layers::Define(k_AttachmentItemLayer, Constant::Layer::AttachmentItemLayerName);
    engine::Layers::Define(k_MergePlatformLayer, Constant::Layer::MergePlatformLayerName);
}

void RegisterCoreComponents(engine::ComponentRegistry& registry)
{
    // The string is the name content files use. Changing it breaks the scenes and templates that
    // mention it, even though the code still compiles.
    registry.Register<GameMain>("GameMain");
    registry.Register<PoolManager>("PoolManager");
}

void RegisterDataComponents(engine::ComponentRegistry& registry)
{
    registry.Register<DataManager>("DataManager");
    registry.Register<SaveManager>("SaveManager");
}

void RegisterGunComponents(engine::ComponentRegistry& registry)
{
    // A new gun component needs a line here before a template can name it.
    registry.Register<PlayerGun>("PlayerGun");
    registry.Register<Gun>("Gun");
    registry.Register<GunAttachment>("GunAttachment");
    registry.Register<Bullet>("Bullet");
    registry.Register<Magazine>("Magazine");
    registry.Register<PistolReload>("PistolReload");
    registry.Register<RevolverReload>("RevolverReload");
}

void RegisterRunnerComponents(engine::ComponentRegistry& registry)
{
    registry.Register<PlayerController>("PlayerController");
    registry.Register<InputManager>("InputManager");
    registry.Register<CameraManager>("CameraManager");
    registry.Register<Inventory>("Inventory");
    registry.Register<GunLoadController>("GunLoadController");
    registry.Register<ReloadZone>("ReloadZone");
    registry.Register<Clip>("Clip");
    registry.Register<ClipBullet>("ClipBullet");
}
}  // namespace

void RegisterGameTypes()
{
    DefineLayers();
    auto& registry = engine::ComponentRegistry::Instance();
    RegisterCoreComponents(registry);
    RegisterDataComponents(registry);
    // The UI, level, workshop and merge grid lists are kept outside this source, each behind its
    // own function; a new component of those areas is added there.
    RegisterUiComponents(registry);
    RegisterGunComponents(registry);
    RegisterRunnerComponents(registry);
    RegisterLevelComponents(registry);
    RegisterWorkshopComponents(registry);
    RegisterMergeGridComponents(registry);
}

}  // namespace Tallowgate
