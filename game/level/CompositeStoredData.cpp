/*
 * Flattens the stored data of several parts into one list and takes such a list apart again. On
 * the way out, Write has each part's keys extended with its position in the span. On the way back,
 * ApplyParts lets SplitParts strip and group the keys, then hands each group to the part at that
 * position. The position is the only link between the two directions.
 */
#include "game/level/CompositeStoredData.h"

#include "game/level/Spawnable.h"
#include "game/level/StoredDataError.h"
#include "game/level/StoredValue.h"

#include <algorithm>
#include <optional>

namespace Tallowgate {

namespace {
constexpr char k_Separator = '_';
}  // namespace

std::string CompositeStoredData::ComposeKey(std::string_view key, int index)
{
    std::string composite(key);
    composite += k_Separator;
    composite += StoredValue::WriteInt(index);
    return composite;
}

void CompositeStoredData::AppendPart(std::vector<SpawnableObjectData>& out,
                                     const std::vector<SpawnableObjectData>& part, int index)
{
    for (const SpawnableObjectData& data : part) {
        out.push_back({ComposeKey(data.Key, index), data.Value});
    }
}

std::vector<SpawnableObjectData> CompositeStoredData::Write(std::vector<SpawnableObjectData> own,
                                                            std::span<const Spawnable* const> parts)
{
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // A null part writes nothing but still uses up its index: with {a, null, b} the keys of b
        // end in "_2".
        if (parts[i] != nullptr) {
            AppendPart(own, parts[i]->GetStoredDatas(), static_cast<int>(i));
        }
    }
    return own;
}

std::vector<CompositeStoredData::Part> CompositeStoredData::SplitParts(const std::vector<SpawnableObjectData>& datas,
                                                                       std::string_view object)
{
    std::vector<Part> parts;
    for (const SpawnableObjectData& data : datas) {
        const std::size_t split = data.Key.find(k_Separator);
        // "Value_0" has one separator and goes on; "Value" and "A_B_1" are skipped without an
        // error.
        if (split == std::string::npos || data.Key.find(k_Separator, split + 1) != std::string::npos) {
            continue;  // the object's own key, or one with more than two pieces
        }
        const std::string_view indexText = std::string_view(data.Key).substr(split + 1);
        const std::optional<int> index = StoredValue::ReadInt(indexText);
        // Comparing with the trimmed text refuses blanks around the number, whatever ReadInt makes
        // of them.
        if (!index || indexText != StoredValue::Trim(indexText)) {
            throw StoredDataError(object, data.Key, data.Value, "a key ending in \"_\" and a part number");
        }
        auto group = std::find_if(parts.begin(), parts.end(), [&](const Part& p) { return p.Index == *index; });
        if (group == parts.end()) {
            // Inserting may reallocate the vector, so the iterator is taken from the insert's
            // result.
            group = parts.insert(parts.end(), Part{*index, {}});
        }
        group->Datas.push_back({data.Key.substr(0, split), data.Value});
    }
    return parts;
}

void CompositeStoredData::ApplyParts(const std::vector<SpawnableObjectData>& datas, std::span<Spawnable* const> parts,
                                     std::string_view object)
{
    for (const Part& part : SplitParts(datas, object)) {
        // With two parts, a group of index 2 fails the size test and is dropped, while the other
        // groups still apply.
        if (part.Index >= 0 && static_cast<std::size_t>(part.Index) < parts.size() && parts[part.Index] != nullptr) {
            parts[static_cast<std::size_t>(part.Index)]->SetStoredDatas(part.Datas);
        }
    }
}

}  // namespace Tallowgate
