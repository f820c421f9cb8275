// The bonus zone: laying out the rows, retuning them, their colours and the end of the run.
#include "game/level/BonusZone.h"

#include "game/core/EventManager.h"
#include "game/core/Events.h"
#include "game/data/DataManager.h"
#include "game/data/GameDataTables.h"

#include "engine/scene/ContentError.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace Tallowgate {

namespace {

// Each colour channel runs from this floor up to 1.
constexpr float k_ColourFloor = 0.15f;
// The hue ramp's period and the offsets of red and blue from green on it.
constexpr float k_HuePeriod = 6.0f;
constexpr float k_RedOffset = 2.0f;
constexpr float k_BlueOffset = 4.0f;
// Band 0 sits this far round the ramp, so that the first rows are yellow.
constexpr float k_FirstBandHue = 3.0f;

}  // namespace

// ---------------------------------------------------------------------------------------
// Laying out
// ---------------------------------------------------------------------------------------

void BonusZone::SetUpObstacles()
{
    // Rebuilds the zone from nothing: the old blocks are destroyed, then new ones are spawned row
    // by row and, within a row, column by column. UpdateObstacleValues finds a row by that order
    // in m_Obstacles, so it must not change.
    engine::World& world = GetWorld();
    for (const engine::Ref<BonusObstacle>& old : m_Obstacles) {
        if (BonusObstacle* block = old.Get()) {
            world.Destroy(block->GetObject());
        }
    }
    m_Obstacles.clear();
    // A negative row count is raised to 0 first; converted to size_t as it is, it would ask for an
    // enormous reservation.
    m_Obstacles.reserve(static_cast<std::size_t>(std::max(m_Rows, 0) * k_Columns));

    const DataManager* data = DataManager::Instance();
    if (data == nullptr && m_Rows > 0) {
        spdlog::warn("BonusZone '{}': no data tables to read the bonus rows from; every block stands dead",
                     GetObject().Name());
    }
    std::vector<int> missing;
    const glm::vec3 origin = GetTransform().Position();
    for (int r = 0; r < m_Rows; ++r) {
        // The table numbers its rows from 1, the loop from 0.
        const std::optional<BonusObstacleData> record = data ? data->GetBonusObstacleData(r + 1) : std::nullopt;
        if (data != nullptr && !record) {
            missing.push_back(r + 1);
        }
        // A row without a record still gets its blocks, with value 0. Skipping them would shift
        // the index of every later row.
        const float value = record ? record->Value : 0.0f;
        const float money = record ? record->Money : 0.0f;
        // Integer division: k_RowsPerColour rows in succession share one colour step.
        const glm::vec4 color = CalcColor(static_cast<float>(r / k_RowsPerColour));
        for (int c = 0; c < k_Columns; ++c) {
            // Centres the columns on the zone's x. Five columns 2 apart, for example, would stand
            // at -4, -2, 0, 2 and 4 from it.
            const glm::vec3 position{
                origin.x + m_ColumnSpacing * static_cast<float>(c) +
                    m_ColumnSpacing * static_cast<float>(1 - k_Columns) * 0.5f,
                origin.y, origin.z + m_StartBuffer + m_RowSpacing * static_cast<float>(r)};
            if (!SpawnObstacle(position, value, money, color)) {
                return;  // SpawnObstacle has said why; the rest would fail alike
            }
        }
    }
    if (!missing.empty()) {
        spdlog::warn("BonusZone '{}': bonus row(s) {} have no record in {}; their blocks stand dead and let the runner "
                     "through",
                     GetObject().Name(), fmt::join(missing, ", "), GameDataTables::FileOf(GameDataTables::Table::BonusObstacle));
    }
}

