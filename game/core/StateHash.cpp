/*
 * Reduces the save files, a folder's files or a running world to a short hex string, so that two
 * states can be compared by comparing strings. The static functions each start a fresh hash, feed
 * it through the Add overloads and the private Add helpers, and finish with Hex. All input runs
 * into one SHA-256 context, so the order of the calls is part of the result: moving, adding or
 * renaming a fed value or label changes the strings and makes earlier ones incomparable. Labels
 * such as "money" or "absent" mark what follows, or what is lacking.
 */
#include "game/core/StateHash.h"

#include "engine/core/AtomicFile.h"
#include "engine/platform/DataFolder.h"
#include "engine/scene/Content.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "game/data/SaveFileDecoder.h"
#include "game/data/SaveFormatError.h"
#include "game/data/SaveManager.h"
#include "game/data/SaveSettings.h"
#include "game/runner/GunLoadController.h"
#include "game/runner/Inventory.h"
#include "game/workshop/GunBuilder.h"
#include "game/workshop/MergeController.h"

#include <nlohmann/json.hpp>
#include <openssl/evp.h>  // Required for: the SHA-256 digest

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace Tallowgate {

namespace fs = std::filesystem;

namespace {

// Sixteen digits are the first 8 bytes of the digest, 64 of its 256 bits.
constexpr std::size_t k_HexDigits = 16;
// Floats count in steps of a thousandth: 1.2344 becomes 1234 and 1.2346 becomes 1235, so smaller
// differences mostly vanish.
constexpr float k_PositionsPerUnit = 1000.0f;

constexpr std::array<std::string_view, 3> k_SaveNames{PlayerSaveData::k_SaveName, GunBuildSaveData::k_SaveName,
                                                      SupplySaveData::k_SaveName};

SaveSettings SettingsOf(const fs::path& assets)
{
    if (assets.empty()) {
        return {};
    }
    // Only a SaveFormatError is turned into default settings; any other exception reaches the
    // caller of the hash.
    try {
        return SaveSettings::LoadFromFile(assets / SaveManager::k_SettingsFile);
    } catch (const SaveFormatError&) {
        return {};  // the files then count by their bytes
    }
}

}  // namespace

struct StateHash::Digest {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> Context{EVP_MD_CTX_new(), &EVP_MD_CTX_free};
};

StateHash::StateHash() : m_Digest(std::make_unique<Digest>())
{
    // EVP_MD_CTX_new returns null on failure, so the context is tested before it is used. After
    // this check the Add functions can rely on a started digest.
    if (!m_Digest->Context || EVP_DigestInit_ex(m_Digest->Context.get(), EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("StateHash: the SHA-256 digest could not be started");
    }
}

// Defaulted here rather than in the header, because destroying m_Digest needs the complete Digest
// type.
StateHash::~StateHash() = default;

void StateHash::Add(std::string_view bytes)
{
    // The length goes in ahead of the bytes so that neighbouring values cannot run together: "ab"
    // then "c" feeds lengths 2 and 1, "a" then "bc" feeds 1 and 2, though the joined text is the
    // same.
    const std::uint64_t length = bytes.size();
    EVP_DigestUpdate(m_Digest->Context.get(), &length, sizeof length);
    EVP_DigestUpdate(m_Digest->Context.get(), bytes.data(), bytes.size());
}

void StateHash::Add(std::int64_t number)
{
    // Numbers are hashed as decimal text, so 12 counts exactly like the string "12".
    Add(std::string_view(std::to_string(number)));
}

void StateHash::Add(float value)
{
    // llround has no defined result for NaN or infinity, so these are hashed as words. All NaNs
    // count as the same value.
    if (!std::isfinite(value)) {
        Add(std::string_view(std::isnan(value) ? "nan" : (value > 0 ? "+inf" : "-inf")));
        return;
    }
    // Rounding to a whole number also makes 0.0 and -0.0 equal.
    Add(static_cast<std::int64_t>(std::llround(static_cast<double>(value) * k_PositionsPerUnit)));
}

void StateHash::Add(glm::vec3 position)
{
    Add(position.x);
    Add(position.y);
    Add(position.z);
}

std::string StateHash::Hex() const
{
    // A copy, so that the digest can go on growing.
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> copy{EVP_MD_CTX_new(), &EVP_MD_CTX_free};
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (!copy || EVP_MD_CTX_copy_ex(copy.get(), m_Digest->Context.get()) != 1 ||
        EVP_DigestFinal_ex(copy.get(), digest.data(), &length) != 1) {
        throw std::runtime_error("StateHash: the SHA-256 digest could not be finished");
    }
    static constexpr char k_Digits[] = "0123456789abcdef";
    std::string hex;
    // Each byte gives two digits, high half first, so 0xa7 becomes "a7"; the loop stops after 8 of
    // the 32 bytes.
    for (unsigned int i = 0; i < length && hex.size() < k_HexDigits; ++i) {
        hex += k_Digits[digest[i] >> 4];
        hex += k_Digits[digest[i] & 0xf];
    }
    return hex;
}

std::string StateHash::OfSaves(const fs::path& dataFolder, const fs::path& assets)
{
    StateHash hash;
    hash.AddSaves(dataFolder, SettingsOf(assets));
    return hash.Hex();
}

std::string StateHash::OfFolder(const fs::path& folder)
{
    std::vector<std::pair<std::string, fs::path>> files;
    std::error_code ec;
    // With the error code the walk ends on a failure instead of throwing; a folder that cannot be
    // opened hashes as zero files.
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec)) {
            // The relative path with forward slashes keeps the folder's own location and the
            // platform's separator out of the hash.
            files.emplace_back(it->path().lexically_relative(folder).generic_string(), it->path());
        }
    }
    // Directory iteration has no specified order, so the files are sorted by relative name before
    // they are fed.
    std::sort(files.begin(), files.end());
    StateHash hash;
    hash.Add(static_cast<std::int64_t>(files.size()));
    for (const auto& [name, path] : files) {
        hash.Add(std::string_view(name));
        hash.AddFile(path);
    }
    return hash.Hex();
}

