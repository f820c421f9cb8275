/*
 * Checks how table text becomes typed records: cutting a line into cells, mapping the header,
 * parsing numbers, and loading whole tables. Two small record types, one with bounded columns,
 * declare their columns and serve as targets. A load takes the first line as header and then fills
 * members from the cells at the mapped positions. Short lines end up as warnings in the log and in
 * an optional diagnostics object, while bad values and oversized input end the load with an error.
 * Many messages are compared word for word, so changing their wording breaks tests.
 */
#include "game/data/CsvUtil.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <string>
#include <vector>

namespace {

using Tallowgate::CsvColumns;
using Tallowgate::CsvError;

// A small record with one member of each kind the tables use.
struct Row {
    std::int32_t Id = 0;
    std::string Name;
    float BaseDamage = 0;

    // The names are written without spaces because header names lose theirs before they are
    // matched; "base damage" therefore finds BaseDamage, with case ignored as well.
    static void DeclareColumns(CsvColumns<Row>& c)
    {
        c.Add("Id", &Row::Id).Add("Name", &Row::Name).Add("BaseDamage", &Row::BaseDamage);
    }
};

using Cells = std::vector<std::string>;

// ---------------------------------------------------------------------------------------
// Cells

struct SplitCase {
    const char* Line;
    Cells Expected;
};

TEST(CsvUtilEnumerateCsvLine, SplitsTheSampleLines)
{
    // A quote opens a quoted cell only as the first character of the cell. In the last case a
    // space comes before it, so the comma splits the text into ' "x' and 'y"'. Doubled quotes
    // inside a quoted cell are kept doubled, not reduced to one.
    const std::vector<SplitCase> cases = {
        {R"(Id, Name , #Note, Base Damage)", {"Id", " Name ", " #Note", " Base Damage"}},
        {R"(1,"Gun, big",3.5)", {"1", "Gun, big", "3.5"}},
        {R"(1,,3)", {"1", "", "3"}},
        {R"(1,2,)", {"1", "2"}},
        {R"("a""b",c)", {R"(a""b)", "c"}},
        {R"(1, "x,y")", {"1", R"( "x)", R"(y")"}},
    };
    for (const SplitCase& c : cases) {
        EXPECT_EQ(CsvUtil::EnumerateCsvLine(c.Line), c.Expected) << c.Line;
    }
}

TEST(CsvUtilEnumerateCsvLine, FollowsTheQuoteRulesAtTheirEdges)
{
    // Each plain cell is ended by its comma, and what follows the last comma counts only if it is
    // not empty. So "," is one empty cell, ",," is two, and ",a" is an empty cell and then "a".
    const std::vector<SplitCase> cases = {
        {"", {}},
        {",", {""}},
        {",,", {"", ""}},
        {",a", {"", "a"}},
        {" a ,b", {" a ", "b"}},                     // cells are not trimmed
        {R"("")", {R"("")"}},                        // nothing between the quotes: a plain cell
        {R"("""",x)", {R"("")", "x"}},               // a doubled quote alone inside quotes
        {R"("a""")", {R"(a"")"}},                    // the longest text wins
        {R"("a"")", {"a", R"(")"}},                  // an odd quote ends the text early
        {R"("ab"cd,e)", {"ab", "cd", "e"}},          // text after the closing quote is a new cell
        {R"("open,x)", {R"("open)", "x"}},           // no closing quote: a plain cell
        {R"(a"b,c)", {R"(a"b)", "c"}},               // a quote inside a cell opens nothing
        {R"("a,b",)", {"a,b"}},                      // one comma after the quote is consumed
        {R"("a,b",,c)", {"a,b", "", "c"}},
        {"\"caf\xC3\xA9, cr\xC3\xA8me\"", {"caf\xC3\xA9, cr\xC3\xA8me"}},
    };
    for (const SplitCase& c : cases) {
        EXPECT_EQ(CsvUtil::EnumerateCsvLine(c.Line), c.Expected) << c.Line;
    }
}

// ---------------------------------------------------------------------------------------
// Header

