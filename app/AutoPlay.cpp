#include "AutoPlay.h"

#include "engine/input/PointerInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/TextLabel.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"
#include "game/level/BonusObstacle.h"
#include "game/level/BonusZone.h"
#include "game/level/DoubleGates.h"
#include "game/level/FunctionalGate.h"
#include "game/level/Gate.h"
#include "game/level/LevelLoader.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelPrizeZone.h"
#include "game/level/Money.h"
#include "game/level/Obstacle.h"
#include "game/level/Target.h"
#include "game/runner/Clip.h"
#include "game/runner/GunLoadController.h"
#include "game/runner/InputManager.h"
#include "game/runner/Inventory.h"
#include "game/runner/PlayerController.h"
#include "game/runner/PlayerGun.h"
#include "game/ui/UIGameOver.h"
#include "game/ui/UIUnlockWeapon.h"
#include "game/workshop/GunBuilder.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace app {

namespace {

using Tallowgate::PlayerController;

constexpr std::string_view k_StartLabel = "START";
constexpr std::string_view k_ClaimLabel = "CLAIM";
// A button counts as shown once it has faded in this far.
constexpr float k_ShownAlpha = 0.99f;
// A player's reaction before a tap, in frames, and before the first touch of a run.
constexpr int k_MinReactionFrames = 15;
constexpr int k_MaxReactionFrames = 45;
// Half the width the runner and its guns take up across the track.
constexpr float k_RunnerHalfWidth = 0.35f;
// Lanes tried across the track.
constexpr int k_Lanes = 29;
// What things on the track are worth to be in line with (per unit of their number where
// they have one).
constexpr float k_DamageGateWorth = 1.5f;
constexpr float k_FireRateGateWorth = 1.0f;
constexpr float k_RangeGateWorth = 0.6f;
constexpr float k_OpenBulletGateWorth = 6.0f;   // split, penetration, incendiary: run through
constexpr float k_ClosedBulletGateWorth = 1.0f;  // not open yet: worth shooting at
constexpr float k_TargetMoneyWorth = 0.5f;
constexpr float k_BreakableBlockWorth = 0.2f;
constexpr float k_UnbreakableWorth = -60.0f;     // a block it cannot shoot through: keep away
constexpr float k_MoneyWorth = 0.8f;
// Per cartridge a clip will carry to the reload zone: every five make one more gun there.
constexpr float k_CartridgeWorth = 1.2f;
// Bullets leave from the runner's middle: it lines up with a clip this far inside its edges.
constexpr float k_ClipHitInset = 0.1f;
// Closer than this a clip is as good as touched: only one that fills first frees the lane.
constexpr float k_ClipTouchDistance = 2.0f;
constexpr float k_BonusBlockWorth = -0.05f;      // per point: the weakest column goes farthest
// A lane must beat the one steered at by this much to change course.
constexpr float k_KeepCourse = 0.25f;
// How sure it wants to be of shooting a block down before it runs into it.
constexpr float k_BreakMargin = 0.8f;

// Nearer things matter more: full weight at the runner, half at 8 units.
float Nearness(float dz)
{
    return 1.0f / (1.0f + std::max(dz, 0.0f) / 8.0f);
}

// The side-to-side extent of `object` as its box colliders give it (what stands in the
// way), or half a unit around its position.
void ExtentOf(const engine::SceneObject& object, float& minX, float& maxX)
{
    std::vector<engine::BoxCollider*> boxes;
    object.GetComponentsInChildren(boxes);
    if (boxes.empty()) {
        const float x = object.GetTransform().Position().x;
        minX = x - 0.5f;
        maxX = x + 0.5f;
        return;
    }
    minX = std::numeric_limits<float>::max();
    maxX = std::numeric_limits<float>::lowest();
    for (const engine::BoxCollider* box : boxes) {
        const engine::Transform& at = box->GetObject().GetTransform();
        const float centre = at.TransformPoint(box->Center()).x;
        const float half = 0.5f * std::abs(box->Size().x * at.LossyScale().x);
        minX = std::min(minX, centre - half);
        maxX = std::max(maxX, centre + half);
    }
}

float GateWorth(const Tallowgate::Gate& gate)
{
    switch (gate.Type()) {
    case Tallowgate::Gate::GateType::Damage:
        return k_DamageGateWorth * gate.Value();
    case Tallowgate::Gate::GateType::FireRate:
        return k_FireRateGateWorth * gate.Value();
    case Tallowgate::Gate::GateType::Range:
        return k_RangeGateWorth * gate.Value();
    }
    return 0.0f;
}

// The hits the runner's guns can land on something `dz` ahead before reaching it.
float ShotsBefore(const PlayerController& runner, float dz)
{
    const Tallowgate::PlayerGun* gun = runner.MainGun();
    if (!gun || gun->ShootInterval() <= 0.0f || runner.Speed() <= 0.0f) {
        return 0.0f;
    }
    const float guns = static_cast<float>(std::max<std::size_t>(runner.PlayerGuns().size(), 1));
    const float secondsInRange = std::max(std::min(dz, gun->Range()) - 1.0f, 0.0f) / runner.Speed();
    return guns * secondsInRange / gun->ShootInterval();
}

// The damage the runner's guns can put into something `dz` ahead before reaching it.
float DamageBefore(const PlayerController& runner, float dz)
{
    const Tallowgate::PlayerGun* gun = runner.MainGun();
    return gun ? gun->Damage() * ShotsBefore(runner, dz) : 0.0f;
}

}  // namespace

