#include "foundation/workbook/Excel.h"
#include "foundation/workbook/FormulaReach.h"
#include "foundation/workbook/FormulaReads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using workbook::FormulaReach;

std::string side(int row, int column, bool rowFixed, bool columnFixed)
{
    return (columnFixed ? "$" : "") + ColumnLetters(column + 1).toStdString() + (rowFixed ? "$" : "")
        + std::to_string(row + 1);
}

// What a formula reads, in a line: ranges as "Sheet!A1:B2" ($ where fixed),
// names, "Table[]", "own-table", or "unknown" alone.
std::string readsOf(const char *text)
{
    const workbook::formula::FormulaReads reads = workbook::formula::ReadFormula(text);
    if (reads.unknown)
        return "unknown";
    std::string out;
    const auto add = [&out](const std::string &part) { out += (out.empty() ? "" : " ") + part; };
    for (const auto &r : reads.ranges) {
        std::string range = r.sheet.empty() ? std::string() : r.sheet + "!";
        range += side(r.rows.first, r.columns.first, r.rows.firstFixed, r.columns.firstFixed);
        if (r.rows.first != r.rows.last || r.columns.first != r.columns.last)
            range += ":" + side(r.rows.last, r.columns.last, r.rows.lastFixed, r.columns.lastFixed);
        add(range);
    }
    for (const auto &n : reads.names)
        add((n.sheet.empty() ? std::string() : n.sheet + "!") + n.name + (n.table ? "[]" : ""));
    if (reads.ownTable)
        add("own-table");
    return out;
}

} // namespace

// Every cell a formula reads is found in its text, or the formula is marked
// as reading what cannot be told, never read in part.
TEST(FormulaReach, AFormulaReadsWhatItsTextNames)
{
    const std::pair<const char *, const char *> cases[] = {
        {"B2*2", "B2"},
        {"SUM($B$2:B4)", "$B$2:B4"},
        {"SUM(B4:B2)", "B2:B4"},
        {"Data!B2:Data!B4+'ค่า จ้าง'!C3", "Data!B2:B4 ค่า จ้าง!C3"},
        {"SUM('it''s'!$B2:$B$9)", "it's!$B2:$B$9"},
        {"_xlfn.XLOOKUP(A2,Data!A:A,Data!$B:$B)", "A2 Data!A$1:A$1048576 Data!$B$1:$B$1048576"},
        {"SUM(2:3)", "$A2:$XFD3"},
        {"\"B2\"&C3&\"'x'!A1\"", "C3"},
        {"SUM(A1#)", "A1"},
        {"{1,2;3,4}+#REF!+1.5E+3", ""},
        {"Total*Rate+Data!Rate+TRUE", "Total Rate Data!Rate TRUE"},
        {"_xlfn.LET(_xlpm.x,B2,_xlpm.x*2)", "B2 _xlpm.x _xlpm.x"},
        {"SUM(Pay[Amount])+Pay[[#This Row],[Tax]]", "Pay[] Pay[]"},
        {"[@Amount]*2", "own-table"},
        {"Pay['[x']]", "Pay[]"},
        {"INDIRECT(\"A1\")", "unknown"},
        {"SUM(OFFSET(A1,1,1,3,1))", "unknown"},
        {"_xlfn.CELL(\"width\",A1)", "unknown"},
        {"SUM(Jan:Dec!B2)", "unknown"},
        {"'Jan:Dec'!B2", "unknown"},
        {"[1]Sheet1!A1+1", "unknown"},
        {"'[Book.xlsx]Sheet1'!A1", "unknown"},
        {"SUM(A1:INDEX(B:B,3))", "unknown"},
        {"SUM(Data!B2:Other!B4)", "unknown"},
        {"B2:Data!B4", "unknown"},
        {"R1C1*2", "unknown"},
        {"\"open", "unknown"},
    };
    for (const auto &[formula, expected] : cases)
        EXPECT_EQ(readsOf(formula), expected) << formula;
}

namespace {

struct Cell
{
    int sheet;
    const char *cell; // "B2", or "E1:E3" for an array's range
    const char *formula;
};

int rowOf(const std::string &ref)
{
    return std::stoi(ref.substr(ref.find_first_of("0123456789"))) - 1;
}

int columnOf(const std::string &ref)
{
    int column = 0;
    for (char c : ref.substr(0, ref.find_first_of("0123456789")))
        column = column * 26 + (c - 'A' + 1);
    return column - 1;
}

} // namespace

