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
    // Reads the file; a missing file gives no layouts (present() false).  Its
    // lines are read by ReadOutsideLines (UTF-8 or Windows-874, or the encoding
    // its byte-order mark names).  Throws std::runtime_error with a Thai text
    // for a file that is too large, declares more than 200 layouts (before
    // anything is allocated for them), or holds a line with a byte its encoding
    // cannot read, naming the line and the byte.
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
