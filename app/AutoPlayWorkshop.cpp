/*
 * Plays the gun workshop through a simulated finger, one small step a frame. Play sends queued
 * touches first, then waits for the reaction delay, looks at the screen through See, judges the
 * previous action with Check and plans the next: a pending gun pick, then a drag from NextDrag,
 * then a purchase. Starting a drag or purchase fills the touch queue and records an expectation,
 * which is judged on a later look, once nothing moves. BeginVisit must run before a new visit,
 * because m_Done otherwise keeps Play returning false.
 */
#include "AutoPlayWorkshop.h"

#include "AutoPlay.h"

#include "engine/input/PointerInput.h"
#include "engine/render/SceneCamera.h"
#include "engine/render/TextLabel.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/runner/GunLoadController.h"
#include "game/runner/Inventory.h"
#include "game/runner/PlayerGun.h"
#include "game/ui/UIBuyCrateButton.h"
#include "game/ui/UIUnlockPerformanceCell.h"
#include "game/ui/UIUnlockWeapon.h"
#include "game/ui/UIWeaponSelectItem.h"
#include "game/ui/UIWeaponsBag.h"
#include "game/workshop/AttachmentItem.h"
#include "game/workshop/AttachmentSlot.h"
#include "game/workshop/AttachmentSlotLevel.h"
#include "game/workshop/GunBuilder.h"
#include "game/workshop/MergeController.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>

namespace app {

namespace {

using Tallowgate::MergeController;

// These texts are matched against the screen, so they must change together with the game's labels.
// When no button is found for the buy label, TryBuy returns false and the visit ends as if nothing
// were left to do.
constexpr std::string_view k_BuyLabel = "BUY";
constexpr std::string_view k_WeaponsLabel = "GUNS";
constexpr std::string_view k_CloseLabel = "X";
constexpr std::string_view k_LevelPrefix = "Lv.";
constexpr std::string_view k_MaxLevel = "MAX";
// A player's moment between two workshop actions, in frames: long enough for a crate to pop
// (0.15 s) and a badge to settle (0.2 s).
constexpr int k_MinReactionFrames = 15;
constexpr int k_MaxReactionFrames = 40;
// Frames the bot waits for the screen to stop moving, or the weapons bag to open, before it
// gives the visit up.
constexpr int k_SettleFrameBudget = 600;

std::string Lower(std::string text)
{
    // std::tolower is defined for unsigned char values and EOF, so the lambda takes an unsigned
    // char; a negative plain char would be undefined behaviour.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The stat of `gun` that a comparison row of `type` shows.
float& StatOf(AutoPlayWorkshop::GunStats& gun, Tallowgate::UIUnlockPerformanceCell::WeaponPerformanceType type)
{
    using Type = Tallowgate::UIUnlockPerformanceCell::WeaponPerformanceType;
    // The result is a reference so that SeeUnlock can let ReadNumber write straight into the
    // matching field of either gun.
    switch (type) {
    case Type::Damage:
        return gun.Damage;
    case Type::FireRate:
        return gun.FireRate;
    case Type::Range:
        return gun.Range;
    case Type::Income:
        return gun.Income;
    }
    return gun.Damage;
}

// Whether a crate's visual has finished popping in (1) or shrinking away (0).
bool ScaleSettled(float scale)
{
    // The tolerance absorbs rounding at the end of an animation: 0.995 counts as settled, 0.5 as
    // still moving.
    return std::abs(scale) < 0.01f || std::abs(scale - 1.0f) < 0.01f;
}

}  // namespace

// World and random are kept as references, so both must outlive this object.
AutoPlayWorkshop::AutoPlayWorkshop(engine::World& world, engine::Random& random) : m_World(world), m_Random(random), m_Reaction(random, k_MinReactionFrames, k_MaxReactionFrames)
{
}

// ---------------------------------------------------------------------------------------
// Reading labels
// ---------------------------------------------------------------------------------------

int AutoPlayWorkshop::ReadLevel(std::string_view label, int max)
{
    // substr clamps to the label's length, so an empty or too short label simply compares unequal
    // and gives 0.
    if (label.substr(0, k_LevelPrefix.size()) != k_LevelPrefix) {
        return 0;
    }
    const std::string_view rest = label.substr(k_LevelPrefix.size());
    if (rest == k_MaxLevel) {
        // With the default max of 0 a MAX label reads as 0, the same as no level, so a caller that
        // wants it counted must pass the top of the range.
        return max;
    }
    int level = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), level);
    // The whole rest must be a number: "Lv.3" gives 3, while "Lv.3+" stops the parse early and
    // gives 0. Zero, negative and overflowing numbers give 0 too, so a positive result means a
    // valid label.
    return error == std::errc() && end == rest.data() + rest.size() && level > 0 ? level : 0;
}

