#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>
#include <vector>

namespace workbook {

// The globals of an Excel 5-2003 workbook stream: the sheets and where their records
// start, the number formats and cell formats, the shared strings and the date system.
// Every size the records claim is checked against the record that holds it and the
// stream, never trusted, and a record of a kind it knows against the size of its
// kind (GlobalsRecordFits): one whose size was damaged is never read in place of
// the records after it.
struct BiffScan
{
    struct SheetInfo
    {
        QString name;
        // Of its BOF record in the stream; beyond a stream cut short, which the
        // sheet's reader refuses naming the sheet.
        std::uint32_t offset = 0;
        std::uint8_t type = 0;    // 0 worksheet, 1 macro sheet, 2 chart, 6 module
    };

    int biffVersion = 0; // 5 or 8
    int codePage = 0;
    bool date1904 = false;
    std::map<int, QString> formats;
    std::vector<int> xfFormats; // number format id of each XF record
    std::vector<SheetInfo> sheets;
    std::vector<QString> sharedStrings;

    // Throws WorkbookError with a short Thai reason when the stream is damaged or
    // encrypted.
    static BiffScan scan(const QByteArray &stream);

    bool isDateXf(int xf) const;
    // The number format of a cell format; empty for General.
    QString formatOfXf(int xf) const;
};

} // namespace workbook
