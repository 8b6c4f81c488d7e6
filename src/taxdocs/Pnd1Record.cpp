#include "taxdocs/Pnd1Record.h"

#include "foundation/reading/CodeRules.h"
#include "foundation/reading/AmountText.h"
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

QString zeros(int n)
{
    return QString(n, QLatin1Char('0'));
}

// A stored ID as the file writes it: the digits read, or blank when none is
// stored.  A refusal goes to problems.
QString storedCode(const QString &stored, const CodeRule &rule, const QString &blank, QStringList &problems)
{
    const TypedValue read = ReadStoredCode(stored, rule, blank);
    if (!read.taken())
        problems << read.problem;
    return read.text;
}

// A person's tax ID of the old kind as the files write it: the 10 digits read,
// or zeros, as for a blank one, when it does not read.  The citizen ID
// identifies the payee; the run lists the tax ID to correct (Pnd1UnreadCodes)
// and never keeps the payee out for it.
QString personTaxId(const QString &stored)
{
    const TypedValue read = ReadStoredCode(stored, PersonTaxIdRule(), zeros(10));
    return read.taken() ? read.text : zeros(10);
}

// A setting of the office's tax number as the settings window reads it; a
// refusal, naming the setting, goes to problems.
QString officeTaxId(const QString &stored, int digits, bool blankAllowed, QStringList &problems)
{
    const TypedValue read = ReadStoredCode(stored, OfficeTaxIdRule(digits, blankAllowed), zeros(digits));
    if (!read.taken())
        problems << read.problem + QStringLiteral(" (ตั้งค่าหน่วยงาน)");
    return read.text;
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

namespace {

// The last word of text up to end: [start, end) without the blanks after it;
// start == end when no word is left.
std::pair<qsizetype, qsizetype> lastWord(const QString &text, qsizetype end)
{
    while (end > 0 && text[end - 1].isSpace())
        --end;
    qsizetype start = end;
    while (start > 0 && !text[start - 1].isSpace())
        --start;
    return {start, end};
}

// The word [start, end) of text as the postcode, read as a box reads one
// (Arabic or Thai digits, kept as Arabic): taken out of text with the blank
// before it (after it at the start), so that the words around it stay one
// blank apart.  False, text as it was, when the word is no postcode.
bool takePostcode(QString &text, qsizetype start, qsizetype end, QString &postcode)
{
    const TypedValue word = ReadCodeText(text.mid(start, end - start), PostcodeRule(false));
    if (!word.taken())
        return false;
    postcode = word.text;
    if (start > 0)
        --start;
    else if (end < text.size())
        ++end;
    text.remove(start, end - start);
    return true;
}

} // namespace

void SplitPostcode(QString &text, QString &postcode)
{
    postcode.clear();
    // From the end, word by word: a telephone number or a note may follow the
    // postcode, and a longer number holds five digits that are none.
    for (qsizetype end = text.size();;) {
        const auto [start, wordEnd] = lastWord(text, end);
        if (start == wordEnd || takePostcode(text, start, wordEnd, postcode))
            return;
        end = start;
    }
}

void SplitLastWordPostcode(QString &text, QString &postcode)
{
    postcode.clear();
    const auto [start, end] = lastWord(text, text.size());
    if (start < end)
        takePostcode(text, start, end, postcode);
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
    // The postcode is on line 2 as a rule, after it maybe a telephone number
    // or a note; on line 1 only as its last word, where line 2 holds just
    // the word after the postcode.  Any other word of five digits on line 1
    // is the office's free text (a house or a building number), never the
    // postcode.
    SplitPostcode(a.line2, a.postcode);
    if (a.postcode.isEmpty())
        SplitLastWordPostcode(a.line1, a.postcode);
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

Pnd1Payer Pnd1PayerOfOffice()
{
    Pnd1Payer payer;
    QStringList refused;
    payer.taxId13 = officeTaxId(CfgTax13Digit, 13, false, refused);
    payer.taxId10 = officeTaxId(CfgTax10Digit, 10, true, refused);
    payer.postcode = OfficePostcode();
    if (!refused.isEmpty())
        payer.refused = refused.join(QStringLiteral(" และ ")) + QStringLiteral(" โปรดแก้ไขก่อนสร้างแฟ้มข้อมูลภาษี");
    return payer;
}

Pnd1Record Pnd1RecordOfPerson(const db::Dataset &person, int year, const Pnd1Payer &payer)
{
    const QString taxYear = QString::number(year);
    const NameParts name = SplitAtFirstBlank(RowText(person, "NAME").trimmed());
    const ThaiAddress address = BuildThaiAddress(person);
    Pnd1Record r;
    r.storedId = RowText(person, "PID").trimmed();
    QStringList refused;
    // The tax is filed under the citizen ID: none stored is none to file under.
    const QString citizenId = storedCode(r.storedId, CitizenIdRule(false), QString(), refused);
    r.refused = refused.join(QStringLiteral(" และ "));
    const QString taxNumber = personTaxId(RowText(person, "TID"));
    r.income = RowMoney(person, "P_TA1") + RowMoney(person, "P_TA4") + RowMoney(person, "P_TA5");
    r.tax = RowMoney(person, "P_TA2");
    r.fields = QStringList{QStringLiteral("00"),
                           payer.taxId13,
                           payer.taxId10,
                           QStringLiteral("0000"),
                           citizenId,
                           taxNumber,
                           RowText(person, "SUR").trimmed(),
                           name.first,
                           name.rest,
                           address.line1,
                           address.line2,
                           address.postcode.isEmpty() ? payer.postcode : address.postcode,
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
    r.storedId = RowText(row, "PUBID").trimmed();
    QStringList refused;
    // The text file writes a payee without an ID as stored, the workbook as zeros.
    const QString payeeId = storedCode(r.storedId, CitizenIdRule(), text ? QString() : zeros(13), refused);
    const QString payeeTax = text ? zeros(10) : personTaxId(RowText(row, "PUBTAX"));
    CodeRule payerRule = OfficeTaxIdRule(13);
    payerRule.noun = QStringLiteral("เลขภาษีผู้จ่ายเงิน");
    const QString payerTax = storedCode(RowText(row, "OWNTAX"), payerRule, text ? QString() : zeros(13), refused);
    r.refused = refused.join(QStringLiteral(" และ "));
    r.income = RowMoney(row, "MONEY");
    r.tax = RowMoney(row, "TAX");
    r.fields = QStringList{QStringLiteral("00"),
                           payerTax,
                           QStringLiteral("0000000000"),
                           QStringLiteral("0000"),
                           payeeId,
                           payeeTax,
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
    return AgencyFileBytes(fields.join(QLatin1Char('|'))) + "\r\n";
}
