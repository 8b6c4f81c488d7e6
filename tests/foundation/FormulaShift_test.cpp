#include "foundation/workbook/FormulaShift.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct Case
{
    const char *formula;
    int rows, columns;
    const char *moved; // null: refused
};

} // namespace

// A formula moved as filling it would move it, or refused where a part of it
// cannot be told for sure.
TEST(FormulaShift, RelativePartsMoveAndTheRestStays)
{
    const Case cases[] = {
        {"M2*3", 1, 0, "M3*3"},
        {"M2*3", 2, 1, "N4*3"},
        {"$A$1+A$1+$A1+A1", 3, 2, "$A$1+C$1+$A4+C4"},
        {"SUM(M2:M4)/$B$1", 1, 0, "SUM(M3:M5)/$B$1"},
        {"SUM(M2:$M$4)", 1, 0, "SUM(M3:$M$4)"},
        {"Sheet2!B2+'ค่า จ้าง'!B$2+'it''s'!$B2", 1, 1, "Sheet2!C3+'ค่า จ้าง'!C$2+'it''s'!$B3"},
        {"ข้อมูล!A1", 1, 0, "ข้อมูล!A2"},
        {"SUM(Sheet1:Sheet3!A1)", 1, 0, "SUM(Sheet1:Sheet3!A2)"},
        // A range with its sheet on both sides is one range of that sheet.
        {"SUM(Data_2!B2:Data_2!B4)", 1, 0, "SUM(Data_2!B3:Data_2!B5)"},
        {"SUM(Data_2!$B2:Data_2!B$4)+Data_2!B2:C4", 1, 1, "SUM(Data_2!$B3:Data_2!C$4)+Data_2!C3:D5"},
        {"SUM('ค่า จ้าง'!B2:'ค่า จ้าง'!B4)", 1, 0, "SUM('ค่า จ้าง'!B3:'ค่า จ้าง'!B5)"},
        {"SUM(Data_2!A:Data_2!B)+SUM(Data_2!2:'x y'!$3)", 1, 1, "SUM(Data_2!B:Data_2!C)+SUM(Data_2!3:'x y'!$3)"},
        {"SUM(Jan:Dec!B2)+Rates:Data_2!A1", 1, 0, "SUM(Jan:Dec!B3)+Rates:Data_2!A2"},
        {"IF(A1>0,\"A1 \"\"B2\"\"\",\"\")", 1, 0, "IF(A2>0,\"A1 \"\"B2\"\"\",\"\")"},
        {"LOG10(A1)+ATAN2(B1,C1)+_xlfn.STDEV.S(D1:D9)", 1, 0, "LOG10(A2)+ATAN2(B2,C2)+_xlfn.STDEV.S(D2:D10)"},
        {"SUM(A:A)+SUM($B:C)+SUM(2:3)+SUM($4:5)", 1, 1, "SUM(B:B)+SUM($B:D)+SUM(3:4)+SUM($4:6)"},
        {"TAX*A1+RATE2+TRUE+1.5E+3+2", 1, 0, "TAX*A2+RATE2+TRUE+1.5E+3+2"},
        {"{1,2;3,4}+A1", 1, 0, "{1,2;3,4}+A2"},
        {"IFERROR(A1,#N/A)+#REF!", 1, 0, "IFERROR(A2,#N/A)+#REF!"},
        {"a1+xfd1", 1, 0, "A2+XFD2"},
        {"A1 B1:C2", 1, 0, "A2 B2:C3"},
        {"A1", 0, 0, "A1"},
        // Moved off the sheet.
        {"A1", 0, -1, nullptr},
        {"XFD1", 0, 1, nullptr},
        {"A1048576", 1, 0, nullptr},
        // Cannot be told for sure: a table's columns, another workbook, R1C1, a
        // name that looks like a cell past the edge, a spilled range.
        {"Table1[Amount]*2", 1, 0, nullptr},
        {"[1]Sheet1!A1", 1, 0, nullptr},
        {"R1C1*2", 1, 0, nullptr},
        {"RC[-1]*2", 1, 0, nullptr},
        {"ZZZ1+1", 1, 0, nullptr},
        {"A1B+1", 1, 0, nullptr},
        {"A1#", 1, 0, nullptr},
        {"$Rate", 1, 0, nullptr},
        // A cell or a row before a colon and a sheet's name: Excel quotes a sheet
        // named like them, so this is no range of sheets, nor a plain range.
        {"SUM(B2:Data_2!B4)", 1, 0, nullptr},
        {"SUM(2:Data_2!3)", 1, 0, nullptr},
        {"'no sheet after'+1", 1, 0, nullptr},
        {"\"unterminated", 1, 0, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.formula);
        const std::optional<std::string> moved = workbook::ShiftedFormula(c.formula, c.rows, c.columns);
        if (c.moved) {
            ASSERT_TRUE(moved.has_value());
            EXPECT_EQ(*moved, c.moved);
        } else {
            EXPECT_FALSE(moved.has_value()) << *moved;
        }
    }
}