// Splits at the tilde: in "Lv.2~5" the left part goes through ReadLevel and gives 2, the right
// part is a bare number and gives 5. The outputs may be partly written when it returns false, so
// callers must discard them then.
bool AutoPlayWorkshop::ReadRange(std::string_view label, int& lowest, int& max)
{
    const std::size_t tilde = label.find('~');
    if (tilde == std::string_view::npos) {
        return false;
    }
    lowest = ReadLevel(label.substr(0, tilde));
    const std::string_view top = label.substr(tilde + 1);
    const auto [end, error] = std::from_chars(top.data(), top.data() + top.size(), max);
    // A reversed range such as "Lv.5~2" is refused, so an accepted one keeps 1 <= lowest <= max.
    return lowest > 0 && error == std::errc() && end == top.data() + top.size() && max >= lowest;
}

// Drops one leading x and then needs a number up to the last character: "x1.5" gives 1.5, while
// "12.5k" and a lone "x" fail. After "12.5k" value already holds 12.5, so it must not be used on
// false.
bool AutoPlayWorkshop::ReadNumber(std::string_view label, float& value)
{
    if (!label.empty() && label.front() == 'x') {
        label.remove_prefix(1);
    }
    const auto [end, error] = std::from_chars(label.data(), label.data() + label.size(), value);
    return !label.empty() && error == std::errc() && end == label.data() + label.size();
}

// Range takes no part. Damage 10 at fire rate 2 with income x1.5 is worth 30; a negative income is
// clamped to 0.
float AutoPlayWorkshop::WorthOf(const GunStats& gun)
{
    return gun.Damage * gun.FireRate * std::max(gun.Income, 0.0f);
}

// ---------------------------------------------------------------------------------------
// Choosing the next drag
// ---------------------------------------------------------------------------------------

AutoPlayWorkshop::Plan AutoPlayWorkshop::NextDrag(const std::vector<SlotSight>& slots,
                                                  const std::vector<CrateSight>& crates, int freeCells)
{
    // A crate above a slot's range works as its top level there: of two that do the same the
    // lower is fitted and the higher kept for merging.
    const auto best = [&crates](const SlotSight& slot, int except) {
        // Finds the crate with the highest useful level. For a 2~5 slot with Lv.3 fitted and
        // crates Lv.4, Lv.6 and Lv.7 the worths are 4, 5 and 5, and the tie goes to Lv.6. The
        // result is -1 when nothing improves on what is fitted.
        int found = -1;
        int foundWorth = 0;
        for (int i = 0; i < static_cast<int>(crates.size()); ++i) {
            const int level = crates[i].Level;
            const int worth = std::min(level, slot.Max);
            if (i == except || level < slot.Requires || worth <= slot.Fitted) {
                continue;
            }
            if (found < 0 || worth > foundWorth || (worth == foundWorth && level < crates[found].Level)) {
                found = i;
                foundWorth = worth;
            }
        }
        return found;
    };
    const auto ofLevel = [&crates](int level, int except) {
        for (int i = 0; i < static_cast<int>(crates.size()); ++i) {
            if (i != except && crates[i].Level == level) {
                return i;
            }
        }
        return -1;
    };
    // Slots are served in list order and the first possible move is returned, so a call gives a
    // single drag and the caller must look again before asking for the next.
    for (int s = 0; s < static_cast<int>(slots.size()); ++s) {
        const SlotSight& slot = slots[s];
        if (slot.AtMax || slot.Fitted >= slot.Max) {
            continue;
        }
        const int better = best(slot, -1);
        if (slot.Fitted == 0) {
            if (better >= 0) {
                return {Plan::Kind::Fit, better, -1, s, -1};
            }
            continue;
        }
        // With Lv.3 fitted, a Lv.3 crate on the grid and a range reaching 5 or more: if the best
        // other crate is Lv.4, merging reaches 4 as well and saves it; if that is Lv.5, the merge
        // is passed over and the slot is emptied for it.
        const int equal = ofLevel(slot.Fitted, -1);
        // An equal crate dropped on the fitted one raises it a level in one drag and keeps the
        // better crate for later; that is worth it unless the better one does more still.
        if (equal >= 0 && (better < 0 || std::min(crates[better].Level, slot.Max) <= slot.Fitted + 1)) {
            return {Plan::Kind::MergeInSlot, equal, -1, s, -1};
        }
        if (better >= 0) {
            // The fitted crate goes out first: onto an equal crate (they merge) or a free cell.
            const int onto = ofLevel(slot.Fitted, better);
            if (onto >= 0) {
                // The slot is empty after this drag, and a later look fits the better crate
                // through the branch for empty slots. With Lv.3 fitted and crates Lv.3 and Lv.5,
                // the grid then holds Lv.4 and Lv.5, and Lv.5 goes in.
                return {Plan::Kind::TakeOut, -1, onto, s, -1};
            }
            if (freeCells > 0) {
                // FreeCell 0 is the first entry of the list from FreeCells. Without a free cell
                // the slot is left for now; a merge further down can open one.
                return {Plan::Kind::TakeOut, -1, -1, s, 0};
            }
        }
    }
    // The lowest pair of equal crates merges.
    std::map<int, int> firstOfLevel;
    Plan merge;
    for (int i = 0; i < static_cast<int>(crates.size()); ++i) {
        // emplace leaves an existing entry alone, so `at` points to the first crate of this level
        // and `fresh` is false from the second on. With levels 4, 2, 4, 2 the third crate proposes
        // the pair of 4s and the fourth replaces it with the pair of 2s.
        const auto [at, fresh] = firstOfLevel.emplace(crates[i].Level, i);
        if (!fresh && (merge.What == Plan::Kind::None || crates[i].Level < crates[merge.Crate].Level)) {
            const bool inFront = crates[i].Depth < crates[at->second].Depth;
            merge = {Plan::Kind::Merge, inFront ? i : at->second, inFront ? at->second : i, -1, -1};
        }
    }
    // Its kind is still None when no two crates share a level, which sends Play on to TryBuy.
    return merge;
}

