#include "dataexchange/ImportLayouts.h"

#include "foundation/ThaiText.h"

#include <QFile>
#include <QStringDecoder>

#include <stdexcept>

namespace {

constexpr qint64 MaxLayoutsFileBytes = 4 * 1024 * 1024;

} // namespace

QString OutsideText(const QByteArray &bytes)
{
    // UTF-32's marks first: little-endian UTF-32 opens with UTF-16's.  Bytes
    // after UTF-8's mark that are no UTF-8 are refused too, never read as the
    // Thai code page with the mark's bytes as three letters before the first ID.
    static const struct
    {
        QByteArrayView mark;
        QStringConverter::Encoding encoding;
        const char *name;
        qsizetype unit; // bytes per code unit
    } marked[] = {
        {QByteArrayView("\xFF\xFE\0\0", 4), QStringConverter::Utf32LE, "UTF-32", 4},
        {QByteArrayView("\0\0\xFE\xFF", 4), QStringConverter::Utf32BE, "UTF-32", 4},
        {QByteArrayView("\xFF\xFE", 2), QStringConverter::Utf16LE, "UTF-16", 2},
        {QByteArrayView("\xFE\xFF", 2), QStringConverter::Utf16BE, "UTF-16", 2},
        {QByteArrayView("\xEF\xBB\xBF", 3), QStringConverter::Utf8, "UTF-8", 1},
    };
    for (const auto &m : marked) {
        if (!bytes.startsWith(m.mark))
            continue;
        QStringDecoder decoder(m.encoding, QStringDecoder::Flag::Stateless);
        const QString text = decoder.decode(QByteArrayView(bytes).sliced(m.mark.size()));
        if (decoder.hasError() || bytes.size() % m.unit != 0)
            throw std::runtime_error(QStringLiteral("เข้ารหัสแบบ %1 แต่มีอักขระที่อ่านไม่ได้ ไม่สามารถนำเข้าได้")
                                         .arg(QLatin1String(m.name))
                                         .toStdString());
        return text;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return Windows874ToQString(bytes);
}

ImportLayouts ImportLayouts::Load(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return {};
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
    QString text;
    try {
        text = OutsideText(bytes);
    } catch (const std::runtime_error &e) {
        throw std::runtime_error("แฟ้ม Payroll.dat " + std::string(e.what()));
    }
    // CR alone ends a line as well; blank lines are skipped.
    text.replace(u'\r', u'\n');
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2).trimmed().toString().toLower();
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed().toString().toLower();
        auto &entries = layouts.m_sections[section];
        if (!entries.contains(key))
            entries.insert(key, line.mid(eq + 1).trimmed().toString());
    }
    if (layouts.readInteger(QStringLiteral("Columns"), QStringLiteral("Count")) > MaxImportLayouts)
        throw std::runtime_error("แฟ้ม Payroll.dat ระบุรูปแบบไว้เกิน 200 รูปแบบ ไม่สามารถใช้ได้");
    return layouts;
}

QString ImportLayouts::readString(const QString &section, const QString &key, const QString &fallback) const
{
    const auto s = m_sections.constFind(section.toLower());
    if (s == m_sections.constEnd())
        return fallback;
    return s->value(key.toLower(), fallback);
}

int ImportLayouts::readInteger(const QString &section, const QString &key, int fallback) const
{
    bool ok = false;
    const int value = readString(section, key).toInt(&ok);
    return ok ? value : fallback;
}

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

int ImportLayouts::pidColumn(int layout) const
{
    return readInteger(QStringLiteral("PID"), QString::number(layout));
}

QString ImportLayouts::columnType(int layout, int column) const
{
    const QString entry = readString(QStringLiteral("Col ") + QString::number(layout), QString::number(column));
    const qsizetype colon = entry.indexOf(u':');
    const QString type = colon < 0 ? entry : entry.left(colon);
    return type.isEmpty() ? QStringLiteral("C") : type;
}

QString ImportLayouts::columnCaption(int layout, int column) const
{
    const QString entry = readString(QStringLiteral("Col ") + QString::number(layout), QString::number(column));
    const qsizetype colon = entry.indexOf(u':');
    return colon < 0 ? QString() : entry.mid(colon + 1);
}

QStringList ImportLayouts::listTexts() const
{
    QStringList texts{QString::fromUtf8("ข้อมูลทั่วไป")};
    for (int i = 1; i <= count(); ++i)
        texts << title(i) + QStringLiteral(" (") + QString::number(columns(i)) + QString::fromUtf8(" ช่อง)");
    return texts;
}
