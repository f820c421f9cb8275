// The plain record a crate on the merge grid carries: its level and the grid cell it lies in.
#pragma once

#include <cstdint>

namespace Tallowgate {

struct AttachmentItemData {
    std::int32_t Level = 1;  // 1 or more; there is no upper bound
    // The cell, 0 to 8, while the crate lies on the grid. A fitted crate keeps the cell it
    // last had (0 when it was made already fitted); the value means nothing while fitted.
    std::int32_t Position = 0;

    [[nodiscard]] bool operator==(const AttachmentItemData& other) const = default;
};

}  // namespace Tallowgate
