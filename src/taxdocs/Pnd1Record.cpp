#include "taxdocs/Pnd1Record.h"

#include "foundation/AmountText.h"
#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/MoneyText.h"
#include "foundation/StrUtil.h"
#include "foundation/ThaiText.h"
#include "foundation/db/Dataset.h"
#include "registers/WebFiles.h"
#include "taxdocs/ClaimReportParts.h"
#include "taxdocs/RowFields.h"

#include <array>
#include <utility>

namespace {

const QLatin1Char Blank(' ');
constexpr int LineBytes = 80;

QString amount(Currency value)
{
    return FormatFloat(QStringLiteral("#########0.00"), value);
}

// The length the Revenue Department's program counts: bytes of the Thai code page.
qsizetype bytes(const QString &text)
{
    return Utf8ToTis620(text).size();
}

// Step 3 of the wrapping: words go to line 1 while it stays within 80 bytes;
// the word that would pass them, an empty word (two blanks) and the last word
// stop it and stay in front of the rest, which is line 2.
void wrap(QString text, QString &line1, QString &line2)
{
    line1.clear();
    for (;;) {
        const qsizetype blank = text.indexOf(Blank);
        if (blank < 0)
            break;
        const QString word = text.left(blank);
        const QString rest = text.mid(blank + 1);
        const bool last = !rest.contains(Blank);
        if (word.isEmpty() || last || bytes(line1) + bytes(word) > LineBytes)
            break;
        if (!line1.endsWith(Blank))
            line1 += Blank;
        line1 += word;
        text = rest;
    }
    line2 = text;
}

QString rearrangedDate(const QString &yyyymmdd)
{
    return yyyymmdd.mid(6, 2) + yyyymmdd.mid(4, 2) + yyyymmdd.left(4);
}

} // namespace

QString PadZeroRight(const QString &text, int n)
{
    return text.trimmed().leftJustified(n, QLatin1Char('0'));
}

void SplitPostcode(QString &text, QString &postcode)
{
    // The Revenue Department reads the field as five digits: an address typed
    // on a Thai keyboard ends in Thai ones.
    const QString last = text.right(5);
    QString digits;
    for (const QChar c : last) {
        const int d = DigitValue(c);
        if (d < 0)
            break;
        digits += QChar(u'0' + d);
    }
    if (digits.size() != 5) {
        postcode.clear();
        return;
    }
    postcode = digits;
    text.chop(last.size());
}

QString OfficePostcode()
{
    QString address = CfgAddress;
    QString postcode;
    SplitPostcode(address, postcode);
    return postcode;
}

ThaiAddress WrapThaiAddress(const QString &parts)
{
    QString text = parts;
    if (text.trimmed().isEmpty())
        text = CfgAddress.trimmed() + Blank;
    ThaiAddress a;
    if (!text.isEmpty() && text.contains(Blank)) {
        wrap(text, a.line1, a.line2);
        if (a.line1.trimmed().isEmpty())
            a.line1 = a.line2;
        if (a.line2.trimmed().isEmpty())
            a.line2 = a.line1;
    } else {
        a.line2 = text;
    }
    a.line1 = a.line1.trimmed();
    a.line2 = a.line2.trimmed();
    SplitPostcode(a.line2.isEmpty() ? a.line1 : a.line2, a.postcode);
    if (a.line2.trimmed().isEmpty()) {
        const qsizetype blank = a.line1.lastIndexOf(Blank);
        a.line2 = a.line1.mid(blank + 1);
        a.line1 = blank < 0 ? QString() : a.line1.left(blank);
    }
    for (QString *line : {&a.line1, &a.line2}) {
        *line = line->trimmed();
        line->replace(QLatin1Char('_'), Blank);
    }
    return a;
}

ThaiAddress BuildThaiAddress(const db::Dataset &person)
{
    // The "_" holds a label and its value together while the text is wrapped.
    static const std::array<std::pair<QString, const char *>, 11> parts{{
        {QStringLiteral("หมู่บ้าน"), "MOOHOME"},
        {QStringLiteral("ห้องที่_"), "ROOMNUM"},
        {QStringLiteral("ชั้น_"), "CLASSNUM"},
        {QStringLiteral("เลขที่_"), "HOMENUM"},
        {QStringLiteral("หมู่_"), "MOO"},
        {QStringLiteral("ซ."), "SOI"},
        {QStringLiteral("ถ."), "ROAD"},
        {QStringLiteral("ต."), "TUMBOL"},
        {QStringLiteral("อ."), "AMPHER"},
        {QStringLiteral("จ."), "PROVINCE"},
        {QString(), "POSTCODE"},
    }};
    QString joined;
    for (const auto &[label, column] : parts)
        joined += PrefixIfFilled(label, RowText(person, column));
    return WrapThaiAddress(joined);
}

