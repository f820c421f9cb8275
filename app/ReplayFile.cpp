/*
 * Turns a recorded play-through into text and back. Read drives a LineReader: it checks the first
 * line, then gives each further line to ReadLine, which fills one Reading and leaves whatever is
 * neither a header nor an end line to ReadEvent. A failed check throws, so no half-read replay
 * gets out. For writing, the caller puts the pieces together in the order Header, event lines,
 * EndLine, because reading refuses events before the header or after the end. Playing and writing
 * share one scaling formula, which lets positions come back exactly.
 */
#include "ReplayFile.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string_view>
#include <utility>

namespace app {

namespace {

constexpr int k_MaxScreenSide = 16384;
constexpr std::size_t k_HashDigits = 16;

// The names of the events in the file, read and written from this one list.
constexpr std::array<std::pair<std::string_view, ReplayEvent::Kind>, 4> k_Kinds{{
    {"down", ReplayEvent::Kind::Down},
    {"up", ReplayEvent::Kind::Up},
    {"move", ReplayEvent::Kind::Move},
    {"screen", ReplayEvent::Kind::Screen},
}};

// "?" is left for a value outside the list; ReadEvent would refuse a line with that name.
std::string_view KindName(ReplayEvent::Kind kind)
{
    for (const auto& [name, named] : k_Kinds) {
        if (named == kind) {
            return name;
        }
    }
    return "?";
}

// Reads one file line by line and says where a problem stands.
class LineReader {
public:
    // m_Line is still 0 here, so this message is built without Fail and names only the file.
    explicit LineReader(const std::filesystem::path& file) : m_File(file), m_In(file, std::ios::binary)
    {
        if (!m_In) {
            throw ReplayFileError(m_File.string() + ": cannot be read");
        }
    }

    // The next line that is neither empty nor a comment, split at spaces; false at the end.
    bool Next(std::vector<std::string>& words)
    {
        std::string line;
        while (std::getline(m_In, line)) {
            // Blank lines and comments are counted too, so that the number in a message is the one
            // an editor shows.
            ++m_Line;
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            words.clear();
            std::istringstream split(line);
            for (std::string word; split >> word;) {
                words.push_back(word);
            }
            // A word from >> is never empty, so front() has a character to look at. "#" starts a
            // comment only as the first thing on a line: "seed 11 # x" counts as four words and is
            // refused.
            if (!words.empty() && words.front().front() != '#') {
                return true;
            }
        }
        // getline also stops on a read error; without this check a file that broke off would pass
        // for one that had ended.
        if (m_In.bad()) {
            Fail("could not be read to the end");
        }
        ++m_Line;  // a problem found at the end stands after the last line
        return false;
    }

    // Callers count on this not returning: ReadEvent uses its search result right after a failed
    // search was sent here.
    [[noreturn]] void Fail(const std::string& what) const
    {
        throw ReplayFileError(m_File.string() + ":" + std::to_string(m_Line) + ": " + what);
    }

    // Both bounds are allowed values. The whole word must be used up, so "12x" is refused, as is
    // "+5", which from_chars does not take. A value too large for T sets `error`: 4294967296 fails
    // as a seed instead of wrapping to 0.
    template <class T>
    T Whole(const std::string& word, T min, T max, const char* what) const
    {
        T value{};
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (error != std::errc() || end != word.data() + word.size() || value < min || value > max) {
            Fail(std::string(what) + " \"" + word + "\" is not a whole number from " + std::to_string(min) + " to " +
                 std::to_string(max));
        }
        return value;
    }

    // from_chars also accepts "inf" and "nan", hence the isfinite test. The range is left open: a
    // position outside the reference screen, even a negative one, is read as it stands.
    double Coordinate(const std::string& word) const
    {
        double value = 0.0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) {
            Fail("position \"" + word + "\" is not a number");
        }
        return value;
    }

    // Only lower case passes, so equal hashes are equal strings. The result is never empty, which
    // lets ReadEvent take an empty hash as "not read yet".
    std::string Hash(const std::string& word, const char* what) const
    {
        if (word.size() != k_HashDigits || word.find_first_not_of("0123456789abcdef") != std::string::npos) {
            Fail(std::string(what) + " \"" + word + "\" is not a hash of " + std::to_string(k_HashDigits) +
                 " hexadecimal digits");
        }
        return word;
    }