// ---------------------------------------------------------------------------------------
// Seeing the workshop
// ---------------------------------------------------------------------------------------

glm::vec3 AutoPlayWorkshop::ScreenOf(const glm::vec3& world) const
{
    const engine::SceneCamera* camera = engine::SceneCamera::Main(m_World);
    const engine::PointerInput* input = engine::PointerInput::Of(m_World);
    if (!camera || !input) {
        // Without a camera or pointer all points land on the same spot, so distances between them
        // become 0.
        return glm::vec3(-1.0f);
    }
    engine::Camera view = camera->View();
    const glm::ivec2 size = input->GetScreen().Size();
    // The viewport takes the pointer's screen size so that the result is in the pixels the finger
    // uses. The z of the result serves See as the crate's depth.
    view.SetViewport(size.x, size.y);
    return view.WorldToScreen(world);
}

bool AutoPlayWorkshop::See(std::vector<SlotSight>& slots, std::vector<CrateSight>& crates) const
{
    // Both lists are refilled from nothing, so indices into an earlier look no longer hold.
    slots.clear();
    crates.clear();
    bool settled = true;
    for (const Tallowgate::AttachmentItem* item : m_World.FindObjectsOfType<Tallowgate::AttachmentItem>()) {
        const engine::SceneObject* visual = item->VisualRoot();
        const engine::TextLabel* label = item->LevelText();
        if (!item->GetObject().ActiveInHierarchy() || !visual || !label) {
            continue;
        }
        const float scale = visual->GetTransform().LocalScale().x;
        // Judged before the skip below, so a crate still shrinking at scale 0.3 marks the look as
        // unsettled although it is not listed.
        settled = settled && ScaleSettled(scale) && item->IsPlaced();
        if (scale < 0.5f) {
            continue;  // shrunk away into its slot: the badge tells its level
        }
        CrateSight crate;
        crate.Level = ReadLevel(label->GetText());
        // The finger takes the crate by its upper half, which the crates in front hide least.
        const glm::vec3 body = visual->GetTransform().Position();
        const glm::vec3 base = item->GetTransform().Position();
        // Goes on past the body by 0.6 of its distance from the base: with the body 0.5 above the
        // base the finger aims 0.8 above it.
        const glm::vec3 pick = ScreenOf(body + 0.6f * (body - base));
        crate.Pick = glm::vec2(pick);
        crate.Depth = pick.z;
        // Taken from the base and not from the raised pick point, so that FreeCells can compare it
        // with the projected cell centres.
        crate.Drop = glm::vec2(ScreenOf(base));
        // A crate whose label gives no level is left out, so neither the planning nor the counts
        // compared in Check include it.
        if (crate.Level > 0) {
            crates.push_back(crate);
        }
    }
    std::vector<const Tallowgate::AttachmentSlot*> shown;
    for (const Tallowgate::AttachmentSlot* slot : m_World.FindObjectsOfType<Tallowgate::AttachmentSlot>()) {
        if (slot->ShowUI() && slot->SlotLevel() && slot->SlotLevel()->GetObject().ActiveInHierarchy()) {
            shown.push_back(slot);
        }
    }
    // NextDrag serves slots in this order, so it is fixed by index and not by the order in which
    // the world returns its objects.
    std::sort(shown.begin(), shown.end(), [](auto* a, auto* b) { return a->Index() < b->Index(); });
    for (const Tallowgate::AttachmentSlot* slot : shown) {
        const Tallowgate::AttachmentSlotLevel& badge = *slot->SlotLevel();
        SlotSight sight;
        sight.Name = Lower(slot->GetObject().Name());
        // The range must be read before the level, because "Lv.MAX" is turned into sight.Max
        // below. A slot with an unreadable range is left out of the look.
        if (!ReadRange(badge.RequiresLevelText(), sight.Requires, sight.Max)) {
            continue;
        }
        // Under a different look Fitted keeps its 0, which the planner takes as an empty slot.
        if (badge.CurrentLook() == Tallowgate::AttachmentSlotLevel::Look::Fitted) {
            sight.AtMax = badge.LevelText() == std::string(k_LevelPrefix) + std::string(k_MaxLevel);
            sight.Fitted = ReadLevel(badge.LevelText(), sight.Max);
        }
        sight.Lit = slot->IsActive();
        sight.At = glm::vec2(ScreenOf(slot->GetTransform().Position()));
        slots.push_back(sight);
    }
    return settled;
}

