#pragma once

#include <QByteArray>
#include <QString>

#include <functional>


namespace workbook {

// Sets libgsf up once per process.  Its warnings about damaged compound files go
// nowhere: the reader reports the file as damaged in its own words.
void EnsureGsf();

// A compound file holding one stream, "Workbook", as Excel 97-2003 stores a workbook.
// A stream below 4096 bytes is padded with zeros: the small-block area it would go to
// otherwise is handled badly by some readers.  Throws WorkbookError.
QByteArray WrapInCompoundFile(const QByteArray &workbookStream);

// The same compound file for a stream handed over in pieces, written
// straight into the open file `fd` from its current place: a long stream is
// never put together in one array, nor the file in another.  `pieces` calls
// its writer once a piece, in order.  Throws WorkbookError (the system's
// reason when the file refused the bytes), or what `pieces` throws.
using PieceWriter = std::function<void(const char *data, qsizetype size)>;
using StreamPieces = std::function<void(const PieceWriter &write)>;
void WriteCompoundFile(int fd, const StreamPieces &pieces);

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
