// Loading the current gun onto the turntable and handing it to the runner.
#include "game/runner/GunLoadController.h"

#include "game/data/DataManager.h"
#include "game/data/GunBuildSaveData.h"
#include "game/data/SaveManager.h"
#include "game/runner/CameraManager.h"
#include "game/runner/PlayerController.h"
#include "game/runner/PlayerGun.h"
#include "game/workshop/GunBuilder.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <vector>

namespace Tallowgate {

void GunLoadController::Awake()
{
    // Only the loader that wins the claim becomes the camera's target; a newcomer must not draw
    // the view to itself.
    if (s_Instance.Claim(*this)) {
        CameraManager::SetGunLoaderTarget(&GetObject());  // the workshop view looks at the turntable
    }
}

void GunLoadController::OnDestroy()
{
    s_Instance.Release(*this);
}

void GunLoadController::LoadGun()
{
    SaveManager* saves = SaveManager::Instance();
    if (saves == nullptr) {
        // Without a store m_SaveData is not assigned, and while it is null SetUpGun fits the gun
        // from an empty record.
        spdlog::error("GunLoadController.LoadGun: no save store, so no current gun id; the start gun {} is loaded",
                      GunBuildSaveData::k_StartGunId);
        (void)LoadGun(GunBuildSaveData::k_StartGunId);
        return;
    }
    // Must be set before the gun is loaded, because SetUpGun reads it. LoadGun(int) does not fetch
    // the record itself, so calling that one first gives a gun with nothing fitted.
    m_SaveData = &saves->GetGunBuildSaveData();
    (void)LoadGun(m_SaveData->CurrentGunId);
}

bool GunLoadController::LoadGun(int gunId)
{
    // The old gun goes before the new one is built, so a failed load leaves no current gun. The
    // reference is kept after LoadPlayerGun, so loading during a run would destroy the gun the
    // runner carries.
    if (PlayerGun* old = m_CurrentGun.Get()) {
        GetWorld().Destroy(old->GetObject());
    }
    m_CurrentGun.Reset();
    DataManager* data = DataManager::Instance();
    if (data == nullptr) {
        spdlog::error("GunLoadController.LoadGun: no game data tables; gun {} cannot be built", gunId);
        return false;
    }
    // An id missing from the table and a gun that fails to build both give null here and share the
    // fallback below.
    PlayerGun* gun = data->FindGunData(gunId) ? PlaceGun(*data, gunId) : nullptr;
    if (gun == nullptr) {
        const std::optional<int> lowest = LowestGunId(*data);
        // With ids 3, 1 and 7 in the table, asking for 9 falls back to 1. If gun 1 itself was
        // asked for and failed, the lowest id is the same gun, so it is not tried twice.
        if (!lowest || *lowest == gunId) {
            spdlog::error("GunLoadController.LoadGun: gun {} cannot be built and the gun table has no other to "
                          "fall back to; the workshop has no gun",
                          gunId);
            return false;
        }
        spdlog::warn("GunLoadController.LoadGun: gun {} is not in the gun table or cannot be built; the lowest gun "
                     "id, {}, is loaded instead",
                     gunId, *lowest);
        gun = PlaceGun(*data, *lowest);
        if (gun == nullptr) {
            spdlog::error("GunLoadController.LoadGun: gun {} cannot be built either; the workshop has no gun", *lowest);
            return false;
        }
    }
    // Stored before the set-up, so CurrentGun and CurrentGunBuilder already answer with the new
    // gun while SetUpGun runs.
    m_CurrentGun = gun;
    SetUpGun(*gun);
    return true;
}

PlayerGun* GunLoadController::PlaceGun(DataManager& data, int gunId)
{
    PlayerGun* gun = PlayerGun::Instantiate(data, gunId);
    if (gun == nullptr) {
        return nullptr;
    }
    engine::SceneObject& object = gun->GetObject();
    object.SetParent(&GetObject(), false);
    // Position and rotation are relative to the parent, so they are set after parenting: the gun
    // sits at the loader's own origin, unturned. glm's quaternion takes w first, which makes 1, 0,
    // 0, 0 the identity. The scale is left alone.
    object.GetTransform().SetLocalPosition(glm::vec3(0.0f));
    object.GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    return gun;
}

void GunLoadController::SetUpGun(PlayerGun& gun)
{
    GunBuilder* builder = gun.GetComponent<GunBuilder>();
    if (builder == nullptr) {
        gun.SetUpAttachments({});
        return;
    }
    builder->ShowAttachmentsUI();
    if (m_SaveData == nullptr) {
        GunBuildSaveData nothingFitted;  // without a save store nothing was kept to restore
        builder->SetUpSaveData(nothingFitted);
        return;
    }
    builder->SetUpSaveData(*m_SaveData);
}

GunBuilder* GunLoadController::CurrentGunBuilder() const
{
    const PlayerGun* gun = m_CurrentGun.Get();
    return gun != nullptr ? gun->GetComponent<GunBuilder>() : nullptr;
}

std::optional<int> GunLoadController::LowestGunId(const DataManager& data)
{
    const std::vector<int> ids = data.AllGunIds();
    // min_element returns the end iterator for an empty list, which must not be dereferenced.
    if (ids.empty()) {
        return std::nullopt;
    }
    return *std::min_element(ids.begin(), ids.end());
}

// Gun and runner are both checked before anything changes, so a hand-over that cannot happen
// leaves the gun on the turntable with its badges showing.
void GunLoadController::LoadPlayerGun()
{
    PlayerGun* gun = m_CurrentGun.Get();
    if (gun == nullptr) {
        spdlog::warn("GunLoadController.LoadPlayerGun: no gun is loaded; the runner starts without one");
        return;
    }
    PlayerController* runner = PlayerController::Instance();
    if (runner == nullptr) {
        spdlog::warn("GunLoadController.LoadPlayerGun: no runner to hand gun '{}' to; it stays on the turntable",
                     gun->GetObject().Name());
        return;
    }
    if (GunBuilder* builder = gun->GetComponent<GunBuilder>()) {
        builder->HideAttachmentsUI();  // the badges belong to the workshop
    }
    // The runner gets the same object, not a new one, so whatever SetUpGun fitted goes along.
    // m_CurrentGun is not cleared.
    runner->SetUpMainGun(gun->GetObject());
}

}  // namespace Tallowgate
