// Money text. The float step prints the shortest text that reads back as the same float,
// so 10,110 shows "10.11K" and never "10.109999K".
#include "game/core/Utils.h"

#include "engine/scene/Ref.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundPlayer.h"

#include <array>
#include <charconv>  // Required for: std::to_chars (shortest round-trip float text)
#include <locale>    // Required for: the current locale's decimal mark

namespace Tallowgate {

namespace {

// One row of the short-number table: from `Lower` upwards, q = n / `Divisor`, Number = q / 100.
struct UnitRow {
    std::int64_t Lower;
    std::int64_t Divisor;
    const char* Unit;
};

// Highest row first; below the lowest row the number is written in full.
constexpr std::array<UnitRow, 5> k_UnitRows{{
    {1'000'000'000'000'000, 10'000'000'000'000, "Q"},
    {1'000'000'000'000, 10'000'000'000, "T"},
    {1'000'000'000, 10'000'000, "B"},
    {1'000'000, 10'000, "M"},
    {10'000, 10, "K"},
}};

constexpr float k_Hundredths = 100.0f;
constexpr float k_RollSeconds = 0.4f;

}  // namespace

std::string Utils::ShortestText(float number)
{
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number,
                                      std::chars_format::fixed);
    std::string text(buffer.data(), result.ptr);
    const char mark = std::use_facet<std::numpunct<char>>(std::locale()).decimal_point();
    if (const auto dot = text.find('.'); dot != std::string::npos) {
        text[dot] = mark;
    }
    return text;
}

GameNumberData Utils::FormatGameNumber(std::int64_t number)
{
    for (const UnitRow& row : k_UnitRows) {
        if (number >= row.Lower) {
            // q stays below 2^24, so the float of q is exact and one float division gives
            // the float nearest to q / 100.
            const std::int64_t q = number / row.Divisor;
            return GameNumberData(static_cast<float>(q) / k_Hundredths, row.Unit);
        }
    }
    return GameNumberData(static_cast<float>(number), "");
}

std::string Utils::FormatGameNumberString(std::int64_t number)
{
    const GameNumberData data = FormatGameNumber(number);
    if (data.Unit.empty()) {
        // Written from the whole number itself: a float would misprint amounts beyond 2^24
        // (large debts), and these need no decimals.
        return std::to_string(number);
    }
    return ShortestText(data.Number) + data.Unit;
}

engine::Tween Utils::ScoreRolling(engine::ui::Text& textUI, std::int64_t oldScore, std::int64_t newScore)
{
    // Both ends travel as floats, which cannot hold every amount above 2^24; the last write
    // uses the whole number itself, so the label ends on the money the player really has.
    const float from = static_cast<float>(oldScore);
    const engine::Ref<engine::ui::Text> label(textUI);
    auto write = [label](float value) {
        if (engine::ui::Text* text = label.GetLive()) {
            SoundPlayer::Of(text->GetWorld()).Play(SoundEffect::MoneyTick);
            text->SetText(FormatGameNumberString(static_cast<std::int64_t>(value)));
        }
    };
    engine::TweenSystem& tweens = engine::TweenSystem::Of(textUI.GetWorld());
    return tweens
        .To<float>([from] { return from; }, write, static_cast<float>(newScore), k_RollSeconds,
                   engine::TweenTarget::Of(textUI))
        .OnComplete([label, newScore] {
            if (engine::ui::Text* text = label.GetLive()) {
                text->SetText(FormatGameNumberString(newScore));
            }
        });
}

}  // namespace Tallowgate