Pnd1Record Pnd1RecordOfPerson(const db::Dataset &person, int year, const QString &officePostcode)
{
    const QString taxYear = QString::number(year);
    const NameParts name = SplitAtFirstBlank(RowText(person, "NAME").trimmed());
    const ThaiAddress address = BuildThaiAddress(person);
    Pnd1Record r;
    r.income = RowMoney(person, "P_TA1") + RowMoney(person, "P_TA4") + RowMoney(person, "P_TA5");
    r.tax = RowMoney(person, "P_TA2");
    r.fields = QStringList{QStringLiteral("00"),
                           PadZeroRight(CfgTax13Digit, 13),
                           PadZeroRight(CfgTax10Digit, 10),
                           QStringLiteral("0000"),
                           PadZeroRight(RowText(person, "PID"), 13),
                           PadZeroRight(RowText(person, "TID"), 10),
                           RowText(person, "SUR").trimmed(),
                           name.first,
                           name.rest,
                           address.line1,
                           address.line2,
                           address.postcode.isEmpty() ? officePostcode : address.postcode,
                           QStringLiteral("00"),
                           taxYear,
                           QStringLiteral("1"),
                           QStringLiteral("3112") + taxYear,
                           QStringLiteral("10"),
                           amount(r.income),
                           amount(r.tax),
                           QStringLiteral("1")};
    return r;
}

Pnd1Record Pnd1RecordOfTaxRow(const db::Dataset &row, Pnd1Target target, const QString &windowTaxYear)
{
    const bool text = target == Pnd1Target::Text;
    // The text file takes the Department's name and address as they are
    // stored, the workbook trimmed.
    QString payee = RowText(row, "PUBNAME");
    QString address = RowText(row, "PUBADDR");
    if (text ? address.isEmpty() : address.trimmed().isEmpty())
        address = CfgAddress;
    QString first, rest;
    if (text) {
        const qsizetype blank = payee.indexOf(Blank);
        first = blank < 0 ? QString() : payee.left(blank);
        rest = blank < 0 ? payee : payee.mid(blank + 1);
    } else {
        const NameParts name = SplitAtFirstBlank(payee.trimmed());
        first = name.first;
        rest = name.rest;
    }
    // The district starts at the first "ต."; without one the text file keeps
    // the address on line 2 and the workbook on line 1.
    const qsizetype district = address.indexOf(QStringLiteral("ต."));
    const QString line1 = district >= 0 ? address.left(district) : (text ? QString() : address);
    const QString line2 = district >= 0 ? address.mid(district) : (text ? address : QString());
    const QString taxYear = RowText(row, "TAXYEAR");
    const QString taxDate = RowText(row, "TAXDATE");
    Pnd1Record r;
    r.income = RowMoney(row, "MONEY");
    r.tax = RowMoney(row, "TAX");
    r.fields = QStringList{QStringLiteral("00"),
                           text ? RowText(row, "OWNTAX") : PadZeroRight(RowText(row, "OWNTAX"), 13),
                           QStringLiteral("0000000000"),
                           QStringLiteral("0000"),
                           text ? RowText(row, "PUBID") : PadZeroRight(RowText(row, "PUBID"), 13),
                           text ? QStringLiteral("0000000000") : PadZeroRight(RowText(row, "PUBTAX"), 10),
                           QString(),
                           first,
                           rest,
                           line1,
                           line2,
                           QString(),
                           QStringLiteral("00"),
                           taxYear,
                           QStringLiteral("1"),
                           text || taxDate.isEmpty() ? QStringLiteral("3112") + (text ? taxYear : windowTaxYear)
                                                     : rearrangedDate(taxDate),
                           QStringLiteral("10"),
                           amount(r.income),
                           amount(r.tax),
                           QStringLiteral("1")};
    return r;
}

QStringList Pnd1TextFields(const Pnd1Record &record)
{
    QStringList fields;
    fields.reserve(record.fields.size());
    for (const QString &field : record.fields)
        fields << FieldWithoutBreaks(field);
    return fields;
}

QByteArray Pnd1TextLine(const QStringList &fields)
{
    return Utf8ToAnsi(fields.join(QLatin1Char('|'))) + "\r\n";
}