AutoPlay::AutoPlay(engine::World& world, Settings settings)
    : m_World(world), m_Settings(settings), m_Random(settings.Seed), m_Workshop(world, m_Random),
      m_Reaction(m_Random, k_MinReactionFrames, k_MaxReactionFrames)
{
    spdlog::info("autoplay: {} (seed {})",
                 m_Settings.Runs > 0 ? fmt::format("playing {} runs", m_Settings.Runs) : std::string("playing on"),
                 m_Settings.Seed);
}

std::string AutoPlay::Summary() const
{
    const Tallowgate::Inventory* inventory = Tallowgate::Inventory::Existing();
    return fmt::format("autoplay: {} level{} played, money {}, {} frames; {} crates bought, {} merges, {} fits, {} "
                       "of {} unlocked guns picked",
                       m_RunsCompleted, m_RunsCompleted == 1 ? "" : "s", inventory ? inventory->Balance() : 0, m_Frames,
                       m_Workshop.Buys(), m_Workshop.Merges(), m_Workshop.Fits(), m_Workshop.Picks(),
                       m_Workshop.Unlocks());
}

glm::vec2 AutoPlay::ScreenSize() const
{
    const engine::PointerInput* input = engine::PointerInput::Of(m_World);
    return input ? glm::vec2(input->GetScreen().Size()) : glm::vec2(1.0f);
}

void AutoPlay::Fail(std::string why)
{
    if (m_Failure.empty()) {
        m_Failure = std::move(why);
        spdlog::error("{}", m_Failure);
    }
}

// ---------------------------------------------------------------------------------------
// The screen: which phase it shows, and its buttons
// ---------------------------------------------------------------------------------------

engine::ui::Button* AutoPlay::VisibleButton(engine::World& world, std::string_view label,
                                            const engine::SceneObject* passOver)
{
    const auto onPassedOver = [passOver](const engine::ui::Button& button) {
        for (const engine::SceneObject* up = &button.GetObject(); passOver && up; up = up->Parent()) {
            if (up == passOver) {
                return true;
            }
        }
        return false;
    };
    for (engine::ui::Button* button : world.FindObjectsOfType<engine::ui::Button>()) {
        if (!button->IsInteractableNow() || onPassedOver(*button)) {
            continue;
        }
        const std::optional<engine::ui::UiNode> node = engine::ui::UiTree::NodeOf(button->GetObject());
        if (!node || node->Alpha < k_ShownAlpha || node->Rect.IsEmpty()) {
            continue;
        }
        std::vector<engine::ui::Text*> texts;
        button->GetObject().GetComponentsInChildren(texts);
        for (const engine::ui::Text* text : texts) {
            if (text->GetText() == label) {
                return button;
            }
        }
    }
    return nullptr;
}

