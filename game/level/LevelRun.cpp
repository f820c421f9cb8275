/*
 * Plays a level from a timed list of x positions and keeps a record of each run. Attach pins the
 * level and puts the component on the runner; from then on Update first moves the pointer and then
 * writes what it sees into the last entry of m_Laps. Both game-over events, and the check for the
 * far end of the track, lead to EndLap, which logs the lap and appends an empty one. Start has to
 * add the first lap before that, since Current() takes the back of m_Laps without a check.
 */
#include "game/level/LevelRun.h"

#include "game/level/ILevelBonusZone.h"
#include "game/level/LevelLoader.h"
#include "game/level/LevelManager.h"
#include "game/level/Spawnable.h"
#include "game/runner/InputManager.h"
#include "game/runner/Inventory.h"
#include "game/runner/PlayerController.h"

#include "engine/input/PointerInput.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

namespace Tallowgate {

namespace {

// A placed object counts as passed once the runner is this far beyond it.
constexpr float k_PassedMargin = 1.0f;
// The bot's weave: how far to each side of the centre line, and how long one sweep from
// side to side takes.
constexpr float k_WeaveX = 0.8f;
constexpr float k_WeaveSweepSeconds = 3.0f;
constexpr int k_WeaveSweeps = 40;

bool Contains(const std::vector<engine::ObjectId>& ids, engine::ObjectId id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

std::vector<LevelRun::SteerPoint> LevelRun::WeaveScript()
{
    // The aim holds the centre for the first 2 seconds, then swings: -0.8 at 3.5 s, 0.8 at 6.5 s
    // and so on. The last of the 40 points is 0.8 at 120.5 s, where the aim then stays.
    std::vector<SteerPoint> script{{0.0f, 0.0f}, {2.0f, 0.0f}};
    for (int i = 0; i < k_WeaveSweeps; ++i) {
        const float side = (i % 2 == 0) ? -k_WeaveX : k_WeaveX;
        // The half puts the first side 1.5 s after the centre, so that half sweep runs at the same
        // speed as the full 3 s sweeps after it.
        script.push_back({2.0f + k_WeaveSweepSeconds * (static_cast<float>(i) + 0.5f), side});
    }
    return script;
}

LevelRun* LevelRun::Attach(engine::World& world, int level, std::vector<SteerPoint> script)
{
    PlayerController* player = PlayerController::Instance();
    LevelLoader* loader = LevelLoader::Existing();
    // Checked before anything is changed, so a refused Attach neither pins a level nor adds a
    // component.
    if (!player || !loader || !engine::PointerInput::Of(world)) {
        spdlog::error("LevelRun: the scene needs a runner, a level loader and pointer input; {} is missing",
                      !player ? "the runner" : (!loader ? "the level loader" : "the pointer input"));
        return nullptr;
    }
    loader->PinRegularLevel(level);
    auto& run = player->GetObject().AddComponent<LevelRun>();
    run.m_Script = script.empty() ? WeaveScript() : std::move(script);
    // AimAt walks neighbouring points and needs their times ascending. The sort is not stable, so
    // points with equal times may end up in either order.
    std::sort(run.m_Script.begin(), run.m_Script.end(),
              [](const SteerPoint& a, const SteerPoint& b) { return a.Time < b.Time; });
    spdlog::info("LevelRun: regular level {} is played by a script of {} points", level, run.m_Script.size());
    return &run;
}

void LevelRun::LeaveSteering()
{
    // Only the flag that Update reads changes; the notes and the end of a lap do not depend on it.
    m_Steers = false;
    spdlog::info("LevelRun: the script is set aside; another player steers");
}

LevelRun* LevelRun::Find(engine::World& world)
{
    const std::vector<LevelRun*> runs = world.FindObjectsOfType<LevelRun>();
    return runs.empty() ? nullptr : runs.front();
}

std::string LevelRun::Describe(const Lap& lap, std::size_t number)
{
    // The opening and closing brackets come from two arguments under the same condition, so they
    // appear together or not at all: "hit 0", but "hit 2 (A, B)".
    return fmt::format(
        "lap {}: {}, farthest z {:.1f}, passed {}, hit {}{}{}, collected {}, guns past the reload "
        "zone {}, bonus rows passed {}",
        number, lap.ReachedEnd ? "reached the end" : "did not reach the end", lap.FarthestZ, lap.Passed.size(),
        lap.Hit.size(), lap.Hit.empty() ? "" : " (",
        lap.Hit.empty() ? std::string() : fmt::format("{})", fmt::join(lap.Hit, ", ")), lap.Collected,
        lap.GunsPastZone < 0 ? std::string("none yet") : std::to_string(lap.GunsPastZone), lap.BonusRowsPassed);
}

// ---------------------------------------------------------------------------------------
// Hooks
// ---------------------------------------------------------------------------------------

void LevelRun::OnEnable()
{
    // OnDisable undoes both subscriptions, so a disabled run no longer ends laps.
    EventManager::Instance().Subscribe<GameOverEvent>(this);
    EventManager::Instance().Subscribe<GameOverUnlockEvent>(this);
}

void LevelRun::OnDisable()
{
    EventManager::Instance().Unsubscribe<GameOverEvent>(this);
    EventManager::Instance().Unsubscribe<GameOverUnlockEvent>(this);
}

void LevelRun::OnEvent(GameOverEvent)
{
    EndLap();
}

void LevelRun::OnEvent(GameOverUnlockEvent)
{
    EndLap();
}

void LevelRun::Start()
{
    // The lap has to exist before ReserveLap, which reaches it through Current().
    m_Laps.emplace_back();
    ReserveLap();
    m_LapStart = GetWorld().Time();
    const Inventory* inventory = Inventory::Existing();
    // Money already held is the baseline; a lap's Collected is the difference from it.
    m_StartMoney = inventory ? inventory->TmpMoney() : 0;
}

void LevelRun::Update()
{
    // Steering is the only step the flag switches off. The off-track check stays last because its
    // broadcast can open a new lap, and notes taken after it would land in the wrong one.
    if (m_Steers) {
        Steer();
    }
    NotePassed();
    NoteGunsPastZone();
    NoteBonusRows();
    NoteProgress();
    EndLapIfOffTrack();
}

void LevelRun::OnTriggerEnter(engine::Collider& other)
{
    engine::SceneObject* placed = PlacedObjectOf(other.GetObject());
    // Compared by id, as names can repeat: an object with several colliders, or one touched again,
    // counts once per lap.
    if (!placed || Contains(m_HitIds, placed->Id())) {
        return;
    }
    m_HitIds.push_back(placed->Id());
    Current().Hit.push_back(placed->Name());
}

// ---------------------------------------------------------------------------------------
// Steering: through the pointer, as a finger would
// ---------------------------------------------------------------------------------------

float LevelRun::AimAt(float seconds) const
{
    if (m_Script.empty()) {
        return 0.0f;
    }
    if (seconds <= m_Script.front().Time) {
        return m_Script.front().X;
    }
    // Finds the first point at or after the time and blends from the one before. Between (2, 0)
    // and (3.5, -0.8), 2.75 s gives a share of 0.5 and an aim of -0.4.
    for (std::size_t i = 1; i < m_Script.size(); ++i) {
        const SteerPoint& to = m_Script[i];
        if (seconds <= to.Time) {
            const SteerPoint& from = m_Script[i - 1];
            const float span = to.Time - from.Time;
            // An earlier point would have returned already, so the time is past from.Time here.
            // Two points of equal time therefore make the aim jump: the first counts up to that
            // time, the second after it.
            const float share = span > 0.0f ? (seconds - from.Time) / span : 1.0f;
            return from.X + (to.X - from.X) * share;
        }
    }
    return m_Script.back().X;
}

void LevelRun::Steer()
{
    engine::PointerInput* input = engine::PointerInput::Of(GetWorld());
    const PlayerController* player = PlayerController::Instance();
    const InputManager* manager = InputManager::Instance();
    if (!input || !player || !manager) {
        return;
    }
    engine::Pointer& pointer = input->GetPointer();
    const glm::vec2 screen(input->GetScreen().Width(), input->GetScreen().Height());
    const float y = screen.y * k_PointerHeight;
    // The first call only puts the pointer down, at mid-screen; dragging starts with the next one.
    // Nothing clears m_Pressed, so the press lasts across laps.
    if (!m_Pressed) {
        m_PointerX = screen.x * 0.5f;
        pointer.Press({m_PointerX, y});
        m_Pressed = true;
        return;
    }
    // A drag across the screen's width moves the aim by 2 x half width x sensitivity.
    const float perPixel = 2.0f * std::abs(player->MaxXPosition()) * manager->InputSensitivity() / screen.x;
    // With no width to move in, or no sensitivity, a drag has no effect and the division below
    // would have no meaning.
    if (perPixel <= 0.0f) {
        return;
    }
    const float limit = std::abs(player->MaxXPosition());
    const float aim = std::clamp(AimAt(GetWorld().Time() - m_LapStart), -limit, limit);
    // The gap is measured from the player's own target on each call, not from the previous aim, so
    // a deviation is corrected instead of adding up. With a half width of 2, sensitivity 1 and
    // 1000 pixels, perPixel is 0.004 and a gap of 0.4 drags 100 pixels.
    m_PointerX += (aim - player->TargetPosition()) / perPixel;
    pointer.MoveTo({m_PointerX, y});
}

// ---------------------------------------------------------------------------------------
// What the run did
// ---------------------------------------------------------------------------------------

engine::SceneObject* LevelRun::PlacedObjectOf(engine::SceneObject& object) const
{
    const LevelManager* level = LevelManager::Of(GetWorld());
    if (!level) {
        return nullptr;
    }
    // Climbs until the parent is the level manager's object, so touching a child part reports the
    // whole placed object. Anything outside the level, and the manager's object itself, gives
    // null.
    for (engine::SceneObject* at = &object; at != nullptr; at = at->Parent()) {
        if (at->Parent() == &level->GetObject()) {
            return at;
        }
    }
    return nullptr;
}

void LevelRun::NotePassed()
{
    const LevelManager* level = LevelManager::Of(GetWorld());
    const PlayerController* player = PlayerController::Instance();
    if (!level || !player) {
        return;
    }
    Lap& lap = Current();
    lap.FarthestZ = std::max(lap.FarthestZ, player->ZPosition());
    level->ForEachActiveSpawnable([&](Spawnable& spawnable) {
        engine::SceneObject& object = spawnable.GetObject();
        // With the margin of 1, an object at z 10 is noted once the runner is beyond 11. The id
        // check keeps it from being noted again on later frames.
        if (object.GetTransform().Position().z + k_PassedMargin < player->ZPosition() &&
            !Contains(m_PassedIds, object.Id())) {
            m_PassedIds.push_back(object.Id());
            lap.Passed.push_back(object.Name());
        }
    });
    if (const Inventory* inventory = Inventory::Existing()) {
        // Recomputed from the baseline on each call, not added up, so a frame can't count money
        // twice.
        lap.Collected = inventory->TmpMoney() - m_StartMoney;
    }
    if (const auto& definition = level->GetLevelDefinition()) {
        // Once set it stays set for the lap, even if the runner is moved back.
        lap.ReachedEnd = lap.ReachedEnd || player->ZPosition() >= definition->LevelLength;
    }
}

void LevelRun::NoteProgress()
{
    const LevelManager* level = LevelManager::Of(GetWorld());
    const PlayerController* player = PlayerController::Instance();
    if (!level || !player || !level->GetLevelDefinition() || m_NextQuarter > 4) {
        return;
    }
    const float length = level->GetLevelDefinition()->LevelLength;
    // On a track of 200 the marks are 50, 100, 150 and 200. One mark is reported per call, so a
    // runner that leaps over two has the second logged on the next frame; after the fourth,
    // m_NextQuarter is 5 and the check above stops the reports.
    if (player->ZPosition() >= length * static_cast<float>(m_NextQuarter) / 4.0f) {
        spdlog::info("LevelRun: lap {} is {}% down the track (z {:.1f} of {:.1f})", m_Laps.size(), m_NextQuarter * 25,
                     player->ZPosition(), length);
        ++m_NextQuarter;
    }
}

void LevelRun::NoteGunsPastZone()
{
    const LevelManager* level = LevelManager::Of(GetWorld());
    const PlayerController* player = PlayerController::Instance();
    // A count of 0 or more means this lap already has its number, so guns gained or lost later
    // don't change it. A runner standing still is not counted yet, even beyond the zone.
    if (Current().GunsPastZone >= 0 || !level || !player || !level->GetLevelDefinition() || !player->IsMoving()) {
        return;
    }
    const float zoneZ = level->GetLevelDefinition()->ConveyorLength + LevelLoader::k_ReloadZoneAfterConveyor;
    if (player->ZPosition() > zoneZ + k_PastTheZone) {
        Current().GunsPastZone = static_cast<int>(player->GunCount());
    }
}

void LevelRun::NoteBonusRows()
{
    const LevelLoader* loader = LevelLoader::Existing();
    const PlayerController* player = PlayerController::Instance();
    const ILevelBonusZone* zone = loader ? loader->CurrentBonusZone() : nullptr;
    // The zone interface is used for its rows and the component for its position, hence the cast
    // across. A null zone casts to null, so the check below covers a missing loader, a missing
    // zone and a zone that is no component.
    const auto* component = dynamic_cast<const engine::Component*>(zone);
    if (!player || !component) {
        return;
    }
    const float intoZone = player->ZPosition() - component->GetTransform().Position().z - zone->StartBuffer();
    if (intoZone <= 0.0f || zone->RowSpacing() <= 0.0f) {
        return;
    }
    // Row r (from 0) stands at start buffer + r x spacing: the runner is beyond rows 0..n-1.
    const int beyond = static_cast<int>(std::ceil(intoZone / zone->RowSpacing()));
    // Capped at the rows that exist, and never lowered within a lap.
    Current().BonusRowsPassed = std::max(Current().BonusRowsPassed, std::min(beyond, zone->Rows()));
}

void LevelRun::EndLapIfOffTrack()
{
    const LevelLoader* loader = LevelLoader::Existing();
    const PlayerController* player = PlayerController::Instance();
    const auto& definition = loader ? loader->CurrentLevel() : nullptr;
    if (!player || !definition) {
        return;
    }
    // The sum is worked out again only when the definition's address changes, which spares looking
    // up the bonus length every frame. A length of 100, an end buffer of 10 and a bonus of 50 put
    // the end at 160.
    if (m_TrackEndOf != definition.get()) {
        m_TrackEndOf = definition.get();
        m_TrackEnd = definition->LevelLength + definition->LevelLengthBufferEnd +
                     LevelLoader::BonusLength(GetWorld().GetContent(), *definition);
    }
    if (player->ZPosition() > m_TrackEnd) {
        // Broadcast instead of calling EndLap directly, so other listeners hear of it too; this
        // run gets it back through OnEvent.
        EventManager::Instance().Broadcast(GameOverEvent{});  // the harness starts the level again
    }
}

void LevelRun::ReserveLap()
{
    // Room for every object a lap passes or hits, so that noting them mid-run allocates nothing.
    constexpr std::size_t k_ObjectsReserved = 128;
    // The id lists are cleared between laps and keep their room, while the two name lists belong
    // to a new Lap each time. 128 is no limit: the lists grow beyond it.
    m_PassedIds.reserve(k_ObjectsReserved);
    m_HitIds.reserve(k_ObjectsReserved);
    Current().Passed.reserve(k_ObjectsReserved);
    Current().Hit.reserve(k_ObjectsReserved);
}

void LevelRun::EndLap()
{
    if (m_Laps.empty()) {
        return;  // not started yet: there is no run to end
    }
    // Logged before the new lap is added, while Current() and the count still mean the finished
    // one. Adding may move the laps in memory, so a Lap reference must not be held across this
    // call.
    spdlog::info("LevelRun: {}", Describe(Current(), m_Laps.size()));
    // The harness starts the same level again; the finger stays down, so the next run starts
    // at once.
    m_Laps.emplace_back();
    // Without this, an object with the same id in the next run would be taken as already noted.
    m_PassedIds.clear();
    m_HitIds.clear();
    ReserveLap();
    m_NextQuarter = 1;
    // Script time starts from 0 again, while m_Pressed and m_PointerX carry over so that Steer
    // goes on with the same drag.
    m_LapStart = GetWorld().Time();
    const Inventory* inventory = Inventory::Existing();
    m_StartMoney = inventory ? inventory->TmpMoney() : 0;
}

}  // namespace Tallowgate