std::vector<glm::vec2> AutoPlayWorkshop::FreeCells(const std::vector<CrateSight>& crates) const
{
    std::vector<glm::vec2> free;
    const MergeController* grid = MergeController::Instance();
    const engine::SceneObject* platform = grid ? grid->Platform() : nullptr;
    if (!platform) {
        // With no free cells reported, NextDrag plans no take-out onto the bare grid.
        return free;
    }
    for (int p = 0; p < MergeController::k_ItemCount; ++p) {
        const glm::vec2 cell = glm::vec2(ScreenOf(platform->GetTransform().TransformPoint(grid->CellCentre(p))));
        const glm::vec2 next = glm::vec2(ScreenOf(platform->GetTransform().TransformPoint(grid->CellCentre(p) + glm::vec3(0.1f, 0.0f, 0.0f))));
        // Projecting a 0.1 step along the platform's x axis gives a distance in pixels that
        // follows the camera's zoom and angle. The floor of 1 keeps the test below usable when
        // both points coincide.
        const float near = std::max(glm::length(next - cell), 1.0f);  // under half a cell away on screen
        const bool taken = std::any_of(crates.begin(), crates.end(),
                                       [&](const CrateSight& crate) { return glm::length(crate.Drop - cell) < near; });
        if (!taken) {
            free.push_back(cell);
        }
    }
    return free;
}

// Takes the same look as the planner but ignores whether things have settled, so a line written
// during an animation can leave out a crate that is still below half size.
std::string AutoPlayWorkshop::Describe()
{
    std::vector<SlotSight> slots;
    std::vector<CrateSight> crates;
    (void)See(slots, crates);
    std::string gun = "?";
    if (const Tallowgate::GunLoadController* loader = Tallowgate::GunLoadController::Instance()) {
        if (const Tallowgate::GunBuilder* builder = loader->CurrentGunBuilder(); builder && builder->GetPlayerGun()) {
            gun = builder->GetPlayerGun()->GetGunData().Name;
        }
    }
    std::string text = "gun " + gun + ";";
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const SlotSight& slot = slots[i];
        const std::string fitted = slot.AtMax ? "MAX" : slot.Fitted > 0 ? fmt::format("Lv.{}", slot.Fitted) : "empty";
        text += fmt::format("{} {} {} of {}~{}", i == 0 ? "" : ",", slot.Name, fitted, slot.Requires, slot.Max);
    }
    std::vector<int> levels;
    for (const CrateSight& crate : crates) {
        levels.push_back(crate.Level);
    }
    // Sorted so that the same set of crates gives the same text in whatever order they were found.
    std::sort(levels.begin(), levels.end());
    text += "; grid";
    for (const int level : levels) {
        text += fmt::format(" Lv.{}", level);
    }
    const Tallowgate::Inventory* inventory = Tallowgate::Inventory::Existing();
    text += fmt::format("; money {}", inventory ? inventory->Balance() : 0);
    return text;
}

// ---------------------------------------------------------------------------------------
// The finger
// ---------------------------------------------------------------------------------------

void AutoPlayWorkshop::Tap(glm::vec2 at)
{
    m_Aim.reset();
    // The touches are queued, not sent: Play sends one a frame, so press and release fall in
    // different frames. With m_Aim cleared, ReadyToLetGo lets the release through without looking
    // at the badges.
    m_Touches = {{Touch::Kind::Press, at}, {Touch::Kind::Release, at}};
    m_NextTouch = 0;
}

void AutoPlayWorkshop::Drag(glm::vec2 from, glm::vec2 to, std::string slot, glm::vec2 back)
{
    m_Aim = DropAim{std::move(slot), from, to, back, {}, 0};
    m_Touches.clear();
    m_Touches.push_back({Touch::Kind::Press, from});
    for (int step = 1; step <= k_DragSteps; ++step) {
        // A drag from x 100 to 180 moves by 10 a step. The last move already reaches `to`, so the
        // badges can react there before the release is considered a frame later.
        m_Touches.push_back({Touch::Kind::Move, from + (to - from) * (static_cast<float>(step) / k_DragSteps)});
    }
    m_Touches.push_back({Touch::Kind::Release, to});
    m_NextTouch = 0;
}