TEST(CsvUtilParseHeader, MapsNamesWithoutSpacesAndCountsCommentColumns)
{
    const CsvUtil::ColumnMap map = CsvUtil::ParseHeader("Id, Name , #Note, Base Damage");
    ASSERT_EQ(map.size(), 3u);
    EXPECT_EQ(map[0].Name, "Id");
    EXPECT_EQ(map[0].Position, 0);
    EXPECT_EQ(map[1].Name, "Name");
    EXPECT_EQ(map[1].Position, 1);
    EXPECT_EQ(map[2].Name, "BaseDamage");
    // A position is an index into the cells of a data line, so the skipped #Note column still
    // counts: BaseDamage is the third entry of the map but sits at position 3.
    EXPECT_EQ(map[2].Position, 3);
}

TEST(CsvUtilParseHeader, RepeatedNameKeepsItsPlaceAndTakesTheLaterPosition)
{
    const CsvUtil::ColumnMap map = CsvUtil::ParseHeader("A,B,A");
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map[0].Name, "A");
    // The first A was entered with position 0. The second one adds no entry but replaces that
    // position with 2, so the order of the map stays that of first appearance.
    EXPECT_EQ(map[0].Position, 2);
    EXPECT_EQ(map[1].Name, "B");
    EXPECT_EQ(map[1].Position, 1);
}

TEST(CsvUtilParseHeader, UnicodeSpacesAreRemovedAndTrimmedToo)
{
    // A no-break space inside the name, an ideographic space before a comment column.
    const CsvUtil::ColumnMap map = CsvUtil::ParseHeader("Base\xC2\xA0" "Damage,\xE3\x80\x80#Note,Id");
    // The ideographic space has to be trimmed before the test for '#', or the comment column would
    // be mapped as a third entry. It still takes up position 1, which leaves Id at 2.
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map[0].Name, "BaseDamage");
    EXPECT_EQ(map[1].Name, "Id");
    EXPECT_EQ(map[1].Position, 2);
}

TEST(CsvUtilRemoveSpaces, RemovesAsciiAndUnicodeWhiteSpace)
{
    // The literal is broken before "f" because f is a hexadecimal digit and would join the \x85
    // escape. The multi-byte spaces here are next line, em space, line separator and ideographic
    // space.
    EXPECT_EQ(CsvUtil::RemoveSpaces(" a b\tc\r\nd\v\fe\xC2\x85" "f\xE2\x80\x83g\xE2\x80\xA8h\xE3\x80\x80i "), "abcdefghi");
    // Other characters of the same UTF-8 blocks are kept whole.
    EXPECT_EQ(CsvUtil::RemoveSpaces("\xE2\x80\x94\xC2\xA9"), "\xE2\x80\x94\xC2\xA9");
    // Trimming works on the ends alone: the space between a and b stays, and text made of nothing
    // but white space becomes empty.
    EXPECT_EQ(CsvUtil::Trim("\xC2\xA0 a b \xE2\x80\x80"), "a b");
    EXPECT_EQ(CsvUtil::Trim(" \t "), "");
}

// ---------------------------------------------------------------------------------------
// Numbers

struct IntCase {
    const char* Text;
    std::int32_t Expected;
};

TEST(CsvUtilParseInt32, ReadsDecimalAndHexadecimalForms)
{
    // A leading zero does not mean octal, so "010" is ten. Hexadecimal is marked by 0x, # or &h in
    // either case, and leading zeros after the mark do not count towards the range.
    const std::vector<IntCase> cases = {
        {"12", 12},           {" 12 ", 12},         {"\t12\r", 12},       {"+7", 7},
        {"-7", -7},           {"010", 10},          {"0x1F", 31},         {"0X1f", 31},
        {"#1F", 31},          {"&h1f", 31},         {"&H1F", 31},         {" 0x0000001F ", 31},
        {"0", 0},             {"-0", 0},            {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},      {"0x7FFFFFFF", 2147483647},
    };
    for (const IntCase& c : cases) {
        EXPECT_EQ(CsvUtil::ParseInt32(c.Text), c.Expected) << c.Text;
    }
}