glm::vec2 AutoPlay::CentreOf(const engine::ui::Button& button)
{
    const std::optional<engine::ui::UiNode> node = engine::ui::UiTree::NodeOf(button.GetObject());
    return node ? node->Rect.Center() : glm::vec2(0.0f);
}

void AutoPlay::TapWhenReady(const engine::ui::Button& button)
{
    if (m_Held || m_ReleaseNext || !m_Reaction.Over()) {
        return;
    }
    m_Finger = CentreOf(button);
    if (engine::PointerInput* input = engine::PointerInput::Of(m_World)) {
        input->GetPointer().Press(m_Finger);
        m_ReleaseNext = true;  // a finger tap: up on the next frame
    }
}

void AutoPlay::ReleaseFinger()
{
    if (!m_Held) {
        return;
    }
    if (engine::PointerInput* input = engine::PointerInput::Of(m_World)) {
        input->GetPointer().Release(m_Finger);
    }
    m_Held = false;
}

void AutoPlay::BeforeFrame()
{
    if (Finished()) {
        return;
    }
    engine::PointerInput* input = engine::PointerInput::Of(m_World);
    if (!input) {
        Fail("autoplay: the game has no pointer input to play with");
        return;
    }
    if (m_ReleaseNext) {
        input->GetPointer().Release(m_Finger);
        m_ReleaseNext = false;
        return;
    }
    if (m_Settings.LevelTest) {
        if (m_Phase != Phase::Run && PlayerController::Instance()) {
            m_Phase = Phase::Run;
            m_Lean = m_Random.Range(-0.4f, 0.4f);
            spdlog::info("autoplay: steering the level test");
        }
        if (m_Phase == Phase::Run) {
            PlayRun();
        }
        return;
    }

    const Tallowgate::UIUnlockWeapon* claimedUnlock = m_ClaimedUnlock.Get();
    if (claimedUnlock && !claimedUnlock->GetObject().ActiveInHierarchy()) {
        m_ClaimedUnlock.Reset();  // gone: its next showing is a new unlock
        claimedUnlock = nullptr;
    }
    engine::ui::Button* claim =
        VisibleButton(m_World, k_ClaimLabel, claimedUnlock ? &claimedUnlock->GetObject() : nullptr);
    engine::ui::Button* start = claim ? nullptr : VisibleButton(m_World, k_StartLabel);
    const Phase seen = claim || claimedUnlock ? Phase::Result
                       : start ? Phase::Workshop
                       : (PlayerController::Instance() && m_RunsStarted > m_RunsCompleted) ? Phase::Run
                                                                                             : m_Phase;
    if (seen != m_Phase) {
        m_Phase = seen;
        m_PhaseFrames = 0;
        m_Reaction.Restart();
        if (m_Phase == Phase::Workshop) {
            m_Workshop.BeginVisit();
        }
    }
    switch (m_Phase) {
    case Phase::Waiting:
        break;
    case Phase::Workshop:
        if (m_Settings.Runs > 0 && m_RunsCompleted >= m_Settings.Runs) {
            // Back in the workshop after the last claim: the progress is saved. A moment to
            // let the crates and badges of the gun settle before the last look.
            if (m_Reaction.Over()) {
                m_Finished = true;
                spdlog::info("autoplay: workshop at the end: {}", m_Workshop.Describe());
                spdlog::info("{}", Summary());
            }
            return;
        }
        if (m_Workshop.Play()) {
            break;  // buying, merging, fitting or picking a gun first
        }
        if (start) {
            TapWhenReady(*start);
            if (m_ReleaseNext) {
                spdlog::info("autoplay: workshop before run {}: {}", m_RunsStarted + 1, m_Workshop.Describe());
                ++m_RunsStarted;
                m_RunFrames = 0;
                m_GunAtStart = GunInWorkshop();
                m_Lean = m_Random.Range(-0.4f, 0.4f);
                m_Aim = 0.0f;
                spdlog::info("autoplay: run {} starts", m_RunsStarted);
            }
        }
        break;
    case Phase::Run:
        PlayRun();
        break;
    case Phase::Result:
        ReleaseFinger();
        if (claim) {
            TapWhenReady(*claim);
            // The unlock screen's claim leads on to the result screen, whose claim ends the run.
            if (m_ReleaseNext) {
                if (const Tallowgate::UIUnlockWeapon* unlock = UnlockScreenOf(*claim)) {
                    m_Workshop.SeeUnlock(*unlock);
                    m_ClaimedUnlock = unlock;
                } else {
                    OnClaim();
                }
            }
        }
        break;
    }
}

