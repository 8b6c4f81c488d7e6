// The per-type and per-person debt workbooks, written as Excel 97-2003 and
// read back with xlrd.

#include "deductions/DebtWorkbooks.h"

#include "foundation/workbook/WorkbookFile.h"

#include "../foundation/PythonTool.h"
#include "../support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Builds the debt workbooks from lines held in memory and checks their sheets cell by cell. Two
// tests save the book as .xls and let a Python script read it back, so they check what really
// reached the file and are skipped where xlrd is not installed. The others look at the workbook
// object directly and need no Python. debt() makes the input lines, and cell() turns text and
// numbers read back into strings that can be compared.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// The ID is 0 because these lines do not come from a table; amounts are whole baht.
DebtLine debt(const char *pid, const char *name, const char *account, const char *type, int price, int pay)
{
    return {0, u(pid), u(name), u(account), u(type), Currency::baht(price), Currency::baht(pay)};
}

// Each sheet of the file as xlrd reads it: {"name", "cells": {"r,c": value}, "merged", "widths"}.
QJsonArray readBack(const QString &path)
{
    // xlrd fills the merged ranges and column widths only when formatting_info is set. Widths are
    // stored in 1/256 of a character, hence the division; a column without a width of its own is
    // reported as 0.
    const PythonResult r = runPython(
        u("import sys, json, xlrd\nb = xlrd.open_workbook(sys.argv[1], formatting_info=True)\nout = []\n"
          "for s in b.sheets():\n"
          "    cells = {'%d,%d' % (r, c): s.cell_value(r, c) for r in range(s.nrows) for c in range(s.ncols)"
          " if s.cell_type(r, c) != 0}\n"
          "    widths = [s.colinfo_map[c].width // 256 if c in s.colinfo_map else 0 for c in range(8)]\n"
          "    out.append({'name': s.name, 'cells': cells, 'merged': [list(m) for m in s.merged_cells],"
          " 'widths': widths})\n"
          "print(json.dumps(out))\n"),
        {path});
    // This does not stop the test: output that is not JSON becomes an empty array, which the
    // callers' check of the sheet count then catches.
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return QJsonDocument::fromJson(r.out.toUtf8()).array();
}

// Numbers come back with two decimals and text unchanged, so an expected "2" also proves that the
// cell holds text: a number would read "2.00". A cell missing from the file gives an empty string.
QString cell(const QJsonObject &sheet, int row, int column)
{
    const QJsonValue v = sheet[u("cells")].toObject()[QStringLiteral("%1,%2").arg(row).arg(column)];
    return v.isDouble() ? QString::number(v.toDouble(), 'f', 2) : v.toString();
}

// Three lines of one type over the banks 006 and 014, and a second type whose only line is at 014,
// so a filter on 006 leaves that type empty.
const std::vector<DebtLine> TypeLines{
    debt("1", "ก", "0061111111", "ธนาคาร", 100, 100), debt("2", "ข", "0062222222", "ธนาคาร", 200, 50),
    debt("3", "ค", "0143333333", "ธนาคาร", 300, 0),   debt("4", "ง", "0149999999", "เงินกู้", 70, 70),
};

TEST(DebtWorkbookTest, TypeSheetsKeepTheBankCodesLines)
{
    if (!pythonHas({u("xlrd")}))
        GTEST_SKIP() << "xlrd is needed";
    DebtTypeExport choice{u("006"), true, u("สำนักงานทดสอบ"), u("มกราคม 2568")};
    const auto book = DebtTypeWorkbook(TypeLines, choice);
    ASSERT_TRUE(book);
    testsupport::TempFolder folder;
    // The extension asked for is replaced, since the book is written in the old Excel format.
    const QString path = DebtWorkbookPath(folder.path() + u("/debt.xlsx"));
    EXPECT_TRUE(path.endsWith(u("/debt.xls")));
    workbook::SaveXls(*book, path);
    const QJsonArray sheets = readBack(path);
    ASSERT_EQ(sheets.size(), 2);
    const QJsonObject bank = sheets[0].toObject();
    EXPECT_EQ(bank[u("name")].toString(), u("ธนาคาร"));
    EXPECT_EQ(cell(bank, 0, 0), u("สำนักงานทดสอบ"));
    EXPECT_EQ(cell(bank, 1, 0), u("ประจำเดือน มกราคม 2568"));
    EXPECT_EQ(cell(bank, 2, 0), u("ประเภท ธนาคาร"));
    // The three title rows are merged; headings follow in row 3 and the lines from row 4.
    EXPECT_EQ(bank[u("merged")].toArray().size(), 3);
    EXPECT_EQ(cell(bank, 3, 3), u("รหัสสาขา"));
    // The account keeps its leading zeros, so it has to be stored as text.
    EXPECT_EQ(cell(bank, 4, 2), u("0061111111"));
    EXPECT_EQ(cell(bank, 4, 3), u("006"));
    EXPECT_EQ(cell(bank, 5, 0), u("2"));
    // 200 notified less 50 deducted.
    EXPECT_EQ(cell(bank, 5, 6), u("150.00"));
    // The line at 014 is left out, so the total comes right after two lines: 100 + 200 = 300
    // notified and 100 + 50 = 150 deducted.
    EXPECT_EQ(cell(bank, 6, 1), u("รวม"));
    EXPECT_EQ(cell(bank, 6, 4), u("300.00"));
    EXPECT_EQ(cell(bank, 6, 5), u("150.00"));
    EXPECT_EQ(cell(bank, 7, 0), QString());
    // Seven columns are set; the eighth has no width of its own and reads 0.
    EXPECT_EQ(bank[u("widths")].toArray(), (QJsonArray{17, 30, 17, 10, 15, 15, 15, 0}));
    // A type without a line of the bank still has its headings and a zero total.
    const QJsonObject loan = sheets[1].toObject();
    EXPECT_EQ(cell(loan, 3, 0), u("เลขประจำตัวประชาชน"));
    EXPECT_EQ(cell(loan, 4, 1), u("รวม"));
    EXPECT_EQ(cell(loan, 4, 4), u("0.00"));
    EXPECT_EQ(cell(loan, 4, 6), u("0.00"));
}