TEST(CsvUtilParseInt32, RejectsWhatIsNotAWholeNumber)
{
    // Hexadecimal text has the same upper limit as decimal: 0x80000000 is refused instead of
    // wrapping to a negative number, and a sign before the mark is refused too. Unlike header
    // names, numbers may be surrounded by ASCII white space but not by a no-break space, and
    // digits outside ASCII do not count as digits.
    for (const char* text : {"", " ", "abc", "1.5", "1e2", "1 2", "--1", "+-1", "-+1", "+", "-", "0x", "#",
                             "&h", "0xG1", "-0x1F", "2147483648", "-2147483649", "0x80000000", "99999999999",
                             "12\xC2\xA0", "1,000", "\xD9\xA3"}) {
        try {
            (void)CsvUtil::ParseInt32(text);
            // This records the failure and lets the loop go on, so one wrongly accepted text does
            // not hide the rest.
            ADD_FAILURE() << "converted '" << text << "'";
        } catch (const CsvError& error) {
            EXPECT_NE(error.Problem().Message.find("32-bit integer"), std::string::npos) << error.what();
            // The message quotes the cell untrimmed; for the text " " it must contain a space
            // between two quote marks.
            EXPECT_NE(error.Problem().Message.find("'" + std::string(text) + "'"), std::string::npos) << error.what();
        }
    }
}

struct FloatCase {
    const char* Text;
    float Expected;
};

TEST(CsvUtilParseFloat, ReadsTheInvariantDecimalForm)
{
    // The comparison is exact, so "0.1" has to give the very float that 0.1f stands for. A value
    // too small for a float, such as 1e-50, quietly becomes zero.
    const std::vector<FloatCase> cases = {
        {"1e2", 100.0f},  {"3.5", 3.5f},   {" 3.5 ", 3.5f},     {"-0.25", -0.25f}, {"+.5", 0.5f},
        {"1.", 1.0f},     {"1E-2", 0.01f}, {"007.5", 7.5f},     {"12", 12.0f},     {"2.5e+1", 25.0f},
        {"0.1", 0.1f},    {"1e-50", 0.0f}, {"3.4028235e38", std::numeric_limits<float>::max()},
    };
    for (const FloatCase& c : cases) {
        EXPECT_EQ(CsvUtil::ParseFloat(c.Text), c.Expected) << c.Text;
    }
}

TEST(CsvUtilParseFloat, RejectsInfinityNanHexadecimalAndSeparators)
{
    // Overflow is an error where underflow is not: 1e39 is beyond the largest float, about 3.4e38,
    // and must not turn into infinity. The hexadecimal forms that integers accept are refused
    // here.
    for (const char* text : {"", "inf", "-inf", "Infinity", "nan", "NaN", "0x1p3", "0x10", "1,5", "1,000.5",
                             "1e", "1e+", ".", "-", "e5", "1e39", "-1e39", "1.5f", "1.2.3", "1 000", "#1F"}) {
        try {
            (void)CsvUtil::ParseFloat(text);
            ADD_FAILURE() << "converted '" << text << "'";
        } catch (const CsvError& error) {
            EXPECT_NE(error.Problem().Message.find("32-bit float"), std::string::npos) << error.what();
        }
    }
}

// A numeric facet that writes and reads a decimal comma, as many European locales do.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(CsvUtilParseFloat, DoesNotDependOnTheStreamLocale)
{
    // The new locale owns the facet and deletes it when no locale uses it any more, so there is no
    // delete here. The former global locale is kept because the setting is shared by the whole
    // process and later tests need it back.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    EXPECT_EQ(CsvUtil::ParseFloat("3.5"), 3.5f);
    EXPECT_THROW((void)CsvUtil::ParseFloat("3,5"), CsvError);
    std::locale::global(previous);
}