const Tallowgate::UIUnlockWeapon* AutoPlay::UnlockScreenOf(const engine::ui::Button& button)
{
    for (const engine::SceneObject* up = &button.GetObject(); up; up = up->Parent()) {
        if (const auto* screen = up->GetComponent<Tallowgate::UIUnlockWeapon>()) {
            return screen;
        }
    }
    return nullptr;
}

void AutoPlay::OnClaim()
{
    std::int64_t reward = 0;
    const auto screens = m_World.FindObjectsOfType<Tallowgate::UIGameOver>();
    if (!screens.empty() && screens.front()->MoneyText()) {
        const std::string& text = screens.front()->MoneyText()->GetText();
        std::from_chars(text.data(), text.data() + text.size(), reward);
    }
    m_Claimed.push_back(reward);
    ++m_RunsCompleted;
    const Tallowgate::LevelLoader* loader = Tallowgate::LevelLoader::Existing();
    spdlog::info("autoplay: run {} ({}) claimed {} after {} frames", m_RunsCompleted,
                 loader ? loader->CurrentLevelName() : std::string("?"), reward, m_RunFrames);
    LogRunOutcome();
}

AutoPlay::GunAtStart AutoPlay::GunInWorkshop()
{
    GunAtStart gun;
    const Tallowgate::GunLoadController* loader = Tallowgate::GunLoadController::Instance();
    const Tallowgate::GunBuilder* builder = loader ? loader->CurrentGunBuilder() : nullptr;
    if (const Tallowgate::PlayerGun* playerGun = builder ? builder->GetPlayerGun() : nullptr) {
        gun.Name = playerGun->GetGunData().Name;
        gun.Damage = playerGun->Damage();
        gun.FireRate = playerGun->FireRate();
        gun.Range = playerGun->Range();
    }
    return gun;
}

void AutoPlay::LogRunOutcome() const
{
    // How far the run got: the guns the runner carried at the end, the bonus rows behind it
    // (the run ends at the first block it touches) and whether it reached the prize.
    const PlayerController* runner = PlayerController::Instance();
    const float z = runner ? runner->ZPosition() : 0.0f;
    const std::size_t guns = runner ? runner->PlayerGuns().size() : 0;
    int rows = 0;
    int passed = 0;
    for (const Tallowgate::BonusZone* zone : m_World.FindObjectsOfType<Tallowgate::BonusZone>()) {
        rows += zone->Rows();
        const auto& blocks = zone->Obstacles();
        for (std::size_t first = 0; first < blocks.size(); first += Tallowgate::BonusZone::k_Columns) {
            const Tallowgate::BonusObstacle* block = blocks[first].GetLive();
            if (block && block->GetTransform().Position().z < z) {
                ++passed;
            }
        }
    }
    bool prize = false;
    for (const Tallowgate::LevelPrizeZone* zone : m_World.FindObjectsOfType<Tallowgate::LevelPrizeZone>()) {
        prize = prize || zone->PlayerArrived();
    }
    spdlog::info("autoplay: run {} gun {} set up at damage {:.2f}, fire rate {:.2f}, range {:.2f}; ended with {} "
                 "gun{}, {} of {} bonus rows passed, {}",
                 m_RunsCompleted, m_GunAtStart.Name, m_GunAtStart.Damage, m_GunAtStart.FireRate, m_GunAtStart.Range,
                 guns, guns == 1 ? "" : "s", passed, rows, prize ? "the prize reached" : "short of the prize");
}