// A book of three sheets with B2 of "Data" written: the formulas that read it,
// straight, through a name, a table, another formula or an array's cells, on
// any sheet, lose their results; every other keeps its own.
TEST(FormulaReach, FormulasReadingAWrittenCellAndTheirReadersChange)
{
    enum { Data, Other, Far };
    FormulaReach reach({"Data", "Other", "Far", "Chart"});
    reach.addName("Total", -1, "Data!$B$1:$B$5");
    reach.addName("Rate", Other, "Other!$Z$1");
    reach.addName("Rate", Data, "Data!$B$2");
    reach.addName("Left", -1, "Data!A1");        // moves with the cell: any row or column
    reach.addName("Twice", -1, "Total*2");
    reach.addName("Loop", -1, "Loop+1");
    reach.addTable("Pay", Data, 0, 9, 1, 2);    // B1:C10
    reach.addTable("Sums", Far, 0, 4, 20, 21);  // U1:V5
    const Cell cells[] = {
        {Data, "C2", "B2*2"},                        // 0 changed
        {Data, "C3", "B3*2"},                        // 1
        {Data, "D2", "SUM(C2,5)"},                   // 2 changed: reads a changed formula
        {Data, "E2", "_xlfn.XLOOKUP(3,A1:A9,A1:A9)"},// 3
        {Other, "A1", "SUM(Total)"},                 // 4 changed: through a name
        {Other, "A2", "Rate*2"},                     // 5: the sheet's own Rate
        {Other, "A3", "Data!Rate*2"},                // 6 changed: Data's Rate
        {Data, "F2", "Rate"},                        // 7 changed
        {Other, "A4", "Left"},                       // 8 changed: a moving name reads any row
        {Other, "A5", "Twice"},                      // 9 changed: a name in a name
        {Other, "A6", "Loop"},                       // 10 changed: a name that cannot end
        {Other, "A7", "SUM(Pay[Amount])"},           // 11 changed: the table holds B2
        {Other, "A8", "SUM(Sums[V])"},               // 12
        {Data, "C5", "[@Amount]"},                   // 13 changed: in Pay
        {Other, "A9", "[@Amount]"},                  // 14: in no table, an error that reads nothing
        {Other, "B1", "INDIRECT(\"Z9\")"},           // 15 changed
        {Other, "B2", "Nothing*2"},                  // 16: a name the book does not hold
        {Other, "B3", "SUM(Data:Far!B2)"},           // 17 changed
        {Other, "B4", "Missing!A1"},                 // 18 changed: a sheet the book does not hold
        {Other, "E1:E3", "Data!B1:B3*2"},            // 19 changed: an array
        {Far, "A1", "Other!E3"},                     // 20 changed: reads the array's cell
        {Far, "A2", "Other!E4"},                     // 21
        {Far, "B1", "Other!A5+Far!B2"},              // 22 changed
        {Far, "C1", "SUM(C2:C9)"},                   // 23
        {Far, "Z1", "SUM(A1:A2)"},                   // 24 changed
    };
    std::vector<FormulaReach::Id> ids;
    for (const Cell &c : cells) {
        const std::string ref = c.cell;
        const size_t colon = ref.find(':');
        const std::string last = colon == std::string::npos ? ref : ref.substr(colon + 1);
        ids.push_back(reach.addFormula(c.sheet, rowOf(ref), columnOf(ref), rowOf(last), columnOf(last), c.formula));
    }
    // A shared formula filled down from Other!G1 reading Data!B1: only its
    // cell moved onto B2 changes.
    const FormulaReach::Id shared = reach.addFormula(Other, 0, 6, 0, 6, "Data!B1");
    const FormulaReach::Id sharedOnB2 = reach.addShared(Other, 1, 6, shared);
    const FormulaReach::Id sharedOnB3 = reach.addShared(Other, 2, 6, shared);
    // A chain down Far's column K whose last cell reads B2, each cell the
    // one below: written backwards, all of it changes; and one that never does.
    std::vector<FormulaReach::Id> chain, still;
    for (int row = 0; row < 2000; ++row) {
        const std::string below = row == 1999 ? "Data!B2" : "K" + std::to_string(row + 2);
        chain.push_back(reach.addFormula(Far, row, 10, row, 10, below));
        still.push_back(reach.addFormula(Far, row, 11, row, 11, row == 1999 ? "Data!B3" : "L" + std::to_string(row + 2)));
    }
    reach.written(Data, 1, 1);

    const std::vector<bool> changed = reach.changed();
    const std::set<size_t> expected{0, 2, 4, 6, 7, 8, 9, 10, 11, 13, 15, 17, 18, 19, 20, 22, 24};
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(changed[ids[i]], expected.count(i) == 1) << cells[i].cell << " " << cells[i].formula;
    EXPECT_FALSE(changed[shared]);
    EXPECT_TRUE(changed[sharedOnB2]);
    EXPECT_FALSE(changed[sharedOnB3]);
    EXPECT_TRUE(std::all_of(chain.begin(), chain.end(), [&](FormulaReach::Id id) { return changed[id]; }));
    EXPECT_TRUE(std::none_of(still.begin(), still.end(), [&](FormulaReach::Id id) { return changed[id]; }));
}

// A sheet whose cells cannot all be placed may have any cell changed: every
// formula reading it changes, and nothing reading another sheet does.
TEST(FormulaReach, ASheetThatCannotBePlacedChangesItsReaders)
{
    FormulaReach reach({"Data", "Lost", "Other"});
    reach.everyCellChanged(1);
    const FormulaReach::Id reader = reach.addFormula(2, 0, 0, 0, 0, "Lost!XFD1048576");
    const FormulaReach::Id other = reach.addFormula(2, 1, 0, 1, 0, "Data!A1");
    const std::vector<bool> changed = reach.changed();
    EXPECT_TRUE(changed[reader]);
    EXPECT_FALSE(changed[other]);
}