TEST(CsvUtilParseFloat, DoesNotDependOnTheCLibraryLocale)
{
    // With a real comma locale installed, the C library's own setting must not matter either.
    const char* german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    if (german == nullptr) {
        GTEST_SKIP() << "no de_DE.UTF-8 locale on this machine";
    }
    EXPECT_EQ(CsvUtil::ParseFloat("3.5"), 3.5f);
    // "C" is the setting every C and C++ program starts with, so this returns to the startup
    // state.
    std::setlocale(LC_NUMERIC, "C");
}

// ---------------------------------------------------------------------------------------
// Records

TEST(CsvUtilLoadObjects, ReadsTheSampleTable)
{
    // The capture has to exist before the load starts, since the warnings are written while it
    // runs.
    engine::LogCapture log;
    const std::vector<Row> rows = CsvUtil::LoadObjects<Row>(
        "Id, Name , #Note, Base Damage\n"
        "1,\"Gun, big\",3.5\n"  // 3.5 stands in the comment column; BaseDamage is missing
        "2,Pistol,quick,12.5\n"
        "3, spaced name ,, 7 \n",
        true);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Id, 1);
    EXPECT_EQ(rows[0].Name, "Gun, big");
    EXPECT_EQ(rows[0].BaseDamage, 0.0f);
    EXPECT_EQ(log.Count("CsvUtil: error parsing line '1,\"Gun, big\",3.5': not enough fields"), 1);
    EXPECT_EQ(rows[1].Id, 2);
    EXPECT_EQ(rows[1].Name, "Pistol");
    EXPECT_EQ(rows[1].BaseDamage, 12.5f);
    EXPECT_EQ(rows[2].Name, " spaced name ");  // strings keep their spaces
    EXPECT_EQ(rows[2].BaseDamage, 7.0f);       // numbers do not
    // Counting the bare phrase over the whole log shows that the other two lines, with four cells
    // each, added no warning of their own.
    EXPECT_EQ(log.Count("not enough fields"), 1);
}

TEST(CsvUtilLoadObjects, MatchesColumnsIgnoringCaseAndSpaces)
{
    // The Unknown column has no member to go to, so its cell is passed over without an error.
    const std::vector<Row> rows = CsvUtil::LoadObjects<Row>("id,NAME,base damage,Unknown\n 0x1F ,x,1e2,whatever\n", true);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Id, 31);
    EXPECT_EQ(rows[0].Name, "x");
    EXPECT_EQ(rows[0].BaseDamage, 100.0f);
}

TEST(CsvUtilLoadObjects, RepeatedColumnTakesTheLaterCell)
{
    // The two names differ in case alone and lead to the same member, which ends up with the 2
    // from position 2 and not the 1 from position 0.
    const std::vector<Row> rows = CsvUtil::LoadObjects<Row>("Id,Name,id\n1,a,2\n", true);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Id, 2);
}

TEST(CsvUtilLoadObjects, EveryLineBreakAndAByteOrderMarkReadAlike)
{
    for (const char* text : {"Id,Name\n1,a\n2,b", "Id,Name\r\n1,a\r\n2,b\r\n", "Id,Name\r1,a\r2,b\r",
                             "\xEF\xBB\xBFId,Name\n1,a\r\n2,b"}) {
        const std::vector<Row> rows = CsvUtil::LoadObjects<Row>(text, true);
        ASSERT_EQ(rows.size(), 2u) << text;
        EXPECT_EQ(rows[0].Id, 1);
        EXPECT_EQ(rows[1].Name, "b");
    }
}

TEST(CsvUtilLoadObjects, EmptyLineIsDroppedWithOneWarningCountingTheMappedColumns)
{
    engine::LogCapture log;
    const std::vector<Row> rows = CsvUtil::LoadObjects<Row>("Id,#Note,Name,Extra\n1,n,a,e\n\n2,n,b,e\n", true);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].Id, 2);
    // Id, Name and the unknown Extra column are mapped; the comment column is not.
    EXPECT_EQ(log.Count("CsvUtil: error parsing line '': not enough fields"), 1);
    EXPECT_EQ(log.Count("line 3: 3 of the mapped columns missing"), 1);
}

