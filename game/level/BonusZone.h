// The bonus zone after the finish line: rows of three numbered blocks across the track, the
// first m_StartBuffer beyond the zone's origin and m_RowSpacing apart, each row with the
// number and money of its row of the bonus table and coloured in bands of four rows. The
// loader gives it the track's width and its rows before its first frame, when it lays the
// blocks out, and retunes its last rows to the runner's firepower at the finish line. The
// first live block the runner touches ends the run, once, however many of the runner's and
// its guns' colliders touch blocks at the same moment.
#pragma once

#include "game/level/BonusObstacle.h"
#include "game/level/ILevelBonusZone.h"

#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Ref.h"

#include <glm/glm.hpp>  // Required for: positions and colours

#include <vector>

namespace Tallowgate {

class BonusZone final : public engine::Component, public ILevelBonusZone {
public:
    static constexpr int k_Columns = 3;
    // The columns spread over this share of the track's width.
    static constexpr float k_WidthShare = 0.95f;
    // Rows share their colour in bands of this many.
    static constexpr int k_RowsPerColour = 4;

    static void DeclareFields(engine::FieldList<BonusZone>& f)
    {
        f.Add("m_Rows", &BonusZone::m_Rows)
            .Add("m_StartBuffer", &BonusZone::m_StartBuffer)
            .Add("m_RowSpacing", &BonusZone::m_RowSpacing)
            .Add("m_ColumnSpacing", &BonusZone::m_ColumnSpacing)
            .Add("m_BonusObstacleTemplate", &BonusZone::m_BonusObstacleTemplate);
    }

    // ---- Properties (ILevelBonusZone) -------------------------------------------------
    [[nodiscard]] int Rows() const override { return m_Rows; }
    void SetRows(int rows) override { m_Rows = rows; }
    [[nodiscard]] float StartBuffer() const override { return m_StartBuffer; }
    void SetStartBuffer(float buffer) { m_StartBuffer = buffer; }
    [[nodiscard]] float RowSpacing() const override { return m_RowSpacing; }
    [[nodiscard]] float ColumnSpacing() const { return m_ColumnSpacing; }
    // The track's width: the three columns spread over 95 % of it.
    void SetWidth(float width) override { m_ColumnSpacing = width * k_WidthShare / static_cast<float>(k_Columns); }
    // Along the track: the start buffer and one spacing per row, as the loader reads it.
    [[nodiscard]] float Length() const { return m_StartBuffer + m_RowSpacing * static_cast<float>(m_Rows); }
    // The blocks, row by row from the near end, each row from -x to +x.
    [[nodiscard]] const std::vector<engine::Ref<BonusObstacle>>& Obstacles() const { return m_Obstacles; }
    // The run has ended on one of this zone's blocks.
    [[nodiscard]] bool EndedRun() const { return m_EndedRun; }

    // ---- Operations -------------------------------------------------------------------
    // Lays out the rows (replacing blocks laid out before). A row the bonus table has no
    // record of is logged and its blocks stand dead.
    void SetUpObstacles();
    // Sets the number of every block of `row` (from 1 at the near end); a row outside the
    // zone changes nothing.
    void UpdateObstacleValues(int row, float value) override;
    // A block of the zone at world `position`, set up with `value`, `money` and `color`; null
    // (logged) when the block template cannot be built.
    BonusObstacle* SpawnObstacle(const glm::vec3& position, float value, float money, const glm::vec4& color);
    // A live block was touched by the runner: the run ends, the first time only.
    void OnRunnerHitBlock();

    // ---- Colours (pure) ---------------------------------------------------------------
    // The colour of band `step` (rows 1-4 step 0 yellow, then green, cyan, blue, magenta, red,
    // and round again).
    [[nodiscard]] static glm::vec4 CalcColor(float step);
    // The hue ramp over 0..6 that each colour channel reads at its own offset.
    [[nodiscard]] static float CalcY(float x);

    void Start() override { SetUpObstacles(); }

private:
    int m_Rows = 16;
    float m_StartBuffer = 6.0f;
    float m_RowSpacing = 5.0f;
    float m_ColumnSpacing = 2.0f;
    engine::TemplateRef m_BonusObstacleTemplate;
    std::vector<engine::Ref<BonusObstacle>> m_Obstacles;
    bool m_EndedRun = false;
};

}  // namespace Tallowgate
