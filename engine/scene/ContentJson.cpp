/*
 * Turns the bytes of a content file into a Json value, or throws a ContentError naming the file.
 * ReadContentFile fetches the bytes and rewords a refused read; ParseContentJson has nlohmann's
 * SAX parser send its events to a DomBuilder. The builder's stack of open objects and arrays
 * serves twice: it tells where the next value goes, and it spells the JSON path when a fault is
 * reported. Values, keys and paths quoted from the JSON go through the excerpt functions, which
 * cut by bytes without splitting a UTF-8 sequence.
 */
#include "engine/scene/ContentJson.h"

#include "engine/core/RegularFile.h"
#include "engine/scene/ContentError.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

// ---- Excerpts -----------------------------------------------------------------------------

constexpr std::string_view k_Cut = "...";

// The largest cut position not inside a UTF-8 sequence.
std::size_t CharBoundary(std::string_view text, std::size_t at)
{
    // Bytes of the form 10xxxxxx continue a sequence, so the cut moves back to its lead byte. With
    // a two-byte character at 76 and 77, a cut at 77 becomes 76. `at` must be below text.size().
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0u) == 0x80u) {
        --at;
    }
    return at;
}

void WriteExcerpt(const Json& value, std::string& out)
{
    // Each open container adds a bracket, so this check also bounds the recursion on deeply nested
    // values. Elements are left out only once `out` is past the limit, which is how the final cut
    // in ExcerptJson knows to add the dots.
    if (out.size() > k_ExcerptLength) {
        return;
    }
    // The replace handler keeps invalid UTF-8 from throwing out of dump while an error message is
    // being built.
    const auto dumpShort = [](const Json& v) { return v.dump(-1, ' ', false, Json::error_handler_t::replace); };
    switch (value.type()) {
    case Json::value_t::object: {
        out += '{';
        for (auto it = value.begin(); it != value.end() && out.size() <= k_ExcerptLength; ++it) {
            out += it == value.begin() ? "" : ",";
            out += dumpShort(Json(Excerpt(it.key())));
            out += ':';
            WriteExcerpt(it.value(), out);
        }
        out += '}';
        break;
    }
    case Json::value_t::array: {
        out += '[';
        for (std::size_t i = 0; i < value.size() && out.size() <= k_ExcerptLength; ++i) {
            out += i == 0 ? "" : ",";
            WriteExcerpt(value[i], out);
        }
        out += ']';
        break;
    }
    case Json::value_t::string:
        out += dumpShort(Json(Excerpt(value.get_ref<const std::string&>())));
        break;
    default:
        out += dumpShort(value);
        break;
    }
}

// ---- Parsing ------------------------------------------------------------------------------

// Builds the value from the parser's events, so that the place of any fault is known: the
// path of open objects and arrays, checked against the nesting bound as each one opens.
class DomBuilder {
public:
    // Keeps a view and a reference, so the text and the file name must outlive the builder.
    DomBuilder(std::string_view text, const std::string& file) : m_Text(text), m_File(file) {}

    [[nodiscard]] Json Take() { return std::move(m_Root); }

