// Reading saved numbers into their valid range.
#include "game/data/SaveRule.h"

namespace Tallowgate {

void SaveReadContext::Warn(std::string warning) const
{
    if (Warnings != nullptr) {
        Warnings->push_back(std::move(warning));
    }
}

int SaveRule::Apply(int value, const SaveReadContext& context) const
{
    const std::string was = context.Where + " is " + std::to_string(value);
    // 0 is what an entry written before it knew its key holds; it reads back as written.
    if (EqualsItsKey && context.Key && value != 0 && value != *context.Key) {
        context.Warn(was + ", not the key of its entry; read as " + std::to_string(*context.Key));
        return *context.Key;
    }
    if (value < Min) {
        context.Warn(was + ", below " + std::to_string(Min) + "; read as " + std::to_string(Min));
        return Min;
    }
    if (value > Max) {
        context.Warn(was + ", above " + std::to_string(Max) + "; read as " + std::to_string(Max));
        return Max;
    }
    return value;
}

bool SaveRule::AllowsKey(int key, const SaveReadContext& entry) const
{
    if (key >= KeyMin && key <= KeyMax) {
        return true;
    }
    entry.Warn(entry.Where + ": the key is outside " + std::to_string(KeyMin) + " to " + std::to_string(KeyMax) +
               "; read as " + std::string(OutsideKeysMean));
    return false;
}

}  // namespace Tallowgate