void AutoPlay::AfterFrame()
{
    if (Finished()) {
        return;
    }
    ++m_Frames;
    ++m_PhaseFrames;
    if (m_RunsStarted > m_RunsCompleted) {
        ++m_RunFrames;
        if (m_RunFrames > m_Settings.RunFrameBudget) {
            const PlayerController* runner = PlayerController::Instance();
            const Tallowgate::LevelLoader* loader = Tallowgate::LevelLoader::Existing();
            Fail(fmt::format("autoplay: run {} ({}) did not finish within {} frames ({} s of game time); the runner "
                             "stood at z {:.1f}",
                             m_RunsStarted, loader ? loader->CurrentLevelName() : std::string("no level"),
                             m_Settings.RunFrameBudget, m_Settings.RunFrameBudget / 60,
                             runner ? runner->ZPosition() : 0.0f));
        }
        return;
    }
    if (m_PhaseFrames > k_ScreenFrameBudget && (m_Phase == Phase::Waiting || m_Phase == Phase::Result)) {
        Fail(fmt::format("autoplay: after {} run{} the workshop showed no {} button within {} frames", m_RunsCompleted,
                         m_RunsCompleted == 1 ? "" : "s", k_StartLabel, k_ScreenFrameBudget));
    }
}

// ---------------------------------------------------------------------------------------
// The run: the finger held down, dragged towards the best lane
// ---------------------------------------------------------------------------------------

void AutoPlay::PlayRun()
{
    PlayerController* runner = PlayerController::Instance();
    engine::PointerInput* input = engine::PointerInput::Of(m_World);
    if (!runner || !input) {
        return;
    }
    if (!m_Held) {
        // The first touch starts the runner; a player takes a moment to put the finger down.
        if (!m_Reaction.Over()) {
            return;
        }
        const glm::vec2 screen = ScreenSize();
        m_Finger = {screen.x * 0.5f, screen.y * k_FingerHeight};
        input->GetPointer().Press(m_Finger);
        m_Held = true;
        return;
    }
    Steer(*runner);
}

void AutoPlay::Steer(PlayerController& runner)
{
    const Tallowgate::InputManager* manager = Tallowgate::InputManager::Instance();
    engine::PointerInput* input = engine::PointerInput::Of(m_World);
    const glm::vec2 screen = ScreenSize();
    const float limit = std::abs(runner.MaxXPosition());
    if (!manager || !input || limit <= 0.0f) {
        return;
    }
    m_Sights.clear();
    LookAhead(runner, m_Sights);
    m_Aim = BestLane(m_Sights, limit, m_Lean, m_Aim);

    // A drag across the screen's width moves the runner by 2 x half width x sensitivity.
    const float perPixel = 2.0f * limit * manager->InputSensitivity() / screen.x;
    if (perPixel <= 0.0f) {
        return;
    }
    float x = m_Finger.x + (m_Aim - runner.TargetPosition()) / perPixel;
    if (x < 1.0f || x > screen.x - 1.0f) {
        // The finger is at the screen's edge: lift it and put it down in the middle again.
        ReleaseFinger();
        return;
    }
    if (x != m_Finger.x) {
        m_Finger.x = x;
        input->GetPointer().MoveTo(m_Finger);
    }
}

