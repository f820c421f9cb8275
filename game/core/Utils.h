// The game's short-number format for money and prices (12.34K, 1.5M): truncated, never
// rounded, so a label never shows more money than the player has. And the rolling counter
// that moves a money label from the old amount to the new one.
#pragma once

#include "engine/tween/Tween.h"
#include "game/core/GameNumberData.h"

#include <cstdint>
#include <string>

namespace engine::ui {
class Text;
}

namespace Tallowgate {

class Utils {
public:
    Utils() = delete;

    // The number in its unit's scale, truncated to two decimals; "K" starts at 10,000.
    [[nodiscard]] static GameNumberData FormatGameNumber(std::int64_t number);
    // The shortest text of FormatGameNumber's number (current locale's decimal mark, no
    // grouping) followed by its unit: 12,345 gives "12.34K".
    [[nodiscard]] static std::string FormatGameNumberString(std::int64_t number);
    // The shortest fixed-point text that reads back as the same float (1.5f is "1.5", not
    // "1.500000"), with the current locale's decimal mark.
    [[nodiscard]] static std::string ShortestText(float number);
    // Rolls `textUI` from `oldScore` to `newScore` over 0.4 s of game time, writing whole
    // numbers in the short format, and ends on exactly FormatGameNumberString(newScore). The
    // roll belongs to the label: it stops, leaving the label alone, once the label is
    // destroyed. Returns the roll's tween.
    static engine::Tween ScoreRolling(engine::ui::Text& textUI, std::int64_t oldScore, std::int64_t newScore);
};

}  // namespace Tallowgate