bool AutoPlayWorkshop::DropReady(const std::vector<SlotSight>& slots, std::string_view target)
{
    // An empty target counts as satisfied from the start and fails on a lit badge; a named target
    // must be found lit itself, with no other lit beside it.
    bool targetLit = target.empty();
    for (const SlotSight& slot : slots) {
        if (slot.Lit && slot.Name != target) {
            return false;
        }
        targetLit = targetLit || (slot.Lit && slot.Name == target);
    }
    return targetLit;
}

std::vector<glm::vec2> AutoPlayWorkshop::DropRoute(const std::vector<SlotSight>& slots, std::string_view target,
                                                  glm::vec2 at, glm::vec2 from, glm::vec2 back)
{
    const SlotSight* wrong = nullptr;  // the nearest badge lit instead of the target
    // Starts as the length of the drag and is replaced by the distance to the nearest other slot,
    // lit or not, when there is one. It sets the step size: at 200 pixels a step is 0.05 * 200 =
    // 10, and 20 steps cover the full 200.
    float reach = glm::length(at - from);  // how far the nearest other slot is
    bool other = false;
    for (const SlotSight& slot : slots) {
        if (slot.Name == target) {
            continue;
        }
        const float distance = glm::length(slot.At - at);
        if (slot.Lit && (!wrong || distance < glm::length(wrong->At - at))) {
            wrong = &slot;
        }
        if (!other || distance < reach) {
            reach = distance;
            other = true;
        }
    }
    std::vector<glm::vec2> route;
    const glm::vec2 away = wrong ? at - wrong->At : at - from;
    // normalize divides by the length, so a vector of nearly zero length has no usable direction;
    // the route is then just the way back.
    if (glm::length(away) > 1e-3f && reach > 1e-3f) {
        const glm::vec2 step = glm::normalize(away) * (k_DropStepShare * reach);
        for (int n = 1; n <= k_DropSteps; ++n) {
            route.push_back(at + step * static_cast<float>(n));
        }
    }
    // Added in either case, so a route has at least one point. ReadyToLetGo relies on that: it
    // indexes the route at once and takes an empty one as not worked out yet.
    route.push_back(back);  // never lit right: the crate stays as it was
    return route;
}

// Play calls this at the release touch, once a frame until it returns true. The first unready
// frame works out the route and moves to its first point; later frames look at the badges again
// before moving on, for at most 21 moves. `release` refers to the queued touch, so the crate is
// let go where the finger was last moved.
bool AutoPlayWorkshop::ReadyToLetGo(engine::Pointer& finger, glm::vec2& release)
{
    if (!m_Aim) {
        return true;  // a tap
    }
    std::vector<SlotSight> slots;
    std::vector<CrateSight> crates;
    (void)See(slots, crates);  // the crate under the finger is moving, of course
    // True once the finger has been sent to the route's last point; it then lets go whatever the
    // badges show, which bounds the wait.
    const bool last = !m_Aim->Route.empty() && m_Aim->Next >= m_Aim->Route.size();
    if (last || DropReady(slots, m_Aim->Slot)) {
        m_Aim.reset();
        return true;
    }
    if (m_Aim->Route.empty()) {
        m_Aim->Route = DropRoute(slots, m_Aim->Slot, m_Aim->At, m_Aim->From, m_Aim->Back);
    }
    release = m_Aim->Route[m_Aim->Next++];
    finger.MoveTo(release);
    return false;
}

// ---------------------------------------------------------------------------------------
// A visit
// ---------------------------------------------------------------------------------------

void AutoPlayWorkshop::BeginVisit()
{
    // m_PickName and the totals are not reset here: the gun chosen in SeeUnlock must survive until
    // this visit, and the totals run across visits.
    m_Step = Step::Look;
    m_Touches.clear();
    m_NextTouch = 0;
    m_Aim.reset();
    m_Reaction.Restart();
    m_Expect = {};
    m_Actions = 0;
    m_Misses = 0;
    m_SettleFrames = 0;
    m_Done = false;
}

void AutoPlayWorkshop::GiveUp(const std::string& why)
{
    spdlog::warn("autoplay: {}; leaving the workshop as it is", why);
    m_Done = true;
    m_Expect = {};
}

