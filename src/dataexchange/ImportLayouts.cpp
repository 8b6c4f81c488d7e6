/*
 * Parses the layouts file into a hash of sections, each a hash of keys to text, and answers
 * questions about it. Load guards the file and hands its bytes to FromText, which refuses
 * unreadable lines before storing anything. The accessors go through readString or readInteger, so
 * numbers are converted at each call and a missing entry ends in a fallback, not an error.
 */
#include "dataexchange/ImportLayouts.h"

#include "foundation/OutsideLines.h"

#include <QFile>

#include <stdexcept>

namespace {

constexpr qint64 MaxLayoutsFileBytes = 4 * 1024 * 1024;

} // namespace

ImportLayouts ImportLayouts::Load(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return {};
    // Checked before opening, so an oversized file is refused without being read into memory.
    if (file.size() > MaxLayoutsFileBytes)
        throw std::runtime_error("แฟ้ม Payroll.dat มีขนาดใหญ่เกินไป");
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("ไม่สามารถอ่านแฟ้ม Payroll.dat ได้");
    return FromText(file.readAll());
}

ImportLayouts ImportLayouts::FromText(const QByteArray &bytes)
{
    ImportLayouts layouts;
    layouts.m_present = true;
    QString section;
    OutsideLines file;
    try {
        file = ReadOutsideLines(bytes);
    } catch (const std::runtime_error &e) {
        throw std::runtime_error("แฟ้ม Payroll.dat " + std::string(e.what()));
    }
    // A layout read in part would pair columns the file never gave it.
    if (const int bad = FirstUnreadableLine(file); bad > 0)
        throw std::runtime_error(QStringLiteral("แฟ้ม Payroll.dat บรรทัดที่ %1 %2 ไม่สามารถใช้ได้")
                                     .arg(QString::number(bad), file.lines[bad - 1].problem)
                                     .toStdString());
    for (const OutsideLine &read : file.lines) {
        const QStringView line = QStringView(read.text).trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2).trimmed().toString().toLower();
            continue;
        }
        // Splits at the first equals sign, so 1=C:a=b keeps C:a=b as its value. A line without
        // one, or with nothing before it, is ignored.
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed().toString().toLower();
        auto &entries = layouts.m_sections[section];
        // The first entry of a key wins, also when its section heading appears again further down.
        if (!entries.contains(key))
            entries.insert(key, line.mid(eq + 1).trimmed().toString());
    }
    // A missing or non-numeric Count reads as 0 and passes; 200 passes and 201 is refused.
    if (layouts.readInteger(QStringLiteral("Columns"), QStringLiteral("Count")) > MaxImportLayouts)
        throw std::runtime_error("แฟ้ม Payroll.dat ระบุรูปแบบไว้เกิน 200 รูปแบบ ไม่สามารถใช้ได้");
    return layouts;
}

// Lower-cases both names because FromText stores them that way; without it a lookup of Columns
// would find nothing.
QString ImportLayouts::readString(const QString &section, const QString &key, const QString &fallback) const
{
    const auto s = m_sections.constFind(section.toLower());
    if (s == m_sections.constEnd())
        return fallback;
    return s->value(key.toLower(), fallback);
}

// The fallback covers a missing key as well as text toInt cannot convert, such as 12a or a number
// too large for int.
int ImportLayouts::readInteger(const QString &section, const QString &key, int fallback) const
{
    bool ok = false;
    const int value = readString(section, key).toInt(&ok);
    return ok ? value : fallback;
}

// The lower bound turns a negative Count into 0, so loops from 1 to count() do not run.
int ImportLayouts::count() const
{
    return std::clamp(readInteger(QStringLiteral("Columns"), QStringLiteral("Count")), 0, MaxImportLayouts);
}

int ImportLayouts::columns(int layout) const
{
    if (layout <= 0)
        return 0;
    return std::clamp(readInteger(QStringLiteral("Columns"), QString::number(layout)), 0, MaxImportColumns);
}

QString ImportLayouts::title(int layout) const
{
    return readString(QStringLiteral("Title"), QString::number(layout));
}

// Returned as the file gives it, not bounded like columns(); 0 when the entry is missing or no
// number.
int ImportLayouts::pidColumn(int layout) const
{
    return readInteger(QStringLiteral("PID"), QString::number(layout));
}

// N:Amount gives N, a bare N gives N, and :Amount gives C.
QString ImportLayouts::columnType(int layout, int column) const
{
    const QString entry = readString(QStringLiteral("Col ") + QString::number(layout), QString::number(column));
    const qsizetype colon = entry.indexOf(u':');
    const QString type = colon < 0 ? entry : entry.left(colon);
    return type.isEmpty() ? QStringLiteral("C") : type;
}

// Later colons belong to the caption: C:Name: first gives Name: first. Without a colon the caption
// is empty.
QString ImportLayouts::columnCaption(int layout, int column) const
{
    const QString entry = readString(QStringLiteral("Col ") + QString::number(layout), QString::number(column));
    const qsizetype colon = entry.indexOf(u':');
    return colon < 0 ? QString() : entry.mid(colon + 1);
}

// The general entry takes index 0, so layout i stands at index i of the list.
QStringList ImportLayouts::listTexts() const
{
    QStringList texts{QString::fromUtf8("ข้อมูลทั่วไป")};
    for (int i = 1; i <= count(); ++i)
        texts << title(i) + QStringLiteral(" (") + QString::number(columns(i)) + QString::fromUtf8(" ช่อง)");
    return texts;
}
