// The hashed uniform grid behind the trigger contacts. A box is listed in every cell its
// bounds cover; a pair sharing several cells is reported only from the cell that holds the
// low corner of where the two overlap, which both of them cover. Cells, the cell table and
// the cells' member lists are pooled, so a warm grid allocates nothing.
#include "engine/physics/BroadphaseGrid.h"

#include <glm/gtc/type_precision.hpp>  // Required for: glm::i64vec3

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace engine {

namespace {

// Cell coordinates stay within this many cells of the origin (2000 km at 2 m cells), so that a
// key packs into 64 bits; boxes beyond share the border cells, which is slow but still right.
constexpr int k_CellLimit = (1 << 20) - 1;
constexpr int k_KeyBias = 1 << 20;
// A box over more cells than this is held apart and tested against every other box.
constexpr long k_MaxCellsPerBox = 64;
// Room for a few boxes in each new cell, so that cells handed from box to box rarely grow.
constexpr std::size_t k_CellReserve = 16;
constexpr std::size_t k_MinPooledCells = 256;
constexpr std::size_t k_InitialTable = 1024;
// A segment over more cells than this many per box (plus a few) is tested box by box instead.
constexpr long k_WalkCellsPerBox = 4;
constexpr long k_WalkCellsAlways = 64;
// A hit this close before a cell's far side still lets the walk look into the next cell, so
// that rounding at the border never skips a nearer box.
constexpr float k_WalkSlack = 1e-4f;

bool Inside(const glm::ivec3& c, const glm::ivec3& low, const glm::ivec3& high)
{
    return c.x >= low.x && c.x <= high.x && c.y >= low.y && c.y <= high.y && c.z >= low.z && c.z <= high.z;
}

const glm::ivec3 k_NoCellsLow{1};
const glm::ivec3 k_NoCellsHigh{0};

}  // namespace

BroadphaseGrid::BroadphaseGrid(float cellSize) : m_CellSize(cellSize)
{
    if (!(cellSize > 0.0f) || !std::isfinite(cellSize)) {
        spdlog::warn("BroadphaseGrid: cell size {} is not a positive number; using 1", cellSize);
        m_CellSize = 1.0f;
    }
    m_InverseCellSize = 1.0f / m_CellSize;
    m_Table.resize(k_InitialTable);
    m_TableMask = k_InitialTable - 1;
}

// ---------------------------------------------------------------------------------------------
// Boxes
// ---------------------------------------------------------------------------------------------

void BroadphaseGrid::Place(std::uint32_t index, const GridBounds& bounds, bool trigger)
{
    if (index >= m_Proxies.size()) {
        m_Proxies.resize(index + std::size_t{1});
        m_VisitStamp.resize(m_Proxies.size(), 0);
    }
    Proxy& proxy = m_Proxies[index];
    const glm::ivec3 low = CellOf(bounds.Min);
    const glm::ivec3 high = CellOf(bounds.Max);
    const glm::i64vec3 span = glm::i64vec3(high) - glm::i64vec3(low) + glm::i64vec3(1);
    const bool large = span.x * span.y * span.z > k_MaxCellsPerBox;

    const bool wasInCells = proxy.Present && !proxy.Large;
    if (!proxy.Present) {
        proxy.Present = true;
        proxy.ListSlot = static_cast<std::uint32_t>(m_Present.size());
        m_Present.push_back(index);
    }
    if (wasInCells && !large) {
        // Most moves stay within the same cells; a border crossing touches only the cells gained and lost.
        if (low != proxy.Low || high != proxy.High) {
            RemoveFromCells(index, proxy.Low, proxy.High, low, high);
            AddToCells(index, low, high, proxy.Low, proxy.High);
        }
    } else {
        if (wasInCells) {
            RemoveFromCells(index, proxy.Low, proxy.High, k_NoCellsLow, k_NoCellsHigh);
        }
        if (!large) {
            AddToCells(index, low, high, k_NoCellsLow, k_NoCellsHigh);
        }
    }
    SetLarge(index, proxy, large);
    proxy.Bounds = bounds;
    proxy.Low = low;
    proxy.High = high;
    proxy.Trigger = trigger;
}

void BroadphaseGrid::Erase(std::uint32_t index)
{
    if (!Contains(index)) {
        return;
    }
    Proxy& proxy = m_Proxies[index];
    if (proxy.Large) {
        SetLarge(index, proxy, false);
    } else {
        RemoveFromCells(index, proxy.Low, proxy.High, k_NoCellsLow, k_NoCellsHigh);
    }
    const std::uint32_t last = m_Present.back();
    m_Present[proxy.ListSlot] = last;
    m_Proxies[last].ListSlot = proxy.ListSlot;
    m_Present.pop_back();
    proxy.Present = false;
}

bool BroadphaseGrid::Contains(std::uint32_t index) const
{
    return index < m_Proxies.size() && m_Proxies[index].Present;
}

void BroadphaseGrid::SetLarge(std::uint32_t index, Proxy& proxy, bool large)
{
    if (proxy.Large == large) {
        return;
    }
    proxy.Large = large;
    if (large) {
        proxy.LargeSlot = static_cast<std::uint32_t>(m_Large.size());
        m_Large.push_back(index);
        return;
    }
    const std::uint32_t last = m_Large.back();
    m_Large[proxy.LargeSlot] = last;
    m_Proxies[last].LargeSlot = proxy.LargeSlot;
    m_Large.pop_back();
}

// ---------------------------------------------------------------------------------------------
// Cells
// ---------------------------------------------------------------------------------------------

int BroadphaseGrid::CellCoord(float value) const
{
    const float cell = std::floor(value * m_InverseCellSize);
    if (!(cell > static_cast<float>(-k_CellLimit))) {
        return -k_CellLimit;  // also what a value that is not a number gets
    }
    return cell < static_cast<float>(k_CellLimit) ? static_cast<int>(cell) : k_CellLimit;
}

glm::ivec3 BroadphaseGrid::CellOf(const glm::vec3& point) const
{
    return {CellCoord(point.x), CellCoord(point.y), CellCoord(point.z)};
}

std::uint64_t BroadphaseGrid::KeyOf(const glm::ivec3& coord)
{
    const auto biased = [](int c) { return static_cast<std::uint64_t>(c + k_KeyBias); };
    return (biased(coord.x) << 42) | (biased(coord.y) << 21) | biased(coord.z);
}

std::size_t BroadphaseGrid::HashOf(std::uint64_t key)
{
    key ^= key >> 31;
    key *= 0x7fb5d329728ea185ull;
    key ^= key >> 27;
    key *= 0x81dadef4bc2dd44dull;
    key ^= key >> 33;
    return static_cast<std::size_t>(key);
}

bool BroadphaseGrid::Overlap(const GridBounds& a, const GridBounds& b)
{
    return a.Min.x <= b.Max.x && a.Max.x >= b.Min.x && a.Min.y <= b.Max.y && a.Max.y >= b.Min.y &&
           a.Min.z <= b.Max.z && a.Max.z >= b.Min.z;
}

bool BroadphaseGrid::ReportedHere(const Proxy& a, const Proxy& b, const glm::ivec3& cell)
{
    // The low corner of the overlap lies in the later of the two first cells, per axis.
    return glm::max(a.Low, b.Low) == cell;
}

namespace {

// Calls visit(cell) for every cell of the box low..high that is not in the box exceptLow..exceptHigh.
template <typename Visit>
void ForEachCellOutside(const glm::ivec3& low, const glm::ivec3& high, const glm::ivec3& exceptLow,
                        const glm::ivec3& exceptHigh, Visit&& visit)
{
    glm::ivec3 c;
    for (c.x = low.x; c.x <= high.x; ++c.x) {
        for (c.y = low.y; c.y <= high.y; ++c.y) {
            for (c.z = low.z; c.z <= high.z; ++c.z) {
                if (!Inside(c, exceptLow, exceptHigh)) {
                    visit(c);
                }
            }
        }
    }
}

}  // namespace

void BroadphaseGrid::AddToCells(std::uint32_t index, const glm::ivec3& low, const glm::ivec3& high,
                                const glm::ivec3& exceptLow, const glm::ivec3& exceptHigh)
{
    ForEachCellOutside(low, high, exceptLow, exceptHigh, [&](const glm::ivec3& c) { AddToCell(c, index); });
}

void BroadphaseGrid::RemoveFromCells(std::uint32_t index, const glm::ivec3& low, const glm::ivec3& high,
                                     const glm::ivec3& exceptLow, const glm::ivec3& exceptHigh)
{
    ForEachCellOutside(low, high, exceptLow, exceptHigh, [&](const glm::ivec3& c) { RemoveFromCell(c, index); });
}

std::size_t BroadphaseGrid::FindSlot(std::uint64_t key) const
{
    std::size_t slot = HashOf(key) & m_TableMask;
    while (m_Table[slot].CellPlusOne != 0 && m_Table[slot].Key != key) {
        slot = (slot + 1) & m_TableMask;
    }
    return slot;
}

const BroadphaseGrid::Cell* BroadphaseGrid::FindCell(const glm::ivec3& coord) const
{
    const TableEntry& entry = m_Table[FindSlot(KeyOf(coord))];
    return entry.CellPlusOne == 0 ? nullptr : &m_Cells[entry.CellPlusOne - 1];
}

void BroadphaseGrid::AddToCell(const glm::ivec3& coord, std::uint32_t index)
{
    const std::uint64_t key = KeyOf(coord);
    std::size_t slot = FindSlot(key);
    if (m_Table[slot].CellPlusOne == 0) {
        if ((m_LiveCells.size() + 1) * 2 > m_Table.size()) {
            GrowTable();
            slot = FindSlot(key);
        }
        if (m_FreeCells.empty()) {
            AddPooledCells();
        }
        const std::uint32_t cellIndex = m_FreeCells.back();
        m_FreeCells.pop_back();
        Cell& cell = m_Cells[cellIndex];
        cell.Coord = coord;
        cell.Members.clear();
        cell.LiveSlot = static_cast<std::uint32_t>(m_LiveCells.size());
        m_LiveCells.push_back(cellIndex);
        m_Table[slot] = {key, cellIndex + 1};
    }
    m_Cells[m_Table[slot].CellPlusOne - 1].Members.push_back(index);
}

void BroadphaseGrid::AddPooledCells()
{
    // As many again as there are, so that a run whose crowd swells a little past its last
    // peak finds cells waiting instead of allocating a few each frame.
    const std::size_t first = m_Cells.size();
    const std::size_t count = std::max(k_MinPooledCells, first);
    m_Cells.resize(first + count);
    m_FreeCells.reserve(m_Cells.size());
    for (std::size_t i = m_Cells.size(); i-- > first;) {
        m_Cells[i].Members.reserve(k_CellReserve);
        m_FreeCells.push_back(static_cast<std::uint32_t>(i));
    }
}

void BroadphaseGrid::RemoveFromCell(const glm::ivec3& coord, std::uint32_t index)
{
    const std::size_t slot = FindSlot(KeyOf(coord));
    if (m_Table[slot].CellPlusOne == 0) {
        spdlog::error("BroadphaseGrid: box {} should be in cell ({}, {}, {}), which is empty", index, coord.x, coord.y,
                      coord.z);
        return;
    }
    std::vector<std::uint32_t>& members = m_Cells[m_Table[slot].CellPlusOne - 1].Members;
    const auto found = std::find(members.begin(), members.end(), index);
    if (found == members.end()) {
        spdlog::error("BroadphaseGrid: box {} should be in cell ({}, {}, {}), which lacks it", index, coord.x, coord.y,
                      coord.z);
        return;
    }
    *found = members.back();
    members.pop_back();
    if (members.empty()) {
        ReleaseCell(slot);
    }
}

void BroadphaseGrid::ReleaseCell(std::size_t slot)
{
    const std::uint32_t cellIndex = m_Table[slot].CellPlusOne - 1;
    const std::uint32_t lastLive = m_LiveCells.back();
    m_LiveCells[m_Cells[cellIndex].LiveSlot] = lastLive;
    m_Cells[lastLive].LiveSlot = m_Cells[cellIndex].LiveSlot;
    m_LiveCells.pop_back();
    m_FreeCells.push_back(cellIndex);

    // Linear probing without tombstones: entries after the hole move back into it when the
    // hole lies between their home place and where they sit.
    std::size_t hole = slot;
    for (std::size_t next = (hole + 1) & m_TableMask; m_Table[next].CellPlusOne != 0;
         next = (next + 1) & m_TableMask) {
        const std::size_t home = HashOf(m_Table[next].Key) & m_TableMask;
        if (((next - home) & m_TableMask) >= ((next - hole) & m_TableMask)) {
            m_Table[hole] = m_Table[next];
            hole = next;
        }
    }
    m_Table[hole] = {};
}

void BroadphaseGrid::GrowTable()
{
    m_Table.assign(m_Table.size() * 2, TableEntry{});
    m_TableMask = m_Table.size() - 1;
    for (const std::uint32_t cellIndex : m_LiveCells) {
        const std::uint64_t key = KeyOf(m_Cells[cellIndex].Coord);
        m_Table[FindSlot(key)] = {key, cellIndex + 1};
    }
}

// ---------------------------------------------------------------------------------------------
// Segments
// ---------------------------------------------------------------------------------------------

bool BroadphaseGrid::SegmentMeets(const glm::vec3& from, const glm::vec3& delta, const GridBounds& bounds)
{
    float enter = 0.0f;
    float leave = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        if (delta[axis] == 0.0f) {
            if (from[axis] < bounds.Min[axis] || from[axis] > bounds.Max[axis]) {
                return false;
            }
            continue;
        }
        const float inverse = 1.0f / delta[axis];
        float near = (bounds.Min[axis] - from[axis]) * inverse;
        float far = (bounds.Max[axis] - from[axis]) * inverse;
        if (near > far) {
            std::swap(near, far);
        }
        enter = std::max(enter, near);
        leave = std::min(leave, far);
        if (enter > leave) {
            return false;
        }
    }
    return true;
}