bool AutoPlayWorkshop::Play()
{
    if (m_Done) {
        return false;
    }
    engine::PointerInput* input = engine::PointerInput::Of(m_World);
    if (!input) {
        return false;
    }
    // Queued touches go out before anything else, so no new action is planned while a gesture is
    // under way.
    if (m_NextTouch < m_Touches.size()) {
        engine::Pointer& finger = input->GetPointer();
        if (m_Touches[m_NextTouch].What == Touch::Kind::Release && !ReadyToLetGo(finger, m_Touches[m_NextTouch].At)) {
            return true;  // the finger moved instead: the release waits a frame
        }
        // The index moves on here and not above, so a release that was not ready is tried again
        // next frame.
        const Touch& touch = m_Touches[m_NextTouch++];
        switch (touch.What) {
        case Touch::Kind::Press:
            finger.Press(touch.At);
            break;
        case Touch::Kind::Move:
            finger.MoveTo(touch.At);
            break;
        case Touch::Kind::Release:
            finger.Release(touch.At);
            break;
        }
        return true;
    }
    if (!m_Reaction.Over()) {
        return true;
    }
    // While the bag steps run, the grid is not looked at; PlayPick sets the step back to Look when
    // it has finished.
    if (m_Step != Step::Look) {
        return PlayPick();
    }
    std::vector<SlotSight> slots;
    std::vector<CrateSight> crates;
    if (!See(slots, crates)) {
        // Something still moves: look again next frame (the reaction time is over).
        m_Reaction.Skip();
        if (++m_SettleFrames > k_SettleFrameBudget) {
            GiveUp("the workshop did not stop moving");
            return false;
        }
        return true;
    }
    m_SettleFrames = 0;
    // The result is judged on a settled screen and before planning, since a crate still popping in
    // could be misread as a miss. Check can reach the miss limit, hence the test of m_Done after
    // it.
    if (m_Expect.What != Expectation::Kind::None) {
        Check(slots, crates);
        if (m_Done) {
            return false;
        }
    }
    // A pending pick goes before drags and purchases, so that these are planned for the slots
    // shown after the gun was changed.
    if (m_PickName) {
        m_Step = Step::PickOpen;
        return PlayPick();
    }
    // Counts the looks that go on to planning: 400 are allowed and the 401st ends the visit. Gun
    // picks do not count.
    if (++m_Actions > k_ActionsPerVisit) {
        GiveUp(fmt::format("{} workshop actions in one visit", k_ActionsPerVisit));
        return false;
    }
    const std::vector<glm::vec2> free = FreeCells(crates);
    // The plan holds indices into these lists, so StartDrag must be given the same ones, before
    // another look.
    const Plan plan = NextDrag(slots, crates, static_cast<int>(free.size()));
    if (plan.What != Plan::Kind::None) {
        StartDrag(plan, slots, crates, free);
        return true;
    }
    // Reached when no drag helps, so the crates at hand are used up before more are bought.
    if (TryBuy(crates)) {
        return true;
    }
    m_Done = true;
    return false;
}

void AutoPlayWorkshop::StartDrag(const Plan& plan, const std::vector<SlotSight>& slots,
                                 const std::vector<CrateSight>& crates, const std::vector<glm::vec2>& free)
{
    m_Expect = {};
    m_Expect.Count = static_cast<int>(crates.size());
    switch (plan.What) {
    case Plan::Kind::None:
        return;
    case Plan::Kind::Fit: {
        const SlotSight& slot = slots[plan.Slot];
        const int level = crates[plan.Crate].Level;
        Drag(crates[plan.Crate].Pick, slot.At, slot.Name, crates[plan.Crate].Drop);
        m_Expect.What = Expectation::Kind::SlotLevel;
        m_Expect.SlotName = slot.Name;
        // The level may lie above the slot's range. For a Lv.7 crate in a 2~5 slot a badge reading
        // "Lv.MAX" is accepted by Check, because 7 >= 5.
        m_Expect.Level = level;
        m_Expect.Line = fmt::format("fitted Lv.{} to {}", level, slot.Name);
        // These are addresses of this object's own members, so the object must not be copied or
        // moved while an expectation is pending.
        m_Expect.Counters = {&m_Fits};
        return;
    }
    case Plan::Kind::MergeInSlot: {
        const SlotSight& slot = slots[plan.Slot];
        Drag(crates[plan.Crate].Pick, slot.At, slot.Name, crates[plan.Crate].Drop);
        m_Expect.What = Expectation::Kind::SlotLevel;
        m_Expect.SlotName = slot.Name;
        m_Expect.Level = slot.Fitted + 1;
        m_Expect.Line = fmt::format("merged Lv.{} into the {}'s Lv.{}: fitted Lv.{} to {}", slot.Fitted, slot.Name,
                                    slot.Fitted, slot.Fitted + 1, slot.Name);
        m_Expect.Counters = {&m_Merges, &m_Fits};
        return;
    }
    case Plan::Kind::TakeOut: {
        const SlotSight& slot = slots[plan.Slot];
        // Both forms of take-out are confirmed by the slot's badge alone: wherever the crate
        // lands, the slot must be empty afterwards.
        m_Expect.What = Expectation::Kind::SlotEmpty;
        m_Expect.SlotName = slot.Name;
        if (plan.Target >= 0) {
            // A fitted crate is shrunk away, so the finger starts at the slot itself. The empty
            // slot name asks that no badge be lit at the release, and the way back leads to the
            // slot the crate came from.
            Drag(slot.At, crates[plan.Target].Drop, {}, slot.At);
            m_Expect.Line = fmt::format("took Lv.{} out of {} and merged it with a Lv.{} crate into Lv.{}", slot.Fitted,
                                        slot.Name, slot.Fitted, slot.Fitted + 1);
            m_Expect.Counters = {&m_Merges, &m_TakeOuts};
        } else {
            Drag(slot.At, free[static_cast<std::size_t>(plan.FreeCell)], {}, slot.At);
            m_Expect.Line = fmt::format("took Lv.{} out of {} onto the grid", slot.Fitted, slot.Name);
            m_Expect.Counters = {&m_TakeOuts};
        }
        return;
    }
    case Plan::Kind::Merge: {
        const int level = crates[plan.Crate].Level;
        // Starts at the raised pick point but ends on the floor of the target's cell; the dragged
        // crate's own cell is the way back.
        Drag(crates[plan.Crate].Pick, crates[plan.Target].Drop, {}, crates[plan.Crate].Drop);
        m_Expect.What = Expectation::Kind::GridFewer;
        m_Expect.Line = fmt::format("merged two Lv.{} crates into Lv.{}", level, level + 1);
        m_Expect.Counters = {&m_Merges};
        return;
    }
    }
}

