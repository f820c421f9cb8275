// What the level loader needs of the bonus zone after the finish line: its length along the
// track (read from its template before anything is built), its width and rows (set before it
// lays out its blocks), and the retuning of its last rows to the runner's firepower. The
// zone's component implements this; a marker without one is placed and never called.
#pragma once

namespace Tallowgate {

class ILevelBonusZone {
public:
    virtual ~ILevelBonusZone() = default;

    // Distance from the zone's origin to its first row.
    [[nodiscard]] virtual float StartBuffer() const = 0;
    // Distance between two rows.
    [[nodiscard]] virtual float RowSpacing() const = 0;
    [[nodiscard]] virtual int Rows() const = 0;
    virtual void SetRows(int rows) = 0;
    // The track's width, which the zone spreads its columns over.
    virtual void SetWidth(float width) = 0;
    // Sets the number of every block of `row` (counted from 1 at the near end).
    virtual void UpdateObstacleValues(int row, float value) = 0;
};

}  // namespace Tallowgate
