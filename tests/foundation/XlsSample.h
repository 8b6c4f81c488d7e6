#pragma once

// A workbook with every record the .xls writer makes, laid out through any
// writer that has addSheet, setActiveSheet, styleIndex, setColumnWidth,
// addMerge and put (a cell as CellSink takes it): texts in both character
// widths, shared and long enough to run over CONTINUE records; numbers kept
// as RK values and as doubles; dates, booleans, errors, formatted and plain
// blanks; widths, merged ranges over two records and one the format cannot
// hold; three sheets, the second active, the last empty.

#include "foundation/workbook/Workbook.h"

#include <QString>

namespace xlssample {

template <class Out>
void Write(Out &out)
{
    using namespace workbook;
    const auto u = [](const char *text) { return QString::fromUtf8(text); };
    const auto style = [&](auto change) {
        CellStyle s;
        change(s);
        return out.styleIndex(s);
    };

    out.addSheet(u("รายงาน/เงินเดือน"));
    const std::uint32_t head = style([&](CellStyle &s) {
        s.font.bold = true;
        s.font.name = u("AngsanaUPC");
        s.font.size = 16;
        s.font.colour = QColor(0xC0, 0x10, 0x10);
        s.horizontal = HAlign::Center;
        s.vertical = VAlign::Center;
        s.wrap = true;
    });
    const std::uint32_t money = style([](CellStyle &s) {
        s.numberFormat = QStringLiteral("###,###,###,##0.00");
        s.left = s.right = BorderStyle::Thin;
    });
    const std::uint32_t date = style([](CellStyle &s) { s.numberFormat = QStringLiteral("d/m/yyyy"); });
    const std::uint32_t twoPlaces = style([](CellStyle &s) { s.numberFormat = QStringLiteral("#,##0.00"); });
    const std::uint32_t boxed = style([](CellStyle &s) {
        s.top = BorderStyle::Double;
        s.bottom = BorderStyle::Medium;
        s.font.italic = true;
    });
    out.setColumnWidth(0, 20);
    out.setColumnWidth(3, 12.5);
    out.setColumnWidth(7, 300);
    out.put(0, 1, CellType::Text, 0, u("หัวรายงาน"), head);
    out.addMerge({0, 1, 0, 4});
    out.put(1, 0, CellType::Empty, 0, {}, 0); // holds nothing, but the sheet starts at column A
    out.put(1, 1, CellType::Text, 0, u("café crème"), 0);
    out.put(1, 2, CellType::Text, 0, QString(), boxed);
    out.put(1, 3, CellType::Empty, 0, {}, boxed);
    const double numbers[] = {1500, 12.34, -0.5, 1234.5678, 1e10, 536870912, -536870913, 0.1};
    for (int k = 0; k < 8; ++k)
        out.put(2, 1 + k, CellType::Number, numbers[k], {}, k % 2 ? money : twoPlaces);
    out.put(3, 1, CellType::Date, 45488, {}, date);
    out.put(3, 2, CellType::Boolean, 1, {}, 0);
    out.put(3, 3, CellType::Boolean, 0, {}, boxed);
    out.put(3, 4, CellType::Error, 0, u("#DIV/0!"), 0);
    out.put(3, 5, CellType::Error, 0, u("#N/A"), 0);
    for (int r = 4; r < 40; ++r) {
        out.put(r, 1, CellType::Text, 0, u("นาย สมชาย ใจดี ") + QString::number(r % 7), money);
        out.put(r, 2, CellType::Text, 0, QString::number(3100500000000LL + r), 0);
        out.put(r, 3, CellType::Number, r * 100.25, {}, money);
    }
    out.put(41, 11, CellType::Empty, 0, {}, 0); // the last column, with no record
    for (int m = 0; m < 1100; ++m)
        out.addMerge({50 + m, 0, 50 + m, 1});
    out.addMerge({-1, 0, 2, 2});
    out.addMerge({0, 250, 0, 300});

    out.addSheet(u("Sheet2"));
    out.setActiveSheet(1);
    int row = 3;
    for (int i = 0; i < 300; ++i)
        out.put(row++, 2, CellType::Text, 0, u("ชื่อพนักงานลำดับที่ ").repeated(8) + QString::number(i), 0);
    out.put(row++, 2, CellType::Text, 0, u("é and ü ").repeated(500), 0);
    out.put(row++, 2, CellType::Text, 0, u("ข").repeated(3000), 0);
    out.put(row++, 2, CellType::Text, 0, QString(10000, u'x'), 0);
    out.put(row++, 2, CellType::Text, 0, u("ก").repeated(9000), 0);
    out.put(row++, 2, CellType::Text, 0, u("หัวรายงาน"), 0);

    out.addSheet(u("ว่าง"));
}

} // namespace xlssample