    // `count` includes the first word. Call this before using words by their index.
    void Expect(const std::vector<std::string>& words, std::size_t count, const char* form) const
    {
        if (words.size() != count) {
            Fail("expected \"" + std::string(form) + "\", found \"" + Joined(words) + "\"");
        }
    }

    static std::string Joined(const std::vector<std::string>& words)
    {
        std::string text;
        for (const std::string& word : words) {
            text += (text.empty() ? "" : " ") + word;
        }
        return text;
    }

private:
    std::filesystem::path m_File;
    std::ifstream m_In;
    int m_Line = 0;
};

// What is read so far.
struct Reading {
    Replay Read;
    // A flag is needed because every 32-bit value, 0 and the default 1 included, is a valid seed;
    // the two hashes show by being empty that they are missing.
    bool Seed = false;   // the seed line was read
    bool Ended = false;  // the end line was read
};

// "FRAME down|up|move X Y" or "FRAME screen W H", in frame order after the whole header.
ReplayEvent ReadEvent(const LineReader& reader, const std::vector<std::string>& words, const Reading& reading)
{
    const Replay& replay = reading.Read;
    // Names the first header line still missing, or nullptr when all three are there. Among
    // themselves they may come in any order.
    const char* missing = !reading.Seed                ? "seed"
                          : replay.ContentHash.empty() ? "content"
                          : replay.SavesHash.empty()   ? "saves"
                                                       : nullptr;
    if (missing != nullptr) {
        reader.Fail(std::string("an event before the ") + missing + " line");
    }
    const std::string& first = words.front();
    // The kind in words[1] decides which form applies, so its presence is checked before Expect
    // can check the rest.
    if (words.size() < 2) {
        reader.Fail("expected \"FRAME down|up|move X Y\" or \"FRAME screen W H\", found \"" + first + "\"");
    }
    ReplayEvent event;
    event.Frame = reader.Whole<int>(first, 1, std::numeric_limits<int>::max(), "frame");
    // Equal frames are fine: several events of one frame keep their order in the file. Going back
    // is refused because ReplayPlayer walks the list once, forwards, and the end line's check
    // takes the last event for the latest.
    if (!replay.Events.empty() && event.Frame < replay.Events.back().Frame) {
        reader.Fail("frame " + first + " comes after frame " + std::to_string(replay.Events.back().Frame) +
                    "; the events stand in frame order");
    }
    const auto kind = std::find_if(k_Kinds.begin(), k_Kinds.end(), [&](const auto& k) { return k.first == words[1]; });
    if (kind == k_Kinds.end()) {
        reader.Fail("unknown event \"" + words[1] + "\" (expected down, up, move or screen)");
    }
    event.Type = kind->second;
    if (event.Type == ReplayEvent::Kind::Screen) {
        reader.Expect(words, 4, "FRAME screen W H");
        event.Size = {reader.Whole<int>(words[2], 1, k_MaxScreenSide, "width"),
                      reader.Whole<int>(words[3], 1, k_MaxScreenSide, "height")};
    } else {
        reader.Expect(words, 4, "FRAME down|up|move X Y");
        event.Position = {reader.Coordinate(words[2]), reader.Coordinate(words[3])};
    }
    return event;
}

// One line after the first.
void ReadLine(const LineReader& reader, const std::vector<std::string>& words, Reading& reading)
{
    Replay& replay = reading.Read;
    const std::string& first = words.front();
    if (reading.Ended) {
        reader.Fail("\"" + LineReader::Joined(words) + "\" follows the \"end\" line");
    }
    if ((first == "seed" || first == "content" || first == "saves") && !replay.Events.empty()) {
        reader.Fail("\"" + first + "\" belongs before the first event");
    }
    if (first == "seed") {
        reader.Expect(words, 2, "seed S");
        replay.Seed = reader.Whole<std::uint32_t>(words[1], 0, std::numeric_limits<std::uint32_t>::max(), "seed");
        reading.Seed = true;
    } else if (first == "content") {
        reader.Expect(words, 2, "content HASH");
        replay.ContentHash = reader.Hash(words[1], "content");
    } else if (first == "saves") {
        reader.Expect(words, 2, "saves HASH");
        replay.SavesHash = reader.Hash(words[1], "saves");
    } else if (first == "end") {
        reader.Expect(words, 3, "end FRAMES STATE");
        replay.Frames = reader.Whole<int>(words[1], 0, std::numeric_limits<int>::max(), "frame count");
        replay.EndState = reader.Hash(words[2], "state");
        // The last event may fall on the last frame itself: after an event at frame 58, "end 58"
        // passes and "end 57" is refused.
        if (!replay.Events.empty() && replay.Events.back().Frame > replay.Frames) {
            reader.Fail("the play-through ends at frame " + words[1] + ", before its event at frame " +
                        std::to_string(replay.Events.back().Frame));
        }
        reading.Ended = true;
    } else {
        // Any other first word is taken for a frame number, so a misspelt "sed 11" is reported as
        // an event before the seed line, or as a bad frame once the header is complete.
        replay.Events.push_back(ReadEvent(reader, words, reading));
    }
}

}  // namespace

