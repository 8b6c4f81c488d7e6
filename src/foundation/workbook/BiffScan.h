#pragma once

#include "foundation/workbook/Workbook.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>
#include <vector>

namespace workbook {

// One walk over the records of an Excel 5-2003 workbook stream.  It checks every size
// the stream claims against the bounds before the cells are read, and picks up what
// the cell reader leaves out: the cached results of formulas and the boolean and error
// cells.  Formulas themselves are never evaluated.
struct BiffScan
{
    struct Extra
    {
        int row = 0;
        int column = 0;
        Cell value;
    };

    struct SheetInfo
    {
        QString name;
        std::uint32_t offset = 0; // of its BOF record in the stream
        std::uint8_t type = 0;    // 0 worksheet, 1 macro sheet, 2 chart, 6 module
        int rows = 0;             // one past the last row, from DIMENSIONS
        int columns = 0;
        std::vector<Extra> extras;
    };

    int biffVersion = 0; // 5 or 8
    int codePage = 0;
    bool date1904 = false;
    std::uint32_t sharedStrings = 0;
    std::map<int, QString> formats;
    std::vector<int> xfFormats; // number format id of each XF record
    std::vector<SheetInfo> sheets;

    // Throws WorkbookError with a short Thai reason when the stream is damaged,
    // encrypted or beyond the bounds.
    static BiffScan scan(const QByteArray &stream);

    bool isDateXf(int xf) const;
};

} // namespace workbook