void BroadphaseGrid::BeginWalk() const
{
    if (++m_Walk == 0) {
        std::fill(m_VisitStamp.begin(), m_VisitStamp.end(), 0);
        m_Walk = 1;
    }
}

float BroadphaseGrid::VisitOnce(std::uint32_t index, const glm::vec3& from, const glm::vec3& delta, Visitor visit,
                                void* context, float nearest) const
{
    if (m_VisitStamp[index] == m_Walk) {
        return nearest;
    }
    m_VisitStamp[index] = m_Walk;
    if (!SegmentMeets(from, delta, m_Proxies[index].Bounds)) {
        return nearest;
    }
    return std::min(nearest, visit(context, index));
}

void BroadphaseGrid::WalkSegment(const glm::vec3& from, const glm::vec3& to, Visitor visit, void* context) const
{
    BeginWalk();
    const glm::vec3 delta = to - from;
    float nearest = 1.0f;
    for (const std::uint32_t index : m_Large) {
        nearest = VisitOnce(index, from, delta, visit, context, nearest);
    }
    if (WalkCells(from, to, visit, context, nearest)) {
        return;
    }
    for (const std::uint32_t index : m_Present) {
        nearest = VisitOnce(index, from, delta, visit, context, nearest);
    }
}

bool BroadphaseGrid::WalkCells(const glm::vec3& from, const glm::vec3& to, Visitor visit, void* context,
                               float& nearest) const
{
    const glm::ivec3 start = CellOf(from);
    const glm::ivec3 end = CellOf(to);
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(start[axis]) >= k_CellLimit || std::abs(end[axis]) >= k_CellLimit) {
            return false;  // off the grid's coordinates, where cells are no longer cubes
        }
    }
    glm::ivec3 left = glm::abs(end - start);
    const long cells = static_cast<long>(left.x) + left.y + left.z + 1;
    if (cells > k_WalkCellsPerBox * static_cast<long>(m_Present.size()) + k_WalkCellsAlways) {
        return false;  // a long segment through a sparse world: fewer boxes than cells
    }

    // Cell by cell along the segment: per axis, the fraction at which it crosses the next
    // border, and the fraction one cell takes.
    const glm::vec3 delta = to - from;
    const float inf = std::numeric_limits<float>::infinity();
    glm::ivec3 cell = start;
    glm::ivec3 step{0};
    glm::vec3 crossing{inf};
    glm::vec3 across{inf};
    for (int axis = 0; axis < 3; ++axis) {
        if (left[axis] == 0) {
            continue;
        }
        step[axis] = delta[axis] > 0.0f ? 1 : -1;
        const float border = static_cast<float>(cell[axis] + (step[axis] > 0 ? 1 : 0)) * m_CellSize;
        crossing[axis] = (border - from[axis]) / delta[axis];
        across[axis] = m_CellSize / std::abs(delta[axis]);
    }
    for (;;) {
        if (const Cell* here = FindCell(cell)) {
            for (const std::uint32_t index : here->Members) {
                nearest = VisitOnce(index, from, delta, visit, context, nearest);
            }
        }
        int axis = -1;
        float exit = inf;
        for (int a = 0; a < 3; ++a) {
            if (left[a] > 0 && crossing[a] < exit) {
                exit = crossing[a];
                axis = a;
            }
        }
        // The last cell, or a hit before this cell's far side: no box still unseen can be nearer.
        if (axis < 0 || nearest + k_WalkSlack < exit) {
            return true;
        }
        cell[axis] += step[axis];
        --left[axis];
        crossing[axis] += across[axis];
    }
}

}  // namespace engine