Replay ReplayFile::Read(const std::filesystem::path& file)
{
    LineReader reader(file);
    std::vector<std::string> words;
    // An empty file gets the same message. Joined puts single spaces between the words, so extra
    // spacing in the first line does not matter.
    if (!reader.Next(words) || LineReader::Joined(words) != k_FirstLine) {
        reader.Fail("expected \"" + std::string(k_FirstLine) + "\": this is not a replay written by --record");
    }
    Reading reading;
    while (reader.Next(words)) {
        ReadLine(reader, words, reading);
    }
    if (!reading.Ended) {
        reader.Fail("the file ends without its \"end\" line: the recording was cut short");
    }
    return reading.Read;
}

// Ends with a line break, unlike the other line functions, so the first event can follow directly.
// Next skips the "#" line when the file is read.
std::string ReplayFile::Header(const Replay& replay)
{
    return std::string(k_FirstLine) + "\nseed " + std::to_string(replay.Seed) + "\ncontent " + replay.ContentHash +
           "\nsaves " + replay.SavesHash + "\n# frame, what the pointer did, where: x and y in a " +
           std::to_string(k_ReferenceSize.x) + " x " + std::to_string(k_ReferenceSize.y) + " screen, y down\n";
}

// Each axis is scaled on its own: pixel (270, 720) in a 540 x 960 window is written as "540 1440".
// Both sides of `screen` must be above 0, as Coordinate divides by them.
std::string ReplayFile::PointerLine(int frame, ReplayEvent::Kind kind, glm::vec2 pixels, glm::ivec2 screen)
{
    return std::to_string(frame) + " " + std::string(KindName(kind)) + " " + Coordinate(pixels.x, screen.x, k_ReferenceSize.x) +
           " " + Coordinate(pixels.y, screen.y, k_ReferenceSize.y);
}

std::string ReplayFile::ScreenLine(int frame, glm::ivec2 screen)
{
    return std::to_string(frame) + " screen " + std::to_string(screen.x) + " " + std::to_string(screen.y);
}

std::string ReplayFile::EndLine(int frames, const std::string& endState)
{
    return "end " + std::to_string(frames) + " " + endState;
}

glm::vec2 ReplayFile::ToPixels(glm::dvec2 reference, glm::ivec2 screen)
{
    return {ToPixels(reference.x, screen.x, k_ReferenceSize.x), ToPixels(reference.y, screen.y, k_ReferenceSize.y)};
}

// Calculated in double and rounded to float once. Coordinate tests its text with this same
// function, so a change here holds for writing and playing alike.
float ReplayFile::ToPixels(double reference, int screen, int referenceSize)
{
    return static_cast<float>(reference * screen / referenceSize);
}

std::string ReplayFile::Coordinate(float pixels, int screen, int reference)
{
    const double scaled = static_cast<double>(pixels) * reference / screen;
    // Even 17 digits with sign, point and exponent stay well below 64 characters.
    std::array<char, 64> text{};
    std::string_view written;
    // Tries more significant digits until the text gives the same float again. Pixel 100 in a
    // window 700 wide is 154.285714...; "154.286" and "154.2857" miss it, "154.28571" returns
    // exactly 100. Trailing zeros are dropped, so 540 stays "540". If nothing matches, the
    // 17-digit text is kept.
    for (int digits = 6; digits <= 17; ++digits) {
        // to_chars writes the same digits whatever the locale of the machine.
        const auto result = std::to_chars(text.data(), text.data() + text.size(), scaled, std::chars_format::general, digits);
        written = std::string_view(text.data(), static_cast<std::size_t>(result.ptr - text.data()));
        double back = 0.0;
        std::from_chars(written.data(), written.data() + written.size(), back);
        if (ToPixels(back, screen, reference) == pixels) {
            break;
        }
    }
    return std::string(written);
}

}  // namespace app
