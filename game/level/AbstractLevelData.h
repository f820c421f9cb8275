// The base of every level asset: it holds nothing itself, so that tools can keep levels of
// different kinds in one list.
#pragma once

namespace Tallowgate {

class AbstractLevelData {
public:
    AbstractLevelData() = default;
    AbstractLevelData(const AbstractLevelData&) = default;
    AbstractLevelData& operator=(const AbstractLevelData&) = default;
    AbstractLevelData(AbstractLevelData&&) = default;
    AbstractLevelData& operator=(AbstractLevelData&&) = default;
    virtual ~AbstractLevelData() = 0;
};

inline AbstractLevelData::~AbstractLevelData() = default;

}  // namespace Tallowgate
