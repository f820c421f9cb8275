// Reading the JSON of templates, scene files and configuration assets. Content is made by
// hand and may be damaged, so reading it never crashes, blocks or runs away: only regular
// files of a bounded size are read, nesting is bounded while parsing, and every fault is a
// ContentError naming the file and the place (JSON path, line and column).
#pragma once

#include <nlohmann/json.hpp>  // Required for: the parsed value

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

using Json = nlohmann::json;

// A content file larger than this is refused before it is read.
inline constexpr std::size_t k_MaxContentFileBytes = 16u * 1024u * 1024u;
// Objects and arrays nested deeper than this are refused while parsing (hand-made content
// nests a dozen levels; the bound keeps every later walk of the value off the stack's edge).
inline constexpr std::size_t k_MaxJsonNesting = 256;
// The most characters of a value, key or path an error message shows.
inline constexpr std::size_t k_ExcerptLength = 80;

// Parses `text` as the content file `file` (the name is used in messages only).
[[nodiscard]] Json ParseContentJson(std::string_view text, const std::string& file);
// The bytes of the regular file at `path`, named `file` in messages. Directories, FIFOs and
// devices are refused without blocking, and so is a file over k_MaxContentFileBytes.
[[nodiscard]] std::string ReadContentFile(const std::filesystem::path& path, const std::string& file);

// `text` cut to at most k_ExcerptLength characters, ending in "..." when cut.
[[nodiscard]] std::string Excerpt(std::string_view text);
// A JSON path cut to the last whole segments that fit after "...": they say the most.
[[nodiscard]] std::string ExcerptPath(std::string_view text);
// A short excerpt of `value` as JSON, written out only as far as the excerpt shows.
[[nodiscard]] std::string ExcerptJson(const Json& value);

}  // namespace engine