TEST(CsvUtilLoadObjects, LenientModeSaysNothingAboutShortLines)
{
    engine::LogCapture log;
    // The false argument silences the warnings and nothing else: the line "1" still gives a record
    // with an empty Name, and the empty line is still dropped.
    const std::vector<Row> rows = CsvUtil::LoadObjects<Row>("Id,Name\n1\n\n", false);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(log.Count("not enough fields"), 0);
}

TEST(CsvUtilLoadObjects, LineWithOnlyUnknownColumnsIsDropped)
{
    engine::LogCapture log;
    // The data line has as many cells as the header, so nothing is reported as short, yet no cell
    // reaches a member. A line that sets no member gives no record.
    EXPECT_TRUE(CsvUtil::LoadObjects<Row>("Other,#Note\nx,y\n", true).empty());
    EXPECT_TRUE(log.Lines().empty());
}

TEST(CsvUtilLoadObjects, ShortLineIsLoggedAsTextNeverAsAFormat)
{
    engine::LogCapture log;
    // The line is one cell full of format placeholders. If it were used as the format string,
    // {:>99999} would ask for padding or an argument that is not there, so it has to be passed as
    // an argument and come out unchanged.
    const std::vector<Row> rows = CsvUtil::LoadObjects<Row>("Name,Id\n{}{:>99999}%s\n", true);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Name, "{}{:>99999}%s");
    EXPECT_EQ(log.Count("CsvUtil: error parsing line '{}{:>99999}%s': not enough fields"), 1);
}

TEST(CsvUtilLoadObjects, DiagnosticsGiveTheLineOfEachRecordAndWarning)
{
    CsvUtil::Diagnostics diagnostics;
    const std::vector<Row> rows = CsvUtil::LoadObjects<Row>("Id,Name\n1,a\n\n3\n", true, &diagnostics);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(diagnostics.RecordLines, (std::vector<int>{2, 4}));
    ASSERT_EQ(diagnostics.Warnings.size(), 2u);  // one per short line: the empty line 3, then line 4
    EXPECT_EQ(diagnostics.Warnings[0].Line, 3);
    EXPECT_EQ(diagnostics.Warnings[0].Column, "Id");  // the first column the line lacks
    EXPECT_EQ(diagnostics.Warnings[0].Message, "not enough fields: the line ends before this column (and 1 more)");
    EXPECT_EQ(diagnostics.Warnings[1].Line, 4);
    EXPECT_EQ(diagnostics.Warnings[1].Column, "Name");
    EXPECT_EQ(diagnostics.Warnings[1].ColumnPosition, 1);
}

TEST(CsvUtilLoadObjects, BadCellEndsTheLoadNamingLineColumnAndType)
{
    try {
        (void)CsvUtil::LoadObjects<Row>("Id,Name,#Note,Base Damage\n1,a,,2\n2,b,,abc\n3,c,,4\n", true);
        FAIL() << "the load must stop at the bad cell";
    } catch (const CsvError& error) {
        const Tallowgate::CsvProblem& problem = error.Problem();
        EXPECT_EQ(problem.Line, 3);
        EXPECT_EQ(problem.Column, "BaseDamage");
        EXPECT_EQ(problem.ColumnPosition, 3);
        EXPECT_EQ(problem.Message, "expected a 32-bit float, found 'abc'");
        // Positions are stored from zero but printed from one, so position 3 appears as (4). The
        // good line after the bad one is of no use to the caller, since the exception leaves no
        // partial result.
        EXPECT_STREQ(error.what(), "line 3, column BaseDamage (4): expected a 32-bit float, found 'abc'");
    }
}

TEST(CsvUtilLoadObjects, EmptyNumberCellEndsTheLoad)
{
    // A cell that is present but empty is parsed and fails as a number, whereas a cell missing at
    // the end of a short line just leaves the member at its default.
    EXPECT_THROW((void)CsvUtil::LoadObjects<Row>("Id,Name\n,a\n", true), CsvError);
    // An empty string cell is fine.
    EXPECT_EQ(CsvUtil::LoadObjects<Row>("Name,Id\n,4\n", true).at(0).Id, 4);
}

