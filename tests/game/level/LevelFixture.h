// The loader's fixtures: a content folder made of the shipped assets with the level fixtures
// of tests/data/level laid over them (a post to place, markers, a bonus zone and a loader whose
// only level is "FixtureRun"), and the fixture bonus zone, which notes what the loader asks of it.
#pragma once

#include "game/core/GameTypes.h"
#include "game/level/ILevelBonusZone.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "support/ContentFolder.h"

#include <filesystem>
#include <utility>
#include <vector>

namespace level_test {

class FixtureBonusZone final : public engine::Component, public Tallowgate::ILevelBonusZone {
public:
    static void DeclareFields(engine::FieldList<FixtureBonusZone>& f)
    {
        f.Add("m_StartBuffer", &FixtureBonusZone::m_StartBuffer).Add("m_RowSpacing", &FixtureBonusZone::m_RowSpacing);
    }
    [[nodiscard]] float StartBuffer() const override { return m_StartBuffer; }
    [[nodiscard]] float RowSpacing() const override { return m_RowSpacing; }
    [[nodiscard]] int Rows() const override { return m_Rows; }
    void SetRows(int rows) override { m_Rows = rows; }
    void SetWidth(float width) override { Width = width; }
    void UpdateObstacleValues(int row, float value) override { Updates.emplace_back(row, value); }

    float Width = 0.0f;
    std::vector<std::pair<int, float>> Updates;

private:
    float m_StartBuffer = 0.0f;
    float m_RowSpacing = 0.0f;
    int m_Rows = 16;
};

inline void RegisterFixtureTypes()
{
    Tallowgate::RegisterGameTypes();
    engine::ComponentRegistry::Instance().Register<FixtureBonusZone>("FixtureBonusZone");
}

// The shipped assets with the level fixtures laid over them, in a temporary folder.
class FixtureContent {
public:
    explicit FixtureContent(const std::filesystem::path& assets)
    {
        namespace fs = std::filesystem;
        const auto options = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
        fs::copy(assets, m_Folder.Root(), options);
        fs::copy(fs::path(TG_TEST_DATA) / "level", m_Folder.Root(), options);
        m_Folder.MakeFolder("saves");
    }
    [[nodiscard]] const std::filesystem::path& Root() const { return m_Folder.Root(); }
    [[nodiscard]] std::filesystem::path Saves() const { return m_Folder.Root() / "saves"; }

private:
    support::ContentFolder m_Folder;
};

}  // namespace level_test