void AutoPlay::LookAhead(const PlayerController& runner, std::vector<Sight>& sights) const
{
    const float z = runner.ZPosition();
    const auto inView = [z](const engine::SceneObject& object, float& dz) {
        dz = object.GetTransform().Position().z - z;
        return object.ActiveInHierarchy() && dz > -0.5f && dz < k_LookAhead;
    };
    int groups = 0;
    const auto see = [&sights](const engine::SceneObject& object, float worth, int group = 0) {
        Sight sight;
        ExtentOf(object, sight.MinX, sight.MaxX);
        sight.Worth = worth;
        sight.Group = group;
        sights.push_back(sight);
    };
    const auto seeBlock = [&](const engine::SceneObject& object, float value, float dz, float brokenWorth) {
        const bool breakable = value <= k_BreakMargin * DamageBefore(runner, dz);
        see(object, Nearness(dz) * (breakable ? brokenWorth : k_UnbreakableWorth));
    };

    if (const Tallowgate::LevelManager* level = Tallowgate::LevelManager::Of(m_World)) {
        level->ForEachActiveSpawnable([&](Tallowgate::Spawnable& spawnable) {
            const engine::SceneObject& object = spawnable.GetObject();
            float dz = 0.0f;
            if (!inView(object, dz)) {
                return;
            }
            const float near = Nearness(dz);
            if (const auto* pair = dynamic_cast<const Tallowgate::DoubleGates*>(&spawnable)) {
                ++groups;
                for (const Tallowgate::Gate* gate : pair->Gates()) {
                    if (!gate->IsApplied() && gate->GetObject().ActiveInHierarchy()) {
                        see(gate->GetObject(), near * GateWorth(*gate), groups);
                    }
                }
            } else if (const auto* gate = dynamic_cast<const Tallowgate::Gate*>(&spawnable)) {
                if (!gate->IsApplied()) {
                    see(object, near * GateWorth(*gate));
                }
            } else if (const auto* bulletGate = dynamic_cast<const Tallowgate::FunctionalGate*>(&spawnable)) {
                if (!bulletGate->IsApplied()) {
                    see(object, near * (bulletGate->IsAvailable() ? k_OpenBulletGateWorth : k_ClosedBulletGateWorth));
                }
            } else if (const auto* target = dynamic_cast<const Tallowgate::Target*>(&spawnable)) {
                if (!target->IsDestroyed()) {
                    seeBlock(object, target->Value(), dz, k_TargetMoneyWorth * target->AuthoredValue());
                }
            } else if (const auto* block = dynamic_cast<const Tallowgate::Obstacle*>(&spawnable)) {
                if (!block->IsDestroyed()) {
                    seeBlock(object, block->Value(), dz, k_BreakableBlockWorth);
                }
            } else if (const auto* clip = dynamic_cast<const Tallowgate::Clip*>(&spawnable)) {
                SeeClip(runner, *clip, dz, sights);
            }
        });
    }
    for (const Tallowgate::Money* money : m_World.FindObjectsOfType<Tallowgate::Money>()) {
        float dz = 0.0f;
        if (money->IsActive() && inView(money->GetObject(), dz)) {
            see(money->GetObject(), Nearness(dz) * k_MoneyWorth * static_cast<float>(Tallowgate::Money::PaidOf(money->Value())));
        }
    }
    for (const Tallowgate::BonusObstacle* block : m_World.FindObjectsOfType<Tallowgate::BonusObstacle>()) {
        float dz = 0.0f;
        if (!block->IsDestroyed() && inView(block->GetObject(), dz)) {
            see(block->GetObject(), Nearness(dz) * k_BonusBlockWorth * block->Value());
        }
    }
}

bool AutoPlay::ReadClipLabel(std::string_view label, int& filled, int& size)
{
    const std::size_t slash = label.find('/');
    if (slash == std::string_view::npos) {
        return false;
    }
    const char* end = label.data() + label.size();
    const auto [afterFilled, filledError] = std::from_chars(label.data(), label.data() + slash, filled);
    const auto [afterSize, sizeError] = std::from_chars(label.data() + slash + 1, end, size);
    return filledError == std::errc() && sizeError == std::errc() && afterFilled == label.data() + slash &&
           afterSize == end && size > 0 && filled >= 0 && filled <= size;
}