TEST(CsvUtilLoadObjects, TextWithoutAnyLineHasNoHeader)
{
    // The byte-order mark is dropped before lines are read, so both texts have no line at all and
    // thus no header. A single line break is different: it is one empty line.
    for (const char* text : {"", "\xEF\xBB\xBF"}) {
        try {
            (void)CsvUtil::LoadObjects<Row>(text, true);
            ADD_FAILURE() << "an empty table must not load";
        } catch (const CsvError& error) {
            EXPECT_NE(std::string(error.what()).find("header"), std::string::npos);
        }
    }
    // A lone empty header line is a table with no columns and no rows, not an error.
    EXPECT_TRUE(CsvUtil::LoadObjects<Row>("\n", true).empty());
}

// ---------------------------------------------------------------------------------------
// Caps: no input, however damaged, takes much memory, time or log

TEST(CsvUtilParseHeader, MapsAVeryWideHeaderInOnePass)
{
    // Comparing each name with all those before it would take some 45 billion comparisons at this
    // size, so a lookup of that kind would show up as a test that hardly ends.
    constexpr int k_Columns = 300'000;
    std::string header;
    for (int i = 0; i < k_Columns; ++i) {
        header.append("c").append(std::to_string(i)).append(",");
    }
    header += "c7";  // a repeat at the far end keeps its place and takes the last position
    const CsvUtil::ColumnMap map = CsvUtil::ParseHeader(header);
    // The names c0 to c299999 fill positions 0 to 299999, and the repeated c7 comes at 300000
    // without adding an entry.
    ASSERT_EQ(map.size(), static_cast<std::size_t>(k_Columns));
    EXPECT_EQ(map[7].Name, "c7");
    EXPECT_EQ(map[7].Position, k_Columns);
    EXPECT_EQ(map[k_Columns - 1].Name, "c" + std::to_string(k_Columns - 1));
    EXPECT_EQ(map[k_Columns - 1].Position, k_Columns - 1);
}

struct CapCase {
    const char* What;
    std::string Text;
    int Line;  // where the load stops; 0: the table as a whole
    std::string Message;
};

TEST(CsvUtilLoadObjects, RefusesATableOrALineOverItsCapNamingFileAndLine)
{
    const std::size_t line = CsvUtil::k_MaxLineBytes;
    const std::size_t table = CsvUtil::k_MaxTableBytes;
    const std::string fullName(line - 2, 'n');  // "1," and the name fill a line exactly
    const std::vector<CapCase> cases = {
        {"a 50 MB line", "Id,Name\n1," + std::string(50'000'000, 'x') + "\n", 0,
         "the table is 50000011 bytes long; a table holds at most " + std::to_string(table) + " bytes (8 MiB)"},
        {"a table a byte over", "Id\n" + std::string(table - 2, '\n'), 0,
         "the table is " + std::to_string(table + 1) + " bytes long; a table holds at most " + std::to_string(table) +
             " bytes (8 MiB)"},
        {"a data line a byte over", "Id,Name\n1,a\n2," + fullName + "n\n3,b\n", 3,
         "the line is " + std::to_string(line + 1) + " bytes long; a line holds at most " + std::to_string(line) +
             " bytes (64 KiB)"},
        {"a header a byte over", std::string(line + 1, ',') + "\n1\n", 1,
         "the line is " + std::to_string(line + 1) + " bytes long; a line holds at most " + std::to_string(line) +
             " bytes (64 KiB)"},
    };
    for (const CapCase& c : cases) {
        try {
            (void)CsvUtil::LoadObjects<Row>(c.Text, true, nullptr, "GameData/Guns.csv");
            ADD_FAILURE() << c.What << " was read";
        } catch (const CsvError& error) {
            EXPECT_EQ(error.Problem().File, "GameData/Guns.csv") << c.What;
            EXPECT_EQ(error.Problem().Line, c.Line) << c.What;
            EXPECT_EQ(error.Problem().Message, c.Message) << c.What;
        }
    }
    // At the caps themselves everything is read.
    const std::vector<Row> rows = CsvUtil::LoadObjects<Row>("Id,Name\n1,a\n2," + fullName + "\n", true);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].Name.size(), line - 2);
    // Three bytes of header and cap - 3 line breaks make exactly the cap. Empty lines give no
    // records, so an empty result without an exception means that the table was accepted.
    EXPECT_TRUE(CsvUtil::LoadObjects<Row>("Id\n" + std::string(table - 3, '\n'), false).empty());
}

