#pragma once

#include <QByteArray>
#include <QString>

namespace workbook {

// Sets libgsf up once per process.  Its warnings about damaged compound files go
// nowhere: the reader reports the file as damaged in its own words.
void EnsureGsf();

// A compound file holding one stream, "Workbook", as Excel 97-2003 stores a workbook.
// A stream below 4096 bytes is padded with zeros: the small-block area it would go to
// otherwise is handled badly by some readers.  Throws WorkbookError.
QByteArray WrapInCompoundFile(const QByteArray &workbookStream);

// While it lives, warnings of the default log domain are dropped too: libgsf logs a
// damaged file's directory there.
class QuietGsf
{
public:
    QuietGsf();
    ~QuietGsf();
    QuietGsf(const QuietGsf &) = delete;
    QuietGsf &operator=(const QuietGsf &) = delete;

private:
    unsigned m_handler;
};

} // namespace workbook