AutoPlay::ClipOutlook AutoPlay::ClipOutlookOf(int filled, int size, float shotsBefore)
{
    const int hits = static_cast<int>(std::floor(std::max(shotsBefore, 0.0f)));
    ClipOutlook outlook;
    outlook.FillsFirst = filled + hits >= size;
    outlook.Carried = std::min(filled + hits, size);
    return outlook;
}

void AutoPlay::SeeClip(const PlayerController& runner, const Tallowgate::Clip& clip, float dz,
                       std::vector<Sight>& sights)
{
    // A clip on its way to the zone has put its label away: only a standing one counts.
    const engine::TextLabel* label = clip.NumText();
    int filled = 0;
    int size = 0;
    if (!label || !label->GetObject().ActiveInHierarchy() || !ReadClipLabel(label->GetText(), filled, size)) {
        return;
    }
    // Staying in its lane fills it; touching it sends what it holds, so the runner keeps in
    // line all the way (a clip that fills first leaves by itself before the runner gets there).
    const ClipOutlook outlook = ClipOutlookOf(filled, size, ShotsBefore(runner, dz));
    if (outlook.FillsFirst && dz < k_ClipTouchDistance) {
        return;  // the hits on their way fill it: the runner may move aside for something else
    }
    float minX = 0.0f;
    float maxX = 0.0f;
    ExtentOf(clip.GetObject(), minX, maxX);
    // In line means the runner's middle inside the clip: its edge would let the bullets by.
    const float middle = 0.5f * (minX + maxX);
    const float half = std::max(0.5f * (maxX - minX) - k_ClipHitInset, k_ClipHitInset);
    Sight sight;
    sight.MinX = middle - half + k_RunnerHalfWidth;
    sight.MaxX = middle + half - k_RunnerHalfWidth;
    // Within the guns' reach every moment in line counts alike; farther off it matters less.
    const Tallowgate::PlayerGun* gun = runner.MainGun();
    const float reach = gun ? gun->Range() : 0.0f;
    sight.Worth = Nearness(dz - reach) * k_CartridgeWorth * static_cast<float>(std::max(outlook.Carried, 1));
    sights.push_back(sight);
}

float AutoPlay::BestLane(const std::vector<Sight>& sights, float limit, float lean, float current)
{
    const auto worthAt = [&sights](float x) {
        float worth = 0.0f;
        int group = 0;  // sights of a group stand next to each other
        float groupWorth = 0.0f;
        for (const Sight& sight : sights) {
            if (sight.Group != group) {
                worth += groupWorth;
                group = sight.Group;
                groupWorth = 0.0f;
            }
            if (x + k_RunnerHalfWidth <= sight.MinX || x - k_RunnerHalfWidth >= sight.MaxX) {
                continue;
            }
            if (sight.Group == 0) {
                worth += sight.Worth;
            } else {
                groupWorth = groupWorth == 0.0f ? sight.Worth : std::min(groupWorth, sight.Worth);
            }
        }
        return worth + groupWorth;
    };
    float best = std::clamp(current, -limit, limit);
    float bestWorth = worthAt(best) + k_KeepCourse;
    float bestLeanGap = std::abs(best - lean);
    for (int i = 0; i < k_Lanes; ++i) {
        const float x = -limit + 2.0f * limit * static_cast<float>(i) / static_cast<float>(k_Lanes - 1);
        const float worth = worthAt(x);
        const float leanGap = std::abs(x - lean);
        // Clearly better wins; equally good goes to the side it leans to.
        if (worth > bestWorth + 1e-4f || (std::abs(worth - bestWorth) <= 1e-4f && leanGap < bestLeanGap)) {
            best = x;
            bestWorth = worth;
            bestLeanGap = leanGap;
        }
    }
    return best;
}

}  // namespace app