TEST(CsvUtilLoadObjects, ShortLinesLogOneShortWarningEachUpToACapThenACount)
{
    // A wide header and many one-cell lines: each line lacks hundreds of columns.
    constexpr int k_Columns = 500;
    constexpr int k_Lines = 5'000;
    std::string text = "Id";
    for (int i = 1; i < k_Columns; ++i) {
        text += ",Extra" + std::to_string(i);
    }
    text += "\n";
    for (int i = 0; i < k_Lines; ++i) {
        text += std::to_string(i) + "\n";
    }
    engine::LogCapture log;
    CsvUtil::Diagnostics diagnostics;
    const std::vector<Row> rows = CsvUtil::LoadObjects<Row>(text, true, &diagnostics, "GameData/Guns.csv");
    EXPECT_EQ(rows.size(), static_cast<std::size_t>(k_Lines)) << "short lines still give their records";

    const int cap = CsvUtil::k_MaxWarningsPerTable;
    const std::vector<std::string> lines = log.Lines();
    // The warnings stop at the cap, and one closing line gives the number left out, hence cap + 1.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(cap + 1));
    // The header has 500 columns and the line fills only Id, which leaves 499 missing. They are
    // reported as a count, so the length of a warning does not grow with the width of the table.
    EXPECT_EQ(lines[0], "CsvUtil: error parsing line '0': not enough fields (GameData/Guns.csv, line 2: 499 of the "
                        "mapped columns missing)");
    EXPECT_EQ(lines.back(), "CsvUtil: ... and " + std::to_string(k_Lines - cap) + " more warnings in GameData/Guns.csv");
    std::size_t logged = 0;
    for (const std::string& line : lines) {
        logged += line.size();
    }
    EXPECT_LT(logged, 4096u) << "the log stays small whatever the table holds";

    // The diagnostics obey the same cap as the log and also close with a count, so a caller must
    // expect a last entry that belongs to no single line.
    ASSERT_EQ(diagnostics.Warnings.size(), static_cast<std::size_t>(cap + 1));
    EXPECT_EQ(diagnostics.Warnings[0].Column, "Extra1");
    // The first missing column is named in the entry's own field, so the text counts the other
    // 498.
    EXPECT_EQ(diagnostics.Warnings[0].Message, "not enough fields: the line ends before this column (and 498 more)");
    EXPECT_EQ(diagnostics.Warnings.back().Message,
              "... and " + std::to_string(k_Lines - cap) + " more warnings in this table");
}

TEST(CsvUtilLoadObjects, ALongShortLineIsQuotedAsAnExcerpt)
{
    engine::LogCapture log;
    // This is well under the 64 KiB a line may hold, so the line is loaded and only its quotation
    // in the warning is shortened.
    const std::string name(10'000, 'n');
    (void)CsvUtil::LoadObjects<Row>("Name,Id\n" + name + "\n", true);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0], "CsvUtil: error parsing line '" + name.substr(0, CsvUtil::k_MaxExcerptBytes) +
                                  "...': not enough fields (line 2: 1 of the mapped columns missing)");
}

TEST(CsvUtilExcerpt, CutsOnACharacterBoundary)
{
    const std::size_t n = CsvUtil::k_MaxExcerptBytes;
    struct Case {
        std::string Line;
        std::string Expected;
    };
    const std::string e = "\xC3\xA9";  // two bytes
    // The limit is in bytes and leaves out the three dots. With n - 1 letters and a two-byte
    // character the text is n + 1 bytes long, and a cut at n would split that character, so it is
    // dropped whole. With n - 2 letters the character ends exactly at n and stays.
    const std::vector<Case> cases = {
        {"", ""},
        {std::string(n, 'a'), std::string(n, 'a')},
        {std::string(n + 1, 'a'), std::string(n, 'a') + "..."},
        {std::string(n - 1, 'a') + e, std::string(n - 1, 'a') + "..."},  // the é would straddle the cut
        {std::string(n - 2, 'a') + e + "b", std::string(n - 2, 'a') + e + "..."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CsvUtil::Excerpt(c.Line), c.Expected) << c.Line.size();
    }
}

