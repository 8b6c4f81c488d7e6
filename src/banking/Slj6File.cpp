#include "banking/Slj6File.h"

#include "foundation/reading/CodeRules.h"
#include "foundation/workbook/WorkbookFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <array>

namespace {

const QString UnitsHeader = QStringLiteral("#NT_1");
const QString ProvincesHeader = QStringLiteral("#NT_2");
constexpr qint64 LargestList = 1024 * 1024;
const QByteArray ByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

bool isHeader(const QString &line)
{
    return line.startsWith(QStringLiteral("#N"));
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The file's lines as a text reader gives them: CR LF or LF ends a line, the
// end of the last line needs none, and a byte-order mark in front of the first
// line (an editor saving UTF-8 may put one there) is no part of it.
QStringList linesOf(QByteArrayView bytes)
{
    if (bytes.startsWith(ByteOrderMark))
        bytes = bytes.sliced(ByteOrderMark.size());
    QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString &line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return lines;
}

QStringList readLines(const QString &path)
{
    return linesOf(readBytes(path));
}

// An entry as the lists show it: the code of its digits, "#" and a name, on
// a line of its own.  An empty line is listed as nothing and breaks nothing.
bool wellFormedEntry(const QString &line, int codeDigits)
{
    if (line.isEmpty())
        return true;
    if (line.size() <= codeDigits + 1 || line.at(codeDigits) != QLatin1Char('#'))
        return false;
    for (int i = 0; i < codeDigits; ++i)
        if (line.at(i) < QLatin1Char('0') || line.at(i) > QLatin1Char('9'))
            return false;
    if (line.mid(codeDigits + 1).trimmed().isEmpty())
        return false;
    return std::none_of(line.begin(), line.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

struct Section
{
    QString header;
    bool hasHeader = false;
    QStringList lines;
};

} // namespace

QString Slj6FileName()
{
    return QStringLiteral("slj6.dat");
}

Slj6Lists ReadSlj6Lists(const QString &path)
{
    enum { None, Units, Provinces } state = None;
    Slj6Lists lists;
    for (const QString &line : readLines(path)) {
        if (line == UnitsHeader)
            state = Units;
        else if (line == ProvincesHeader)
            state = Provinces;
        // A section after the provinces is not a list of provinces.
        else if (state == Provinces && isHeader(line))
            state = None;
        else if (state == Units)
            lists.units << line;
        else if (state == Provinces)
            lists.provinces << line;
    }
    return lists;
}

Slj6Choice ChooseSlj6Entry(const QStringList &entries, const QString &remembered, const QString &code)
{
    for (int i = 0; i < entries.size(); ++i)
        if (entries.at(i).startsWith(code))
            return {entries.at(i), i};
    return {remembered, -1};
}

Slj6KindTexts Slj6Texts(Slj6Kind kind)
{
    if (kind == Slj6Kind::PayingUnit)
        return {QStringLiteral("เพิ่มหน่วยงานผู้เบิก"), QStringLiteral("ใส่รหัสหน่วยผู้เบิก (10 หลัก)"),
                QStringLiteral("ใส่ชื่อหน่วยผู้เบิก"), 10};
    return {QStringLiteral("เพิ่มจังหวัด"), QStringLiteral("ใส่รหัสจังหวัด (4 หลัก)"), QStringLiteral("ใส่ชื่อจังหวัด"), 4};
}

CodeRule Slj6CodeRule(Slj6Kind kind, bool blankAllowed)
{
    return kind == Slj6Kind::PayingUnit ? PayingUnitCodeRule(blankAllowed) : ProvinceCodeRule(blankAllowed);
}

TypedValue ReadSlj6Entry(const QString &typed, const CodeRule &rule)
{
    const qsizetype hash = typed.indexOf(QLatin1Char('#'));
    TypedValue read = ReadCodeText(hash < 0 ? typed : typed.left(hash), rule);
    if (read.taken() && hash >= 0)
        read.text += typed.mid(hash);
    return read;
}

QString Slj6CodeRefusal(Slj6Kind kind, const QString &code)
{
    const Slj6KindTexts texts = Slj6Texts(kind);
    if (code.size() == texts.codeLength)
        return QString();
    return QStringLiteral("รหัส") + texts.title + QStringLiteral("ไม่เท่ากับ ") + QString::number(texts.codeLength)
        + QStringLiteral(" หลัก \"") + code + QStringLiteral("\" ไม่สามารถเพิ่มได้");
}

QString AddSlj6Entry(const QString &path, Slj6Kind kind, const QString &code, const QString &name)
{
    const QByteArray before = readBytes(path);
    std::array<Section, 4> sections;
    int current = -1;
    for (const QString &line : linesOf(before)) {
        if (isHeader(line)) {
            if (++current == 4)
                break;
            sections[static_cast<std::size_t>(current)].header = line;
            sections[static_cast<std::size_t>(current)].hasHeader = true;
        } else if (current >= 0) {
            sections[static_cast<std::size_t>(current)].lines << line;
        }
    }
    const QString defaults[] = {QStringLiteral("#N"), UnitsHeader, ProvincesHeader};
    for (std::size_t s = 0; s < 3; ++s)
        if (!sections[s].hasHeader)
            sections[s].header = defaults[s];

    const QString entry = code + QLatin1Char('#') + name;
    QStringList &target = sections[kind == Slj6Kind::PayingUnit ? 1 : 2].lines;
    target << entry;
    std::stable_sort(target.begin(), target.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });

    // The mark goes back where it was, for the editor or reader that put it there.
    QByteArray bytes = before.startsWith(ByteOrderMark) ? ByteOrderMark : QByteArray();
    for (std::size_t s = 0; s < sections.size(); ++s) {
        // A fourth section that was never there stays away.
        if (s == 3 && !sections[s].hasHeader)
            break;
        bytes += sections[s].header.toUtf8() + "\r\n";
        for (const QString &line : sections[s].lines)
            bytes += line.toUtf8() + "\r\n";
    }
    workbook::SaveFileAtomically(path, bytes);
    return entry;
}

bool IsSlj6File(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() >= LargestList)
        return false;
    QByteArray bytes = readBytes(path);
    if (bytes.startsWith(ByteOrderMark))
        bytes.remove(0, ByteOrderMark.size());
    // A download cut short stops inside a letter or inside its last line.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError() || !text.endsWith(QLatin1Char('\n')))
        return false;

    // The sections in the order the writer keeps them: the first, the paying
    // units, the provinces and at most one more.
    int section = -1;
    int units = 0;
    int provinces = 0;
    for (const QString &line : linesOf(bytes)) {
        if (isHeader(line)) {
            ++section;
            // Each header in its place: the reader starts its lists at these
            // two lines wherever they stand, so the first section's or the
            // fourth's header must be neither, or their lines would be listed
            // unchecked.
            const bool listHeader = line == UnitsHeader || line == ProvincesHeader;
            if (section > 3 || (section == 1 && line != UnitsHeader) || (section == 2 && line != ProvincesHeader)
                || ((section == 0 || section == 3) && listHeader))
                return false;
        } else if (section < 0) {
            return false;
        } else if (section == 1 || section == 2) {
            if (!wellFormedEntry(line, section == 1 ? 10 : 4))
                return false;
            if (!line.isEmpty())
                ++(section == 1 ? units : provinces);
        }
    }
    return section >= 2 && units > 0 && provinces > 0;
}

Slj6Counts CountSlj6Entries(const QString &path)
{
    const Slj6Lists lists = ReadSlj6Lists(path);
    const auto filled = [](const QStringList &entries) {
        return static_cast<int>(std::count_if(entries.begin(), entries.end(),
                                              [](const QString &e) { return !e.trimmed().isEmpty(); }));
    };
    return {filled(lists.units), filled(lists.provinces)};
}

QString Slj6ShorterListQuestion(const Slj6Counts &inUse, const Slj6Counts &downloaded)
{
    if (downloaded.units >= inUse.units && downloaded.provinces >= inUse.provinces)
        return {};
    return QStringLiteral("แฟ้ม \"slj6.dat\" ที่ดาวน์โหลดมามีหน่วยผู้เบิก %1 หน่วย จังหวัด %2 จังหวัด "
                          "น้อยกว่าแฟ้มที่ใช้อยู่ (หน่วยผู้เบิก %3 หน่วย จังหวัด %4 จังหวัด) "
                          "ต้องการใช้แฟ้มที่ดาวน์โหลดมาแทนแฟ้มที่ใช้อยู่ใช่หรือไม่ ?")
        .arg(downloaded.units)
        .arg(downloaded.provinces)
        .arg(inUse.units)
        .arg(inUse.provinces);
}

QString Slj6DownloadRefusedText()
{
    return QStringLiteral("แฟ้ม \"slj6.dat\" ที่ดาวน์โหลดมาไม่ถูกต้อง");
}

QString PayingUnitFileCode(const QString &entry)
{
    return FileNamePart(entry.section(QLatin1Char('#'), 0, 0).trimmed());
}