    bool null() { return Put(nullptr); }
    bool boolean(bool value) { return Put(value); }
    bool number_integer(Json::number_integer_t value) { return Put(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return Put(value); }
    bool number_float(Json::number_float_t value, const Json::string_t&) { return Put(value); }
    bool string(Json::string_t& value) { return Put(std::move(value)); }
    bool binary(Json::binary_t& value) { return Put(Json::binary(std::move(value))); }
    bool start_object(std::size_t) { return Open(Json::value_t::object); }
    bool start_array(std::size_t) { return Open(Json::value_t::array); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(Json::string_t& name)
    {
        // Held until the member's value arrives; until the next key, Path() names this member.
        m_Open.back().key = std::move(name);
        return true;
    }

    bool parse_error(std::size_t position, const std::string& lastToken, const nlohmann::detail::exception& error)
    {
        std::string what;
        // 406 is the library's number overflow, as for 1e999: the syntax is right, so only the
        // number is quoted.
        if (error.id == 406) {
            what = "number " + Excerpt(lastToken) + " is out of range";
        } else {
            what = error.what();
            // The library's lead ("[json.exception.parse_error.101] parse error at line 1,
            // column 2: ") and its copy of the last token are replaced by our own.
            if (const auto column = what.find(", column "); column != std::string::npos) {
                if (const auto colon = what.find(": ", column); colon != std::string::npos) {
                    what.erase(0, colon + 2);
                }
            }
            if (const auto last = what.find("; last read: "); last != std::string::npos) {
                what.erase(last);
            }
            if (!lastToken.empty()) {
                what += "; last read: '" + Excerpt(lastToken) + "'";
            }
        }
        Fail("(" + LineAndColumn(position) + "): " + what);
    }

private:
    struct Frame {
        // Points into the tree under m_Root. It stays valid because a parent array gets no further
        // element while this one is open.
        Json* value;
        std::string key;  // of the member being read, in an object
    };

    template <typename V>
    Json* Place(V&& value)
    {
        if (m_Open.empty()) {
            m_Root = Json(std::forward<V>(value));
            return &m_Root;
        }
        Frame& top = m_Open.back();
        if (top.value->is_array()) {
            top.value->emplace_back(std::forward<V>(value));
            return &top.value->back();
        }
        // A repeated key finds the member already there and the assignment replaces it:
        // {"a":1,"a":2} ends with a as 2.
        Json& member = (*top.value)[top.key];
        member = Json(std::forward<V>(value));
        return &member;
    }

    template <typename V>
    bool Put(V&& value)
    {
        (void)Place(std::forward<V>(value));
        return true;
    }

    bool Open(Json::value_t type)
    {
        // Tested before the new one is counted: 256 may be open at once, and the next one fails
        // before it is placed.
        if (m_Open.size() >= k_MaxJsonNesting) {
            Fail(": objects and arrays nested deeper than " + std::to_string(k_MaxJsonNesting) + " levels");
        }
        // Placed empty and then filled through the pointer, so Close() has nothing left to attach.
        Json* opened = Place(Json(type));
        m_Open.push_back(Frame{opened, {}});
        return true;
    }

    bool Close()
    {
        m_Open.pop_back();
        return true;
    }

    // The JSON path of the value being read: in an open array, the element being read is the
    // next one, or the last one when it is itself open.
    [[nodiscard]] std::string Path() const
    {
        std::string path;
        for (std::size_t i = 0; i < m_Open.size(); ++i) {
            const Json& value = *m_Open[i].value;
            path += '/';
            if (value.is_array()) {
                // In {"a":[1,[2,?]]} a fault at the ? gives /a/1/1: the outer array holds two
                // elements with the last one open, the inner holds one and awaits the next.
                const bool inner = i + 1 < m_Open.size();
                path += std::to_string(value.size() - (inner ? 1 : 0));
            } else {
                path += m_Open[i].key;
            }
        }
        return path.empty() ? "/" : path;
    }

    [[nodiscard]] std::string LineAndColumn(std::size_t position) const
    {
        const std::string_view read = m_Text.substr(0, std::min(position, m_Text.size()));
        const std::size_t line = 1 + static_cast<std::size_t>(std::count(read.begin(), read.end(), '\n'));
        const std::size_t lineStart = read.rfind('\n');
        const std::size_t column = read.size() - (lineStart == std::string_view::npos ? 0 : lineStart + 1);
        return "line " + std::to_string(line) + ", column " + std::to_string(column);
    }

    [[noreturn]] void Fail(const std::string& what) const
    {
        throw ContentError(m_File + ": " + ExcerptPath(Path()) + (what.starts_with(":") ? "" : " ") + what);
    }

    std::string_view m_Text;
    const std::string& m_File;
    Json m_Root;
    std::vector<Frame> m_Open;
};

// ---- Reading ------------------------------------------------------------------------------

// A refused read in content's words: the file as the content names it, then what it is.
std::string RefusalOf(const RegularFileError& error)
{
    switch (error.Cause()) {
    case RegularFileError::Fault::Missing:
    case RegularFileError::Fault::Unreadable:
        return "cannot be read (" + error.Reason() + ")";
    case RegularFileError::Fault::Folder:
        return "is a folder, not a file";
    case RegularFileError::Fault::TooLarge:
        return "is " + std::to_string(error.Size()) + " bytes, more than the " + std::to_string(error.Cap()) +
               " a content file may have";
    case RegularFileError::Fault::GrewPastCap:
        return "grew while it was read, past the " + std::to_string(error.Cap()) + " bytes a content file may have";
    default:
        return "is " + std::string(error.Kind()) + ", not a regular file";
    }
}

[[noreturn]] void FailFile(const std::string& file, const std::string& what)
{
    throw ContentError(file + ": " + what);
}

}  // namespace

// ---- Public entries -----------------------------------------------------------------------

std::string Excerpt(std::string_view text)
{
    if (text.size() <= k_ExcerptLength) {
        return std::string(text);
    }
    // Room for the dots is taken from the limit: 200 bytes become at most 77 plus 3.
    return std::string(text.substr(0, CharBoundary(text, k_ExcerptLength - k_Cut.size()))) + std::string(k_Cut);
}

std::string ExcerptPath(std::string_view text)
{
    if (text.size() <= k_ExcerptLength) {
        return std::string(text);
    }
    // The end is kept, not the start. For a 100-byte path `from` is 23, and searching forward from
    // there for a slash can only shorten the tail, so it never exceeds 77 bytes.
    std::size_t from = text.size() - (k_ExcerptLength - k_Cut.size());
    if (const std::size_t slash = text.find('/', from); slash != std::string_view::npos) {
        from = slash;  // a segment longer than the excerpt is shown cut instead
    }
    // Here the front is cut, so a split sequence is dropped by moving forward.
    while (from < text.size() && (static_cast<unsigned char>(text[from]) & 0xC0u) == 0x80u) {
        ++from;
    }
    return std::string(k_Cut) + std::string(text.substr(from));
}

std::string ExcerptJson(const Json& value)
{
    std::string out;
    WriteExcerpt(value, out);
    return Excerpt(std::string_view(out));
}

Json ParseContentJson(std::string_view text, const std::string& file)
{
    // sax_parse is strict by default: text after the first complete value is a fault too.
    DomBuilder builder(text, file);
    // Every fault throws from the builder; a false return would only come from a handler.
    if (!Json::sax_parse(text, &builder)) {
        FailFile(file, "not valid JSON");
    }
    return builder.Take();
}

std::string ReadContentFile(const std::filesystem::path& path, const std::string& file)
{
    try {
        return ReadRegularFile(path, k_MaxContentFileBytes);
    } catch (const RegularFileError& error) {
        FailFile(file, RefusalOf(error));
    }
}

}  // namespace engine