// ---------------------------------------------------------------------------------------
// Bounds

struct Bounded {
    std::int32_t Count = 0;
    float Share = 0;
    float Free = 0;
    std::string Note;

    static void DeclareColumns(CsvColumns<Bounded>& c)
    {
        // The pair in braces gives the lowest and highest value, and both are themselves allowed.
        c.Add("Count", &Bounded::Count, {0, 1000})
            .Add("Share", &Bounded::Share, {-1, 100})
            .Add("Free", &Bounded::Free)
            .Add("Note", &Bounded::Note);
    }
};

struct BoundCase {
    const char* Line;
    const char* Error;  // null: the line loads
};

TEST(CsvUtilLoadObjects, RefusesAValueOutsideItsColumnsBounds)
{
    // Bounds apply to the parsed value and not to its spelling: 0x3E8 is 1000 and 1e2 is 100, each
    // right at its upper bound. The message quotes the cell as written, with the spaces around
    // 3e38 left in.
    const std::vector<BoundCase> cases = {
        {"0,-1,0", nullptr},
        {"1000,100,3e38", nullptr},  // a column without bounds takes any float
        {"0x3E8,1e2,0", nullptr},
        {"1001,0,0", "line 2, column Count (1): expected a value from 0 to 1000, found '1001'"},
        {"-1,0,0", "line 2, column Count (1): expected a value from 0 to 1000, found '-1'"},
        {"#7FFFFFFF,0,0", "line 2, column Count (1): expected a value from 0 to 1000, found '#7FFFFFFF'"},
        {"0,100.001,0", "line 2, column Share (2): expected a value from -1 to 100, found '100.001'"},
        {"0, 3e38 ,0", "line 2, column Share (2): expected a value from -1 to 100, found ' 3e38 '"},
        {"0,-1.5,0", "line 2, column Share (2): expected a value from -1 to 100, found '-1.5'"},
    };
    for (const BoundCase& c : cases) {
        // Note is left out of this header; a declared member without a column does not stop the
        // load.
        const std::string text = std::string("Count,Share,Free\n") + c.Line + "\n";
        if (c.Error == nullptr) {
            EXPECT_EQ(CsvUtil::LoadObjects<Bounded>(text, true).size(), 1u) << c.Line;
            continue;
        }
        try {
            (void)CsvUtil::LoadObjects<Bounded>(text, true);
            ADD_FAILURE() << c.Line << " was read";
        } catch (const CsvError& error) {
            EXPECT_EQ(std::string(error.what()), std::string(c.Error) + " (out of the column's bounds)") << c.Line;
        }
    }
    // SetField takes the name and the text directly, without a header or a line, and has to apply
    // the declared bounds itself.
    Bounded row;
    EXPECT_THROW(CsvUtil::SetField("count", "5000", CsvColumns<Bounded>::Of(), row), CsvError)
        << "a single field is held to the same bounds";
    EXPECT_EQ(row.Count, 0) << "a refused value is not stored";
}

TEST(CsvUtilSetField, SetsOnlyADeclaredMember)
{
    Row row;
    const auto& columns = CsvColumns<Row>::Of();
    EXPECT_TRUE(CsvUtil::SetField("basedamage", " 1e2 ", columns, row));
    EXPECT_EQ(row.BaseDamage, 100.0f);
    // Spaces and case are forgiven in a name but an underscore is not. An unknown name is answered
    // with false, whereas a bad value for a known one throws.
    EXPECT_FALSE(CsvUtil::SetField("Base_Damage", "1", columns, row));
    EXPECT_FALSE(CsvUtil::SetField("", "1", columns, row));
}

}  // namespace