bool AutoPlayWorkshop::TryBuy(const std::vector<CrateSight>& crates)
{
    if (static_cast<int>(crates.size()) >= MergeController::k_ItemCount) {
        return false;  // no free cell for another crate
    }
    // The buy button takes presses only while the balance covers the price on it.
    const engine::ui::Button* button = AutoPlay::VisibleButton(m_World, k_BuyLabel);
    const Tallowgate::UIBuyCrateButton* buy =
        button ? button->GetObject().GetComponent<Tallowgate::UIBuyCrateButton>() : nullptr;
    if (!buy || !buy->PriceText() || !buy->LevelText()) {
        return false;
    }
    const std::string& price = buy->PriceText()->GetText();
    // Tap only queues the touches, so the level and price read below still belong to the crate
    // being bought.
    Tap(AutoPlay::CentreOf(*button));
    m_Expect = {};
    m_Expect.What = Expectation::Kind::Buy;
    m_Expect.Count = static_cast<int>(crates.size());
    m_Expect.Line = fmt::format("bought crate {} for {}", buy->LevelText()->GetText(),
                                price == Tallowgate::UIBuyCrateButton::PriceTextOf(0) ? std::string("0") : price);
    m_Expect.Counters = {&m_Buys};
    return true;
}

void AutoPlayWorkshop::Check(const std::vector<SlotSight>& slots, const std::vector<CrateSight>& crates)
{
    // Moved out and cleared first, so an action is judged once, whichever way the check ends.
    const Expectation expect = std::move(m_Expect);
    m_Expect = {};
    // Found by name, because the slot list is rebuilt on each look and the badge may be gone,
    // which counts as a miss. Purchases and grid merges do not use the result.
    const auto slot = std::find_if(slots.begin(), slots.end(), [&](const SlotSight& s) { return s.Name == expect.SlotName; });
    bool shown = false;
    switch (expect.What) {
    case Expectation::Kind::None:
        return;
    case Expectation::Kind::Buy:
        shown = static_cast<int>(crates.size()) == expect.Count + 1;
        break;
    case Expectation::Kind::GridFewer:
        shown = static_cast<int>(crates.size()) == expect.Count - 1;
        break;
    case Expectation::Kind::SlotLevel:
        shown = slot != slots.end() && (slot->Fitted == expect.Level || (slot->AtMax && expect.Level >= slot->Max));
        break;
    case Expectation::Kind::SlotEmpty:
        shown = slot != slots.end() && slot->Fitted == 0;
        break;
    }
    if (shown) {
        spdlog::info("autoplay: {}", expect.Line);
        for (int* counter : expect.Counters) {
            ++*counter;
        }
        m_Misses = 0;
        return;
    }
    spdlog::warn("autoplay: tried: {}, but the workshop does not show it", expect.Line);
    // After a miss the next look plans afresh from what is on the screen. A success sets the count
    // back to 0, so giving up takes three misses in a row.
    if (++m_Misses >= k_MissesPerVisit) {
        GiveUp(fmt::format("{} workshop actions in a row did not take", m_Misses));
    }
}

// ---------------------------------------------------------------------------------------
// The weapons bag
// ---------------------------------------------------------------------------------------

