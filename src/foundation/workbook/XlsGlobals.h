#pragma once

#include "foundation/workbook/BiffScan.h"
#include "foundation/workbook/XlsStringTable.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace workbook::biff {

// The workbook globals of a stream being edited: every record kept as read,
// with the number formats, cell formats and shared strings the written cells
// need added, the sheets' positions written again and the workbook marked for
// a full recalculation when it is opened.
class XlsGlobals
{
public:
    // `stream` outlives this object; its globals end at `end`.
    XlsGlobals(const QByteArray &stream, qsizetype end, const BiffScan &scan);

    int formatId(const QString &format);
    // The cell format that is `xf` with number format `formatId`, added when
    // the workbook holds none such.
    int xfWithFormat(int xf, int formatId);
    // The cell format of a cell that has none of its own.
    int defaultXf() const;
    int xfCount() const { return static_cast<int>(m_xfs.size()); }
    StringTable &strings() { return m_strings; }

    // The globals as they are to be written.  `sheetPositions` gets, for each
    // sheet record, where in them its stream position lies and the position
    // it held in the source.
    QByteArray build(std::vector<std::pair<qsizetype, std::uint32_t>> &sheetPositions) const;

private:
    const QByteArray &m_stream;
    qsizetype m_end;
    std::map<int, QString> m_formats;
    std::vector<std::pair<int, QString>> m_newFormats;
    std::vector<QByteArray> m_xfs; // every XF record's data, the added ones last
    size_t m_sourceXfs = 0;
    std::map<std::pair<int, int>, int> m_xfCache;
    StringTable m_strings;
    bool m_hasStrings = false;
};

} // namespace workbook::biff
