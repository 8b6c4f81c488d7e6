#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// "Payroll.dat" beside the program: the layouts of text files other systems
// write.  Sections "Columns" (Count and each layout's column count), "Title",
// "PID" (the citizen-ID column) and "Col " + i with "type:caption" per column.
// Sections and keys are compared without regard to letter case.

inline constexpr int MaxImportLayouts = 200;
inline constexpr int MaxImportColumns = 200;

class ImportLayouts
{
public:
    ImportLayouts() = default;
    // Reads the file; a missing file gives no layouts (present() false).  A file
    // that is valid UTF-8 is read as such, any other as Windows-874.  Throws
    // std::runtime_error with a Thai text for a file that is too large or
    // declares more than 200 layouts, before anything is allocated for them.
    static ImportLayouts Load(const QString &path);
    static ImportLayouts FromText(const QByteArray &bytes);

    bool present() const { return m_present; }
    int count() const;
    // Layout i's column count, bounded to 0..200.
    int columns(int layout) const;
    QString title(int layout) const;
    int pidColumn(int layout) const;
    // Column j of layout i: its type letter (text before the first ":", "C" when
    // missing) and its caption (the rest).
    QString columnType(int layout, int column) const;
    QString columnCaption(int layout, int column) const;

    // "ข้อมูลทั่วไป", then title + " (" + columns + " ช่อง)" for each layout.
    QStringList listTexts() const;

    QString readString(const QString &section, const QString &key, const QString &fallback = {}) const;
    int readInteger(const QString &section, const QString &key, int fallback = 0) const;

private:
    bool m_present = false;
    QHash<QString, QHash<QString, QString>> m_sections; // lower-case names
};

// Bytes of a file another system wrote: in the encoding its byte-order mark
// names (UTF-8, UTF-16 or UTF-32, the mark dropped); else UTF-8 when they are
// valid UTF-8, and Windows-874 otherwise.  Throws std::runtime_error with a
// Thai text naming the encoding for bytes its mark does not match.
QString OutsideText(const QByteArray &bytes);
