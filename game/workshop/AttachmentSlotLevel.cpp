// The badge's three looks.
#include "game/workshop/AttachmentSlotLevel.h"

#include "game/data/DataManager.h"

#include "engine/core/SpriteLibrary.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/World.h"

#include <string>

namespace Tallowgate {

namespace {
// The sprite of a badge with no image table: none (a name, not a copy made on each call).
const std::string k_NoSprite;
}  // namespace

void AttachmentSlotLevel::DeclareFields(engine::FieldList<AttachmentSlotLevel>& f)
{
    f.Add("m_SlotImage", &AttachmentSlotLevel::m_SlotImage)
        .Add("m_CrateImage", &AttachmentSlotLevel::m_CrateImage)
        .Add("m_LevelText", &AttachmentSlotLevel::m_LevelText)
        .Add("m_RequiresLevelText", &AttachmentSlotLevel::m_RequiresLevelText)
        .Add("m_Equipped", &AttachmentSlotLevel::m_Equipped)
        .Add("m_Requires", &AttachmentSlotLevel::m_Requires)
        .Add("m_ImageConfig", &AttachmentSlotLevel::m_ImageConfig);
}

// Formats the two numbers as given, without checking their order: equal ends such as 3 and 3 read
// "Lv.3~3".
std::string AttachmentSlotLevel::RangeText(int requiresLevel, int maxLevel)
{
    return "Lv." + std::to_string(requiresLevel) + "~" + std::to_string(maxLevel);
}

// The comparison is strict, so the top level itself already reads as the maximum: with maxLevel 5,
// level 4 gives "Lv.4" while 5 and 6 both give "Lv.MAX".
std::string AttachmentSlotLevel::FittedText(int level, int maxLevel)
{
    return level < maxLevel ? "Lv." + std::to_string(level) : std::string("Lv.MAX");
}

// Call this before the first ShowLevelImage with a level above 0: m_MaxLevel starts at 0, and
// against 0 such a level reads "Lv.MAX". A level label already written is not refreshed here; it
// changes on the next ShowLevelImage.
void AttachmentSlotLevel::SetUpLevelRange(int requiresLevel, int maxLevel)
{
    m_RequiresLevel = requiresLevel;
    m_MaxLevel = maxLevel;
    if (engine::TextLabel* label = m_RequiresLevelText.Get()) {
        label->SetText(RangeText(requiresLevel, maxLevel));
    }
}

// Each part is looked up and skipped on its own, so a badge lacking its label or crate picture
// still switches look and fills the parts it has.
void AttachmentSlotLevel::ShowLevelImage(int level)
{
    // Only exactly 0 takes the empty path; a negative level would go on as fitted, so callers
    // clamp it first.
    if (level == 0) {
        ShowEmptyImage();
        return;
    }
    m_Look = Look::Fitted;
    ShowGroups(true);
    if (engine::TextLabel* label = m_LevelText.Get()) {
        label->SetText(FittedText(level, m_MaxLevel));
    }
    if (engine::SpriteRenderer* image = m_SlotImage.Get()) {
        // With no config, or no sprite for this level, an empty name is set, so that the
        // background of the level shown before does not linger.
        const std::string* sprite = m_ImageConfig ? m_ImageConfig->GetSprite(level) : nullptr;
        image->SetSprite(sprite != nullptr ? *sprite : std::string());
    }
    if (engine::SpriteRenderer* crate = m_CrateImage.Get()) {
        // The crate picture comes from the data tables, not from the badge's config, and either
        // the manager or the entry for this level may be absent.
        const DataManager* data = DataManager::Instance();
        const auto sprite = data != nullptr ? data->GetCrateSprite(level) : nullptr;
        crate->SetSprite(sprite != nullptr ? sprite->Name : std::string());
    }
}

void AttachmentSlotLevel::ShowEmptyImage()
{
    ShowEmpty(Look::Empty, m_ImageConfig ? m_ImageConfig->SlotNormal() : k_NoSprite);
}

void AttachmentSlotLevel::ShowEmptyImageHighlighted()
{
    ShowEmpty(Look::Highlighted, m_ImageConfig ? m_ImageConfig->SlotHighlighted() : k_NoSprite);
}

// Shared by both empty looks, which differ only in the look recorded and the sprite. The level
// label and the crate picture are not cleared, so LevelText() and CrateSprite() still return what
// the last fitted look wrote.
void AttachmentSlotLevel::ShowEmpty(Look look, const std::string& sprite)
{
    m_Look = look;
    ShowGroups(false);
    if (engine::SpriteRenderer* image = m_SlotImage.Get()) {
        image->SetSprite(sprite);
    }
}

// The two groups are switched as opposites, so with both present exactly one is active after each
// change of look.
void AttachmentSlotLevel::ShowGroups(bool fitted)
{
    if (engine::SceneObject* equipped = m_Equipped.Get()) {
        equipped->SetActive(fitted);
    }
    if (engine::SceneObject* empty = m_Requires.Get()) {
        empty->SetActive(!fitted);
    }
}

// An empty result means no problem was found. The checks gather everything they can in one pass
// instead of stopping at the first missing part.
std::vector<std::string> AttachmentSlotLevel::ContentProblems() const
{
    std::vector<std::string> problems;
    const std::pair<bool, const char*> parts[] = {
        {m_SlotImage.Get() != nullptr, "m_SlotImage names no SpriteRenderer"},
        {m_CrateImage.Get() != nullptr, "m_CrateImage names no SpriteRenderer"},
        {m_LevelText.Get() != nullptr, "m_LevelText names no TextLabel"},
        {m_RequiresLevelText.Get() != nullptr, "m_RequiresLevelText names no TextLabel"},
        {m_Equipped.Get() != nullptr, "m_Equipped names no object (the fitted look)"},
        {m_Requires.Get() != nullptr, "m_Requires names no object (the empty look)"},
    };
    for (const auto& [present, problem] : parts) {
        if (!present) {
            problems.emplace_back(problem);
        }
    }
    // The checks below all read the config, so a missing one ends the list here.
    if (!m_ImageConfig) {
        problems.emplace_back("m_ImageConfig names no SlotImageConfig");
        return problems;
    }
    if (m_ImageConfig->SlotSprites().empty()) {
        problems.emplace_back("its SlotImageConfig lists no m_SlotSprites (a fitted badge would have no background)");
    }
    engine::SpriteLibrary& sprites = GetWorld().Services().Get<engine::SpriteLibrary>();
    // A copy, so that the two empty-look sprites can join the check without altering the shared
    // config: five level sprites make seven names to look up. A name listed twice and missing is
    // reported twice.
    std::vector<std::string> names = m_ImageConfig->SlotSprites();
    names.push_back(m_ImageConfig->SlotNormal());
    names.push_back(m_ImageConfig->SlotHighlighted());
    for (const std::string& name : names) {
        if (!sprites.Contains(name)) {
            problems.push_back("its SlotImageConfig's sprite \"" + name + "\" is not in the sprite library");
        }
    }
    return problems;
}

// Reads the label itself rather than a remembered level, so it gives the text really set, or an
// empty string when the badge has no such label.
std::string AttachmentSlotLevel::LevelText() const
{
    const engine::TextLabel* label = m_LevelText.Get();
    return label != nullptr ? label->GetText() : std::string();
}

std::string AttachmentSlotLevel::RequiresLevelText() const
{
    const engine::TextLabel* label = m_RequiresLevelText.Get();
    return label != nullptr ? label->GetText() : std::string();
}

std::string AttachmentSlotLevel::SlotSprite() const
{
    const engine::SpriteRenderer* image = m_SlotImage.Get();
    return image != nullptr ? image->SpriteName() : std::string();
}

std::string AttachmentSlotLevel::CrateSprite() const
{
    const engine::SpriteRenderer* image = m_CrateImage.Get();
    return image != nullptr ? image->SpriteName() : std::string();
}

}  // namespace Tallowgate