TEST(DebtWorkbookTest, WithoutACodeTheBranchIsTheAccountLessItsLastSeven)
{
    // With an empty code no line is dropped: rows 4 and 5 are at 006, row 6 is at 014, taken from
    // 0143333333, and the total moves down to row 7.
    const auto book = DebtTypeWorkbook(TypeLines, {QString(), true, QString(), QString()});
    ASSERT_TRUE(book);
    const workbook::Sheet &sheet = book->sheet(0);
    EXPECT_EQ(sheet.cell(4, 3)->text, u("006"));
    EXPECT_EQ(sheet.cell(6, 3)->text, u("014"));
    EXPECT_EQ(sheet.cell(7, 1)->text, u("รวม"));
}

TEST(DebtWorkbookTest, SheetNamesDropTheCharactersASheetCannotHold)
{
    const QString longType = u("สินเชื่อ/สวัสดิการ:ครู [กลุ่ม] ข้าราชการบำนาญ*พิเศษ?");
    // An empty type, and two types that become equal once the slash is gone: "a/b" turns into "ab"
    // and takes that name first, so the real "ab" has to get another one.
    std::vector<DebtLine> lines{debt("1", "ก", "001", "", 1, 1), debt("2", "ข", "002", "a/b", 1, 1),
                                debt("3", "ค", "003", "ab", 1, 1)};
    lines.push_back({0, u("4"), u("ง"), u("004"), longType, Currency::baht(1), Currency()});
    const auto book = DebtTypeWorkbook(lines, {});
    ASSERT_TRUE(book);
    ASSERT_EQ(book->sheetCount(), 4);
    QStringList names;
    for (int i = 0; i < 4; ++i)
        names << book->sheet(i).name();
    EXPECT_EQ(names.size(), QSet<QString>(names.begin(), names.end()).size());
    EXPECT_EQ(names[1], u("ab"));
    EXPECT_NE(names[2], u("ab"));
    // Excel allows at most 31 characters in a sheet name, and the long type still exceeds that
    // without its forbidden characters.
    EXPECT_LE(names[3].size(), 31);
    for (const QString &n : names)
        for (const QChar c : u("[]:*?/\\"))
            EXPECT_FALSE(n.contains(c)) << n.toStdString();
    // Without lines there is no type to make a sheet for, so no workbook is returned; callers must
    // test the result before using it.
    EXPECT_FALSE(DebtTypeWorkbook({}, {}));
}

TEST(DebtWorkbookTest, PersonSheetSumsOnAPersonsLastRow)
{
    if (!pythonHas({u("xlrd")}))
        GTEST_SKIP() << "xlrd is needed";
    // The first person fills rows 3 to 5 and the second row 6.
    const std::vector<DebtLine> lines{
        debt("1", "นายก", "001", "ธนาคาร", 100, 100), debt("1", "นายก", "002", "สหกรณ์", 200, 50),
        debt("1", "นายก", "003", "เงินกู้", 300, 0),   debt("2", "นายข", "004", "ธนาคาร", 90, 0),
    };
    testsupport::TempFolder folder;
    const QString path = folder.path() + u("/person.xls");
    workbook::SaveXls(DebtPersonWorkbook(lines, u("สำนักงาน"), u("มกราคม 2568")), path);
    const QJsonArray sheets = readBack(path);
    ASSERT_EQ(sheets.size(), 1);
    const QJsonObject s = sheets[0].toObject();
    EXPECT_EQ(s[u("name")].toString(), u("Data"));
    EXPECT_EQ(cell(s, 1, 0), u("บัญชีสรุปรายการหักเงินรายคน   เดือนมกราคม 2568"));
    EXPECT_EQ(s[u("widths")].toArray(), (QJsonArray{17, 30, 25, 17, 15, 15, 15, 15}));
    EXPECT_EQ(cell(s, 3, 0), u("1"));
    EXPECT_EQ(cell(s, 3, 1), u("นายก"));
    // The ID stands on the person's first row only, and the sums stay blank until the last.
    EXPECT_EQ(cell(s, 4, 0), QString());
    EXPECT_EQ(cell(s, 3, 6), QString());
    // 100 + 50 + 0 = 150 deducted, and 600 - 150 = 450 outstanding.
    EXPECT_EQ(cell(s, 5, 6), u("150.00"));
    EXPECT_EQ(cell(s, 5, 7), u("450.00"));
    EXPECT_EQ(cell(s, 6, 0), u("2"));
    EXPECT_EQ(cell(s, 6, 6), QString());   // nothing deducted: no sums
    EXPECT_EQ(cell(s, 6, 7), QString());
}

} // namespace
