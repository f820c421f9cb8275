// The path a finger takes down each shipped level: the x it holds the runner at, by how far
// down the track it is. The shipped-levels test plays every level along its path; the level
// benchmark plays the heaviest one along the same path, so both steer the same way.
#pragma once

#include "game/level/LevelRun.h"

#include <cstddef>
#include <ostream>
#include <vector>

namespace support {

// The runner's forward speed on plain track: the paths are given along z.
inline constexpr float k_PathRunnerSpeed = 5.0f;

struct PathPoint {
    float Z = 0.0f;
    float X = 0.0f;
};

struct ShippedLevel {
    const char* Name;
    bool Special;  // in the special list (the harness plays it in the regular list's place)
    int Number;    // its 1-based place in its list
    std::vector<PathPoint> Path;
    // The path collects at least this share of the targets' money before the level's end (0:
    // some money).
    float MinShare;
    bool TakesEveryGate;  // the path goes through every single gate of the level
    // Guns the runner carries past the reload zone at the least.
    std::size_t MinGuns = 2;
};

// A level is shown by its name in test output.
inline void PrintTo(const ShippedLevel& level, std::ostream* os)
{
    *os << level.Name;
}

// The level-run script of a path: each point at the time the runner reaches its z.
inline std::vector<Tallowgate::LevelRun::SteerPoint> ScriptOf(const std::vector<PathPoint>& path)
{
    std::vector<Tallowgate::LevelRun::SteerPoint> script;
    script.reserve(path.size());
    for (const PathPoint& point : path) {
        script.push_back({point.Z / k_PathRunnerSpeed, point.X});
    }
    return script;
}

// Every shipped level and its path. The runner follows the finger with some lag, so each move
// starts a few units before the object it is for.
inline const std::vector<ShippedLevel>& ShippedLevels()
{
    // clang-format off
    static const std::vector<ShippedLevel> k_Levels{
        // name, special, number, path {z, x}..., money share, takes every gate[, guns past the zone]
        {"Level01", false, 1, {{0, 0}, {67, 0}, {68, -1.2f}, {76, -1.2f}, {78, 0}}, 0.9f, true},
        {"Level02", false, 2, {{0, 0}, {25, 0}, {27, 1.2f}, {42, 1.2f}, {45, -1.2f}, {70, -1.2f}, {73, 0}}, 0.9f, true},
        {"Level03", false, 3, {{0, 0}, {14, 0}, {16, -1.2f}, {25, -1.2f}, {27, 1.2f}, {33, 1.2f}, {35, 0}, {63, 0},
                               {65, -1.2f}, {71, -1.2f}, {73, 1.2f}, {84, 1.2f}, {86, 0}}, 0.9f, true},
        {"Level04", false, 4, {{0, 0}, {26, 0}, {30, -1.2f}, {38, -1.2f}, {42, 0}, {76, 0}, {78, 1.2f}, {86, 1.2f},
                               {90, 0}}, 0.0f, false},
        {"Level05", false, 5, {{0, 0}, {30, 0}, {32, -1.2f}, {40, -1.2f}, {44, 0}, {92, 0}, {94, -1.2f}, {104, -1.2f},
                               {106, 0}}, 0.0f, false},
        {"Level06", false, 6, {{0, 0}, {58, 0}, {60, 1.2f}, {68, 1.2f}, {72, 0}}, 0.0f, false},
        {"Level07", false, 7, {{0, 0}, {86, 0}, {88, -1.2f}, {98, -1.2f}, {102, 0}}, 0.0f, false},
        {"Level08", false, 8, {{0, 0}, {114, 0}, {116, 1.2f}, {126, 1.2f}, {130, 0}}, 0.0f, false},
        {"Level09", false, 9, {{0, 0}, {30, 0}, {32, -1.2f}, {40, -1.2f}, {56, -1.3f}, {66, -1.3f}, {70, 0},
                               {118, 0}, {120, 1.2f}, {128, 1.2f}, {132, 0}}, 0.0f, false},
        {"Level10", false, 10, {{0, 0}, {30, 0}, {32, -1.2f}, {40, -1.2f}, {44, 0}}, 0.0f, false},
        {"Challenge01", true, 1, {{0, 0}, {10, 0}, {12, -1.5f}, {46, -1.5f}, {48, 0}, {93, 0}, {95, 1.5f}}, 0.7f, true},
        {"Challenge02", true, 2, {{0, 0}, {104, 0}, {106, 1.2f}, {116, 1.2f}}, 0.0f, false},
        {"Challenge03", true, 3, {{0, 0}, {8, 0}, {10, -1.2f}, {16, -1.2f}, {20, 0}, {44, 0}, {46, 1.2f}, {54, 1.2f},
                                {58, 0}, {106, 0}, {108, -1.2f}, {116, -1.2f}, {120, 0}}, 0.0f, false},
    };
    // clang-format on
    return k_Levels;
}

}  // namespace support
