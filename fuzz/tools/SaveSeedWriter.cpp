// Writes SaveDecodeFuzz's seed corpus from real saves: a scratch game world plays a few
// stretches of progress (money, unlocked guns with fitted attachments, bought crates lying
// on the merge grid) and saves through the game's own save store after each. Every save
// file it leaves becomes three seeds, one per layer of the fuzz target: the file text, its
// deciphered JSON and that JSON as plaintext for the cipher.
//
//   SaveSeedWriter <corpus folder>      (normally fuzz/corpus/SaveDecodeFuzz)
#include "engine/scene/Content.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/World.h"
#include "game/core/GameTypes.h"
#include "game/data/SaveManager.h"
#include "game/data/SaveSettings.h"
#include "game/data/SaveStore.h"

#include <spdlog/spdlog.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unistd.h>  // Required for: getpid(), for a scratch folder of its own

using namespace Tallowgate;
namespace fs = std::filesystem;

namespace {

// The first byte of a seed picks the fuzz target's layer.
constexpr char k_FileLayer = 0;
constexpr char k_JsonLayer = 1;
constexpr char k_PlainLayer = 2;

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error(path.string() + ": cannot be read");
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteSeed(const fs::path& path, char layer, std::string_view body)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.put(layer);
    out.write(body.data(), static_cast<std::streamsize>(body.size()));
    if (!out) {
        throw std::runtime_error(path.string() + ": cannot be written");
    }
    std::printf("wrote %s\n", path.string().c_str());
}

// Turns the save files the store has just written into seeds named after the stage;
// `settings` are the key and IV the store enciphers with (the content's).
void CollectSeeds(const SaveManager& store, const SaveSettings& settings, std::string_view stage,
                  const fs::path& corpus)
{
    for (std::string_view record : {PlayerSaveData::k_SaveName, GunBuildSaveData::k_SaveName,
                                    SupplySaveData::k_SaveName}) {
        const fs::path file = store.DataFolder() / (std::string(record) + std::string(SaveStore::k_FileExtension));
        const std::string text = ReadFile(file);
        const std::string json = SaveStore::DecodeText(text, settings);
        const std::string base = "save-" + std::string(stage) + "-" + std::string(record);
        WriteSeed(corpus / (base + "-file"), k_FileLayer, text);
        WriteSeed(corpus / (base + "-json"), k_JsonLayer, json);
        WriteSeed(corpus / (base + "-plain"), k_PlainLayer, json);
    }
}

// First launch: the defaults, saved as they are.
void FirstLaunch(SaveManager& store)
{
    store.GetPlayerSaveData().Save();
    (void)store.GetGunBuildSaveData().GetGunSaveData(GunBuildSaveData::k_StartGunId);  // the start gun, owned
    store.GetGunBuildSaveData().Save();
    store.GetSupplySaveData().Save();
}

// A few runs in: some money, crates bought and merged, two attachments on the first gun.
void EarlyGame(SaveManager& store)
{
    PlayerSaveData& player = store.GetPlayerSaveData();
    player.Money = 1840;
    player.GameLevel = 4;
    player.RegularGameLevel = 4;
    player.CheckMaxCrateLevel(3);

    SupplySaveData& supply = store.GetSupplySaveData();
    bool levelUp = false;
    for (int i = 0; i < 6; ++i) {
        supply.OnBuyAction(levelUp);
    }
    supply.SetGridAttachmentItemData(0, AttachmentSaveData{2});
    supply.SetGridAttachmentItemData(1, AttachmentSaveData{1});
    supply.SetGridAttachmentItemData(4, AttachmentSaveData{3});
    supply.SetGridAttachmentItemData(5, std::nullopt);  // a crate merged away
    supply.Save();

    GunBuildSaveData& guns = store.GetGunBuildSaveData();
    GunSaveData& first = guns.GetGunSaveData(GunBuildSaveData::k_StartGunId);
    first.SetAttachmentLevel(0, 2);
    first.SetAttachmentLevel(2, 1);
    guns.Save();
}

// Far in: the special level reached, several guns owned, a full grid and a large purse.
void LateGame(SaveManager& store)
{
    PlayerSaveData& player = store.GetPlayerSaveData();
    player.Money = 2'000'000'000;
    player.GameLevel = 57;
    player.RegularGameLevel = 49;
    player.SpecialGameLevel = 8;
    player.CheckMaxCrateLevel(PlayerSaveData::k_SpecialLevelCrateLevel);

    GunBuildSaveData& guns = store.GetGunBuildSaveData();
    for (int gunId = 2; gunId <= 5; ++gunId) {
        guns.UnlockGun(gunId);
        GunSaveData& gun = guns.GetGunSaveData(gunId);
        for (int slot = 0; slot < 3; ++slot) {
            gun.SetAttachmentLevel(slot, gunId + slot);
        }
    }
    guns.NewUnlockChecked();
    guns.UnlockGun(6);  // a new gun not yet looked at
    guns.CurrentGunId = 4;
    guns.Save();

    SupplySaveData& supply = store.GetSupplySaveData();
    bool levelUp = false;
    for (int i = 0; i < 120; ++i) {
        supply.OnBuyAction(levelUp);
    }
    for (int position = 0; position < 12; ++position) {
        supply.SetGridAttachmentItemData(position, AttachmentSaveData{1 + position % 8});
    }
    supply.Save();
}

int Run(const fs::path& corpus)
{
    if (!fs::is_directory(corpus)) {
        throw std::runtime_error(corpus.string() + ": no such folder");
    }
    RegisterGameTypes();
    const fs::path scratch = fs::temp_directory_path() / ("tallowgate-saveseeds-" + std::to_string(::getpid()));
    fs::remove_all(scratch);
    {
        engine::World world;
        world.SetContent(std::make_shared<engine::Content>(TG_SOURCE_ASSETS));
        // The real balance tables, so bought crates level up as they do in the game.
        (void)engine::Instantiate(world, "DataManager");
        SaveManager& store = world.CreateObject("SaveManager").AddComponent<SaveManager>(scratch);
        const SaveSettings settings =
            SaveSettings::LoadFromFile(std::string(TG_SOURCE_ASSETS) + "/config/Settings.json");
        FirstLaunch(store);
        CollectSeeds(store, settings, "first-launch", corpus);
        EarlyGame(store);
        CollectSeeds(store, settings, "early", corpus);
        LateGame(store);
        CollectSeeds(store, settings, "late", corpus);
    }
    fs::remove_all(scratch);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    try {
        return Run(argv[1]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "SaveSeedWriter: %s\n", error.what());
        return 1;
    }
}