BonusObstacle* BonusZone::SpawnObstacle(const glm::vec3& position, float value, float money, const glm::vec4& color)
{
    if (!m_BonusObstacleTemplate) {
        spdlog::error("BonusZone '{}': no block template (m_BonusObstacleTemplate); the zone stays empty",
                      GetObject().Name());
        return nullptr;
    }
    engine::SceneObject* object = nullptr;
    try {
        object = &engine::Instantiate(GetWorld(), *m_BonusObstacleTemplate, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                      &GetObject());
    } catch (const engine::ContentError& e) {
        spdlog::error("BonusZone '{}': the block template \"{}\" could not be built: {}", GetObject().Name(),
                      m_BonusObstacleTemplate->name, e.what());
        return nullptr;
    }
    BonusObstacle* block = object->GetComponent<BonusObstacle>();
    if (block == nullptr) {
        spdlog::error("BonusZone '{}': the block template \"{}\" has no BonusObstacle; the zone stays empty",
                      GetObject().Name(), m_BonusObstacleTemplate->name);
        // Without the component the object could never be set up or tracked in m_Obstacles, so it
        // is not left in the world.
        GetWorld().Destroy(*object);
        return nullptr;
    }
    // The zone is set before the block stands up, so that a runner's contact is reported here,
    // where one flag covers all blocks, and not broadcast by each block itself.
    block->SetZone(this);
    block->Reset(value, money);
    block->SetColor(color);
    m_Obstacles.emplace_back(block);
    return block;
}

void BonusZone::UpdateObstacleValues(int row, float value)
{
    // `row` counts from 1 as in the table: with five columns, row 3 would cover indices 10 to 14.
    // The 64-bit arithmetic keeps an extreme row number from overflowing, and indices outside the
    // list are skipped below.
    const long long first = static_cast<long long>(k_Columns) * (static_cast<long long>(row) - 1);
    for (long long i = first; i < first + k_Columns; ++i) {
        if (i < 0 || i >= static_cast<long long>(m_Obstacles.size())) {
            continue;
        }
        if (BonusObstacle* block = m_Obstacles[static_cast<std::size_t>(i)].Get()) {
            // A value of 0 or less kills the standing blocks of the row, which drop their money. A
            // block already dead does not stand up again through this call; that takes a Reset.
            block->SetValue(value);
        }
    }
}

// ---------------------------------------------------------------------------------------
// The end of the run
// ---------------------------------------------------------------------------------------

void BonusZone::OnRunnerHitBlock()
{
    if (m_EndedRun) {
        return;  // the runner and its guns touch blocks together: the run ends once
    }
    // Set before the broadcast, so that a contact reported while the event is being handled does
    // not end the run again.
    m_EndedRun = true;
    EventManager::Instance().Broadcast(GameOverEvent{});
}

// ---------------------------------------------------------------------------------------
// Colours
// ---------------------------------------------------------------------------------------

glm::vec4 BonusZone::CalcColor(float step)
{
    // Whole steps from 0 give yellow, green, cyan, blue, magenta and red, then repeat from step 6.
    // Step 0 has hue 3: red reads CalcY(5) = 1, green CalcY(3) = 1, and blue CalcY(7), folded to
    // 1, gives 0 and so the floor of 0.15.
    const float hue = std::fmod(std::nearbyint(step + k_FirstBandHue), k_HuePeriod);  // halves to even
    return {k_ColourFloor + (1.0f - k_ColourFloor) * CalcY(hue + k_RedOffset),
            k_ColourFloor + (1.0f - k_ColourFloor) * CalcY(hue),
            k_ColourFloor + (1.0f - k_ColourFloor) * CalcY(hue + k_BlueOffset), 1.0f};
}

// One channel's brightness round the ramp: 0 up to 2, rising to 1 at 3, level until 5, falling to
// 0 at 6. A single fold is enough for CalcColor with steps from 0 up, whose largest argument is 5
// + 4 = 9.
float BonusZone::CalcY(float x)
{
    if (x < 0.0f) {
        x += k_HuePeriod;
    }
    if (x > k_HuePeriod) {
        x -= k_HuePeriod;
    }
    if (x < 2.0f) {
        return 0.0f;
    }
    if (x < 3.0f) {
        return x - 2.0f;
    }
    if (x < 5.0f) {
        return 1.0f;
    }
    if (x <= 6.0f) {
        return 6.0f - x;
    }
    // Reached only when x is still above 6 after the one fold, or is not a number.
    return 0.0f;
}

}  // namespace Tallowgate
