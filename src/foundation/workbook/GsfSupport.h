#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

typedef struct _GsfOutput GsfOutput;

namespace workbook {

// Sets libgsf up once per process.  Its warnings about damaged compound files go
// nowhere: the reader reports the file as damaged in its own words.
void EnsureGsf();

// A compound file holding one stream, "Workbook", as Excel 97-2003 stores a workbook.
// A stream below 4096 bytes is padded with zeros: the small-block area it would go to
// otherwise is handled badly by some readers.  Throws WorkbookError.
QByteArray WrapInCompoundFile(const QByteArray &workbookStream);

// The same compound file for a stream handed over in pieces, each written
// into the file as it comes, so that a long stream is never put together in
// one array first.  `pieces` calls its writer once a piece, in order.
using PieceWriter = std::function<void(const char *data, qsizetype size)>;
using StreamPieces = std::function<void(const PieceWriter &write)>;
class CompoundFile
{
public:
    // Throws WorkbookError, or what `pieces` throws.
    explicit CompoundFile(const StreamPieces &pieces);
    ~CompoundFile();
    CompoundFile(const CompoundFile &) = delete;
    CompoundFile &operator=(const CompoundFile &) = delete;

    // The file's bytes, not copied: valid while this object lives.
    QByteArray bytes() const;

private:
    GsfOutput *m_memory;
};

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