// Read piece by piece: a content file may be larger than anything the game keeps in memory.
void StateHash::AddFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::array<char, 1 << 16> buffer{};
    std::uint64_t total = 0;
    // The last read usually comes up short and sets the fail state, yet its bytes still count
    // through gcount: 70000 bytes arrive as 65536 and then 4464.
    while (in) {
        in.read(buffer.data(), buffer.size());
        const auto count = static_cast<std::size_t>(in.gcount());
        EVP_DigestUpdate(m_Digest->Context.get(), buffer.data(), count);
        total += count;
    }
    // The length after the bytes keeps files apart as Add does; an unreadable file says so.
    EVP_DigestUpdate(m_Digest->Context.get(), &total, sizeof total);
    // An empty file reaches its end and counts as "read"; a file that did not open never enters
    // the loop, has no end-of-file flag and counts as "unreadable".
    Add(std::string_view(in.bad() || !in.eof() ? "unreadable" : "read"));
}

std::string StateHash::OfWorld(engine::World& world)
{
    StateHash hash;
    // The key and IV the world's saves are written with: its own, else its content's.
    const engine::DataFolder* data = world.Services().Find<engine::DataFolder>();
    const SaveSettings* own = world.Services().Find<SaveSettings>();
    // Without a data folder the path is empty, and AddSaves then marks every save as absent.
    hash.AddSaves(data ? data->Path() : fs::path{},
                  own && !own->SaveKey.empty() ? *own
                                               : SettingsOf(world.HasContent() ? world.GetContent().Root() : fs::path{}));
    hash.AddGame(world);
    hash.AddObjects(world);
    return hash.Hex();
}

void StateHash::AddSaves(const fs::path& dataFolder, const SaveSettings& settings)
{
    for (const std::string_view name : k_SaveNames) {
        Add(name);
        const fs::path file = dataFolder / (std::string(name) + std::string(SaveStore::k_FileExtension));
        std::error_code ec;
        // An empty folder is tested first, since the bare file name would otherwise be looked up
        // in the working directory.
        if (dataFolder.empty() || !fs::exists(file, ec)) {
            Add(std::string_view("absent"));
            continue;
        }
        const SaveDecodeResult decoded = settings.SaveKey.empty() ? SaveDecodeResult{}
                                                                  : SaveFileDecoder::Decode(file, settings);
        // With exceptions switched off, text that is not JSON yields a discarded value and falls
        // through to the raw bytes below.
        const nlohmann::json record = decoded.Ok ? nlohmann::json::parse(decoded.Text, nullptr, false)
                                                 : nlohmann::json(nlohmann::json::value_t::discarded);
        if (!record.is_discarded()) {
            Add(std::string_view("record"));
            // Hashing the parsed record rather than the file means that member order and spacing
            // do not count.
            Add(std::string_view(record.dump()));  // members sorted by name
            continue;
        }
        std::string bytes;
        (void)engine::AtomicFile::ReadAll(file, bytes);
        Add(std::string_view("undecoded"));
        Add(std::string_view(bytes));
    }
}