void AutoPlayWorkshop::SeeUnlock(const Tallowgate::UIUnlockWeapon& screen)
{
    GunStats from;
    GunStats to;
    bool read = screen.WeaponNameText() != nullptr;
    for (const Tallowgate::UIUnlockPerformanceCell* cell : screen.PerformanceCells()) {
        if (!cell->FromText() || !cell->ToText()) {
            read = false;
            continue;
        }
        // StatOf picks the field by the row's type, once for each gun. After the first failure &&
        // skips further parsing; the half-filled stats are then not compared.
        read = read && ReadNumber(cell->FromText()->GetText(), StatOf(from, cell->PerformanceType())) &&
               ReadNumber(cell->ToText()->GetText(), StatOf(to, cell->PerformanceType()));
    }
    // Counted before the readability test, so an unlock with an unreadable comparison counts too.
    ++m_Unlocks;
    const std::string name = screen.WeaponNameText() ? screen.WeaponNameText()->GetText() : std::string("?");
    if (!read) {
        spdlog::warn("autoplay: unlocked gun {}, but its comparison cannot be read; keeping the current gun", name);
        return;
    }
    // Equal worth keeps the current gun. Going from 10 * 2 * 1 = 20 to 8 * 3 * 1.2 = 28.8 takes
    // the new one. A stat without a row stays 0 for both guns, so without an income row both
    // worths are 0 and nothing is taken.
    const bool better = WorthOf(to) > WorthOf(from);
    spdlog::info("autoplay: unlocked gun {}: damage {} -> {}, fire rate {} -> {}, range {} -> {}, income x{} -> x{}; {}",
                 name, from.Damage, to.Damage, from.FireRate, to.FireRate, from.Range, to.Range, from.Income, to.Income,
                 better ? "takes it" : "keeps the current gun");
    if (better) {
        m_PickName = name;
    } else {
        m_PickName.reset();
    }
}

bool AutoPlayWorkshop::BagOpen(bool& sliding) const
{
    sliding = false;
    for (const Tallowgate::UIWeaponsBag* bag : m_World.FindObjectsOfType<Tallowgate::UIWeaponsBag>()) {
        if (bag->GetObject().ActiveInHierarchy()) {
            sliding = bag->IsSliding();
            return true;
        }
    }
    return false;
}

// Runs one of the steps open, choose and close per call. After a tap, Play sends its two touches
// and waits for the reaction delay before calling again, so the next step sees the bag as the tap
// left it.
bool AutoPlayWorkshop::PlayPick()
{
    bool sliding = false;
    const bool open = BagOpen(sliding);
    switch (m_Step) {
    case Step::Look:
        return true;
    case Step::PickOpen: {
        const engine::ui::Button* weapons = AutoPlay::VisibleButton(m_World, k_WeaponsLabel);
        if (!weapons) {
            spdlog::warn("autoplay: the workshop shows no {} button to pick gun {} with", k_WeaponsLabel, *m_PickName);
            // Dropping the pick lets the visit go on with the current gun; keeping it would lead
            // back here at the next settled look.
            m_PickName.reset();
            m_Step = Step::Look;
            return true;
        }
        Tap(AutoPlay::CentreOf(*weapons));
        m_Step = Step::PickChoose;
        // The counter also serves the settling of the grid; from here on it measures the wait for
        // the bag.
        m_SettleFrames = 0;
        return true;
    }
    case Step::PickChoose: {
        if (!open || sliding) {
            m_Reaction.Skip();  // look again next frame
            if (++m_SettleFrames > k_SettleFrameBudget) {
                // The name is kept, so the next visit, which starts again at Look, can retry the
                // pick.
                GiveUp("the weapons bag did not open");
            }
            return !m_Done;
        }
        const engine::ui::Button* entry = AutoPlay::VisibleButton(m_World, *m_PickName);
        if (!entry) {
            spdlog::warn("autoplay: the weapons bag lists no gun {}", *m_PickName);
            m_PickName.reset();
        } else {
            Tap(AutoPlay::CentreOf(*entry));
        }
        // Taken even when the gun is not listed, because the open bag still has to be closed.
        m_Step = Step::PickClose;
        return true;
    }
    case Step::PickClose: {
        if (m_PickName) {
            bool selected = false;
            for (const Tallowgate::UIWeaponSelectItem* item : m_World.FindObjectsOfType<Tallowgate::UIWeaponSelectItem>()) {
                // The tap alone proves nothing, so a pick counts when the entry with this name is
                // marked as selected.
                selected = selected || (item->NameText() && item->NameText()->GetText() == *m_PickName && item->IsSelected());
            }
            if (selected) {
                spdlog::info("autoplay: picked gun {}", *m_PickName);
                ++m_Picks;
            } else {
                spdlog::warn("autoplay: tried to pick gun {}, but the weapons bag does not mark it", *m_PickName);
            }
            // Cleared whether or not the pick took; otherwise Play would open the bag again at the
            // next settled look.
            m_PickName.reset();
        }
        if (open) {
            if (const engine::ui::Button* close = AutoPlay::VisibleButton(m_World, k_CloseLabel)) {
                Tap(AutoPlay::CentreOf(*close));
            }
        }
        m_Step = Step::Look;
        return true;
    }
    }
    return true;
}

}  // namespace app