void StateHash::AddGame(engine::World& world)
{
    Add(std::string_view("money"));
    // Existing() only looks; Instance() could create an Inventory and so change the world being
    // hashed.
    if (const Inventory* inventory = Inventory::Existing()) {
        Add(static_cast<std::int64_t>(inventory->Balance()));
        Add(static_cast<std::int64_t>(inventory->TmpMoney()));
        Add(static_cast<std::int64_t>(inventory->RunEnded()));
    }
    Add(std::string_view("level"));
    // The save manager counts only when it belongs to the world being hashed.
    if (SaveManager* saves = SaveManager::Instance(); saves != nullptr && &saves->GetWorld() == &world) {
        const PlayerSaveData& player = saves->GetPlayerSaveData();
        for (const int number : {player.GameLevel, player.RegularGameLevel, player.SpecialGameLevel,
                                 player.MaxCrateLevel, static_cast<int>(player.IsSpecialLevel)}) {
            Add(static_cast<std::int64_t>(number));
        }
    }
    Add(std::string_view("gun"));
    const GunLoadController* loader = GunLoadController::Instance();
    if (const PlayerGun* gun = loader ? loader->CurrentGun() : nullptr) {
        Add(static_cast<std::int64_t>(gun->GetGunData().Id));
        Add(gun->Damage());
        Add(gun->FireRate());
        Add(gun->Range());
    }
    Add(std::string_view("fitted"));
    if (const GunBuilder* builder = loader ? loader->CurrentGunBuilder() : nullptr) {
        for (const AttachmentSlot* slot : builder->AttachmentSlots()) {
            Add(static_cast<std::int64_t>(slot->Index()));
            Add(static_cast<std::int64_t>(slot->AttachmentLevel()));
        }
    }
    Add(std::string_view("grid"));
    if (const MergeController* grid = MergeController::Instance()) {
        std::vector<std::pair<int, int>> crates;
        for (const AttachmentItem* item : grid->AllAttachmentItems()) {
            crates.emplace_back(item->Position(), item->Level());
        }
        // Sorted by position and then level, so the order in which the grid lists its items does
        // not matter: (4,2), (1,3) is fed as 1, 3, 4, 2.
        std::sort(crates.begin(), crates.end());
        for (const auto& [position, level] : crates) {
            Add(static_cast<std::int64_t>(position));
            Add(static_cast<std::int64_t>(level));
        }
    }
}

// The 3-D objects that take part in the game, in the order they stand in their scenes. The
// interface's own layout follows the window's size and is left out; what it shows follows
// from the rest.
void StateHash::AddObjects(const engine::World& world)
{
    Add(std::string_view("objects"));
    std::vector<const engine::SceneObject*> stack;
    for (const std::unique_ptr<engine::Scene>& scene : world.Scenes()) {
        Add(std::string_view(scene->Name()));
        // Roots are pushed last to first because the stack pops from its end: for A and B, A comes
        // out first, and its children, pushed above B, are visited before B.
        for (auto root = scene->Roots().rbegin(); root != scene->Roots().rend(); ++root) {
            stack.push_back(root->get());
        }
        while (!stack.empty()) {
            const engine::SceneObject& object = *stack.back();
            stack.pop_back();
            // Skipping an object skips its whole subtree, because its children are never pushed.
            if (!object.ActiveSelf() || object.IsDestroyRequested() ||
                object.GetComponent<engine::ui::RectTransform>() != nullptr) {
                continue;
            }
            Add(std::string_view(object.Name()));
            Add(object.GetTransform().Position());
            const auto& children = object.Children();
            for (auto child = children.rbegin(); child != children.rend(); ++child) {
                stack.push_back(&**child);
            }
        }
    }
}

}  // namespace Tallowgate
