#include "dataexchange/TextLineChecks.h"

#include "dataexchange/ColumnImportRun.h"
#include "foundation/reading/AmountText.h"
#include "foundation/StrUtil.h"
#include "foundation/workbook/Excel.h"
#include "foundation/workbook/SheetAmount.h"
#include "payrecords/CitizenIds.h"

#include <algorithm>
#include <tuple>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

qsizetype leadingDigits(QStringView text)
{
    qsizetype n = 0;
    while (n < text.size() && DigitValue(text[n]) >= 0)
        ++n;
    return n;
}

bool allDigits(QStringView text)
{
    return !text.isEmpty() && leadingDigits(text) == text.size();
}

bool opening(QChar c)
{
    return c == u'"' || c == u'(' || c == u'-' || c == u'+';
}

bool closing(QChar c)
{
    return c == u'"' || c == u')' || c == u'-' || c == u'+';
}

// The field without the blanks, signs, parentheses and stray quotes before it.
QStringView afterOpening(QStringView field)
{
    QStringView t = TrimNumberView(field);
    while (!t.isEmpty() && opening(t.front()))
        t = TrimNumberView(t.mid(1));
    return t;
}

// A head of one to three digits, zeros included, after blanks, a sign, an
// opening parenthesis or the stray quote of a field quoted after a blank:
// how a written amount begins before its first thousands comma.  A field of
// four digits or more ("15000", "1234") never groups its thousands so.
bool shortHead(QStringView field)
{
    const QStringView t = afterOpening(field);
    return allDigits(t) && t.size() <= 3;
}

// The field that may open an amount written with thousands points and a
// decimal comma, which the comma separator cut ("1.500,00"): digits, then one
// or more groups of a point and three digits.
bool pointedHead(QStringView field)
{
    QStringView t = afterOpening(field);
    qsizetype digits = leadingDigits(t);
    if (digits == 0 || digits == t.size())
        return false;
    t = t.mid(digits);
    while (!t.isEmpty()) {
        if (t.front() != u'.' || leadingDigits(t.mid(1)) != 3)
            return false;
        t = t.mid(4);
    }
    return true;
}

bool dash(QChar c)
{
    return c == u'-' || c == QChar(0x2013) || c == QChar(0x2014);
}

// What follows a decimal comma: one or two digits and no third, nor a point
// or a comma after them ("00", "5", "50)", "00 บาท"; "77.00" is an amount of
// its own), or a dash for no satang ("1.500,-").
bool decimalPart(QStringView field)
{
    const QStringView t = TrimNumberView(field);
    const qsizetype digits = leadingDigits(t);
    if (digits == 0)
        return !t.isEmpty() && std::all_of(t.begin(), t.end(), dash);
    return digits <= 2 && (digits == t.size() || (t[digits] != u'.' && t[digits] != u','));
}

// A field after the head: a thousands group of exactly three digits, the
// amount going on (Whole), or the last group, with its decimals or a bare
// point, or closed by a sign, a parenthesis or a stray quote (Last), or
// followed by a unit or other text ("234.50 บาท", "000 THB": Tail, an amount
// the run reads as none, whose line is never its columns).  Nothing else
// continues a written amount: "2345.00", "34.00".
enum class Group { None, Whole, Last, Tail };

Group nextGroup(QStringView field)
{
    QStringView t = TrimNumberView(field);
    bool closed = false;
    while (!t.isEmpty() && closing(t.back())) {
        t = TrimNumberView(t.chopped(1));
        closed = true;
    }
    if (leadingDigits(t) != 3)
        return Group::None;
    const QStringView rest = t.mid(3);
    if (rest.isEmpty())
        return closed ? Group::Last : Group::Whole;
    if (DigitValue(rest.front()) >= 0 || rest.front() == u',')
        return Group::None;
    if (rest.front() != u'.' || (rest.size() > 1 && !allDigits(rest.mid(1))))
        return rest.front() == u'.' && leadingDigits(rest.mid(1)) == 0 ? Group::None : Group::Tail;
    return Group::Last;
}

// A cut's text in Arabic digits without the blanks, signs, parentheses and
// stray quotes at its edges, and whether those marks made it negative.
struct BareAmount
{
    QString text;
    bool negative = false;

    QString withSign(const QString &amount) const { return negative ? u'-' + amount : amount; }
};

BareAmount bareAmount(const QString &shown)
{
    // What nobody sees at the edges is a blank, as to every reader.
    const QString t = ArabicDigits(TrimNumberText(shown));
    const auto edge = [](QChar c) { return c.unicode() <= 0x20 || opening(c) || closing(c); };
    BareAmount bare;
    qsizetype begin = 0;
    qsizetype end = t.size();
    for (; begin < end && edge(t[begin]); ++begin)
        bare.negative = bare.negative || t[begin] == u'-' || t[begin] == u'(';
    for (; end > begin && edge(t[end - 1]); --end)
        bare.negative = bare.negative || t[end - 1] == u'-' || t[end - 1] == u')';
    bare.text = t.mid(begin, end - begin);
    if (bare.text.endsWith(u'.'))
        bare.text.chop(1);
    return bare;
}

// The amount a cut shows as one amount in Arabic digits, its sign in front
// ("1,234.50-" and "(1,234.50)" are "-1,234.50", "1,234." is "1,234"): what
// the column reads back the same between quotes; empty when it does not read
// as one ("1,2345.00", "1,234.50 บาท", "0,750", "1234,567.00").
QString advisedAmount(const QString &shown)
{
    const BareAmount bare = bareAmount(shown);
    return ReadAmountText(bare.text).number() ? bare.withSign(bare.text) : QString();
}

// The same amount without its thousands commas and the zeros padding it,
// where its commas stand as thousands do after a head of any digits
// ("000,001,234.50" is "1234.50", "0,750" is "750", "1234,567.00" is
// "1234567.00"); empty for groups of another size or text after it, which
// tell no amount ("1,2345.00", "1,234.50 บาท").
QString plainAmount(const QString &shown)
{
    const BareAmount bare = bareAmount(shown);
    const QStringList parts = bare.text.split(u',');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const qsizetype digits = leadingDigits(parts[i]);
        const bool whole = digits == parts[i].size();
        if (i == 0 ? !whole || digits == 0 : digits != 3 || (!whole && i + 1 < parts.size()))
            return {};
    }
    QString plain = parts.join(QString());
    while (plain.size() > 1 && plain.front() == u'0' && plain[1] != u'.')
        plain.remove(0, 1);
    return ReadAmountText(plain).number() ? bare.withSign(plain) : QString();
}

// Why the run refuses an amount whatever form it is written in (negative, or
// beyond what a pay row holds); empty when it takes it.  Advice never names
// such an amount: followed, it would be listed again, or refuse the file.
QString refusedAmountText(const QString &amount)
{
    const AmountText read = ReadAmountText(amount);
    if (read.number() && read.amount.isNegative())
        return u("จำนวนเงินนี้ติดลบ ซึ่งนำเข้าไม่ได้ไม่ว่าจะเขียนแบบใด");
    if (read.kind == AmountText::Kind::TooLarge || (read.number() && AmountBeyond(read.amount, PayRowAmountLimit())))
        return u("จำนวนเงินนี้เกินขนาดที่เก็บได้ ซึ่งนำเข้าไม่ได้ไม่ว่าจะเขียนแบบใด");
    return {};
}

// An amount of thousands points and a decimal comma as the program reads it:
// "1.500,00" is "1500.00", "1.500,-" "1500", "1.234.567,89-" "-1234567.89";
// empty when it does not read as one ("1.500,00 บาท").
QString pointAmount(const QString &shown)
{
    const qsizetype comma = shown.lastIndexOf(u',');
    const QStringView after = TrimNumberView(QStringView(shown).mid(comma + 1));
    const bool noSatang = !after.isEmpty() && std::all_of(after.begin(), after.end(), dash);
    const BareAmount bare = bareAmount(noSatang ? shown.left(comma) : shown);
    QString amount = bare.text;
    amount.remove(u'.');
    amount.replace(u',', u'.');
    return ReadAmountText(amount).number() ? bare.withSign(amount) : QString();
}

QString columnsText(const SplitAmount &amount)
{
    return ColumnLetters(amount.first) + u(" ถึง ") + ColumnLetters(amount.last);
}

// A cut that reads as no amount, with or without its commas: only its digits
// tell it.
const char *const DigitsAdvice = "(ให้เขียนจำนวนเงินเป็นตัวเลขเท่านั้น ไม่ใส่เครื่องหมายคั่นหลักพัน)";
const char *const DecimalPointAdvice = "(ให้ใช้เครื่องหมายจุดเป็นจุดทศนิยม และไม่ใส่เครื่องหมายคั่นหลักพัน";

QString decimalPointAdvice(const QString &example)
{
    return u(DecimalPointAdvice) + (example.isEmpty() ? QString() : u(" เช่น ") + example) + u')';
}

// How an amount in satang is written; example: its digits, or empty.
QString satangAdvice(const QString &example)
{
    return u("(ให้เขียนจำนวนเงินเป็นสตางค์ ไม่ใส่เครื่องหมายคั่นหลักพันและจุดทศนิยม")
           + (example.isEmpty() ? QString() : u(" เช่น ") + example) + u')';
}

// The satang of an amount written with decimals; empty for a whole number,
// which may already be satang.
QString satangExample(const QString &amount)
{
    if (!amount.contains(u'.'))
        return {};
    return QString::number(ReadAmountText(amount).amount.raw() / (Currency::Scale / 100));
}

// How the file is made to read one way where its lines differ in their count
// of fields, or in the shape of their numbers, written before the quotes.
const char *const CountsApart = "ให้ทุกบรรทัดมีช่องข้อมูลเท่ากัน (ช่องที่ไม่มีเงินให้เขียน 0) หรือ";
const char *const ShapesApart = "ให้เขียนตัวเลขแบบเดียวกันทั้งคอลัมน์ (เช่น มีทศนิยม 2 ตำแหน่งทุกบรรทัด) หรือ";

// The line's fields are numbers of their own as well as an amount: both
// readings, the line of the file that leaves it so (because), and how to
// write either so that it reads one way (apart: how the file's lines are
// made alike).  As one amount only the form the column reads back is
// advised, and none the run refuses: quotes lend "0,750" or "1234,567.00" no
// reading.  A spreadsheet quotes a field that holds a comma and never writes
// a cut: what leaves its file two ways is whole numbers side by side, which
// its own cell format or separator settles.
QString twoWaysText(int line, const SplitAmount &amount, const QString &because, const QString &apart)
{
    const QStringList parts = amount.text.split(u',');
    QString own;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            own += i + 1 == parts.size() ? u(" และ ") : u(", ");
        own += parts[i] + u(" ในคอลัมน์ ") + ColumnLetters(amount.first + static_cast<int>(i));
    }
    const QString refused = refusedAmountText(plainAmount(amount.text));
    const QString asOne = !refused.isEmpty()                     ? refused
                          : advisedAmount(amount.text).isEmpty() ? u("ให้เขียนโดยไม่ใส่เครื่องหมายคั่นหลักพัน")
                                                                 : u("ให้เขียนในเครื่องหมายคำพูด หรือไม่ใส่เครื่องหมายคั่นหลักพัน");
    return u("บรรทัดที่ %1 ของแฟ้ม อ่านได้สองแบบ คือ %2 หรือจำนวนเงินเดียวที่เครื่องหมายคั่นหลักพันแยกเป็นคอลัมน์ %3 ไม่นำเข้า%4 "
             "(ถ้าเป็นคนละคอลัมน์ %5ให้เขียนแต่ละค่าในเครื่องหมายคำพูด หรือคั่นคอลัมน์ด้วยเครื่องหมายอื่น เช่น ; "
             "ส่วนถ้าเป็นจำนวนเงินเดียว %6) "
             "(ถ้าแฟ้มนี้บันทึกจากโปรแกรมตารางคำนวณ ให้จัดรูปแบบเซลล์จำนวนเงินเป็นทศนิยม 2 ตำแหน่ง "
             "หรือบันทึกเป็นแฟ้มข้อความแบบคั่นด้วยแท็บ แล้วเปิดแฟ้มใหม่)")
        .arg(QString::number(line), own, columnsText(amount),
             because.isEmpty() ? QString() : u(" เพราะ") + because, apart, asOne);
}

// How a field of a number column reads beside a part of a cut: blank (no
// value, "-" too), a number with so many decimals, or text.
constexpr int BlankField = -1;
constexpr int TextField = -2;

int fieldShape(const QString &field)
{
    const BareAmount bare = bareAmount(field);
    if (bare.text.isEmpty())
        return BlankField;
    if (!ReadAmountText(bare.text).number())
        return TextField;
    const qsizetype point = bare.text.indexOf(u'.');
    return point < 0 ? 0 : static_cast<int>(bare.text.size() - point - 1);
}

// A line of the file as a reason names it by its count of fields.
QString fieldsText(const TextLineShape &line)
{
    return u("บรรทัดที่ %1 มี %2 ช่องข้อมูล").arg(line.line).arg(line.rawFields)
           + (line.rawFields != line.fields ? u(" (นับช่องว่างหลังเครื่องหมายคั่นท้ายบรรทัด)") : QString());
}

// Whether text reads as a number, its decimals aside.
bool readsAsNumber(const QString &text)
{
    const AmountText::Kind kind = ReadAmountText(text).kind;
    return kind == AmountText::Kind::Number || kind == AmountText::Kind::TooManyDecimals;
}

// The field with its commas and points trading places: how a file of decimal
// commas writes the number ("1.234,50" for 1,234.50).
QString tradedMarks(const QString &field)
{
    QString traded = field;
    for (QChar &c : traded)
        if (c == u',')
            c = u'.';
        else if (c == u'.')
            c = u',';
    return traded;
}

// A number written with a decimal comma, its thousands (if any) grouped by
// points: "1234,50", "1.234,50", "0,5".  "1,500" reads as one thousand five
// hundred as well, and is none; nor is a comma before three digits and no
// more ("0,750", "1234,567"), a thousands group whatever its head: the
// quotes a cut amount is advised lend it no decimals.
bool decimalCommaField(const QString &field)
{
    if (!field.contains(u',') || readsAsNumber(field) || !readsAsNumber(tradedMarks(field)))
        return false;
    const QStringView after = TrimNumberView(QStringView(field).mid(field.lastIndexOf(u',') + 1));
    return !(after.size() == 3 && allDigits(after));
}

// A field that reads as one number and, in a file of decimal commas, as
// another: "1,500" (1.5 there), "1.500" (1,500 there).  "250.00" and
// "1,234.50" read one way only.
bool twoMarkedReadings(const QString &field)
{
    return (field.contains(u',') || field.contains(u'.')) && readsAsNumber(field) && readsAsNumber(tradedMarks(field));
}

// The field in the citizen-ID column holds digits alone, dashes and blanks aside.
bool holdsId(const TextLineShape &shape, int idColumn)
{
    return idColumn >= 1 && idColumn <= shape.values.size() && allDigits(CleanCitizenId(shape.values[idColumn - 1]));
}

// The fields first to last (from 0) as the line shows them, joined by their
// commas, without the blanks and invisible characters around them; a quote
// after a blank does not quote the field and is shown without.
QString shownText(const QStringList &fields, qsizetype first, qsizetype last)
{
    QStringList shown;
    for (qsizetype j = first; j <= last; ++j)
        shown << TrimNumberText(fields[j]);
    if (shown.front().startsWith(u'"'))
        shown.front() = TrimNumberText(QStringView(shown.front()).mid(1));
    if (shown.back().endsWith(u'"'))
        shown.back() = TrimNumberText(QStringView(shown.back()).chopped(1));
    return shown.join(u',');
}

// The last field (from 0) of a written amount its thousands commas cut,
// headed by field k; -1 for none.  Groups of three follow the head, only the
// last with decimals, as long as the amount they make is one the run takes
// however it is signed (a pay row holds no more than PayRowAmountLimit): a
// group that would carry it beyond ends the amount before it.
qsizetype thousandsEnd(const QStringList &fields, const QList<bool> &quoted, qsizetype k)
{
    qsizetype last = -1;
    for (qsizetype j = k + 1; j < fields.size() && !quoted.value(j); ++j) {
        const Group group = nextGroup(fields[j]);
        if (group == Group::None)
            break;
        if (group == Group::Tail) {
            last = j;
            break;
        }
        const AmountText read = ReadAmountText(plainAmount(shownText(fields, k, j)));
        if (!read.number() || AmountBeyond(read.amount, PayRowAmountLimit()))
            break;
        last = j;
        if (group == Group::Last)
            break;
    }
    return last;
}

// A number of a field as the columns of a file are compared by it: the
// digits before its point (thousands commas aside), its decimals, and whether
// it is led by 0 before further digits ("003", "045.50"), which a written
// amount never is: such a field is a thousands group, or a code.
struct NumberShape
{
    bool number = false;
    int whole = 0;
    int decimals = 0;
    bool zeroLed = false;
};

NumberShape numberShape(const QString &field)
{
    const BareAmount bare = bareAmount(field);
    QString text = bare.text;
    text.remove(u',');
    NumberShape out;
    if (text.isEmpty() || !readsAsNumber(text))
        return out;
    const qsizetype point = text.indexOf(u'.');
    out.number = true;
    out.whole = static_cast<int>(point < 0 ? text.size() : point);
    out.decimals = point < 0 ? 0 : static_cast<int>(text.size() - point - 1);
    out.zeroLed = out.whole > 1 && text.front() == u'0';
    return out;
}

// The amount a cut makes, its padding zeros aside ("000,001,234.50" has four
// whole digits).
NumberShape joinedShape(const SplitAmount &amount)
{
    QString plain = plainAmount(amount.text);
    if (plain.startsWith(u'-'))
        plain.remove(0, 1);
    return numberShape(plain);
}

// Whether a cut is written as one amount is and columns of numbers seldom
// are: its tail carries decimals after whole groups ("22,350.00"), or a group
// or its head is led by 0 ("0,750", "1,005").
bool writtenAsOne(const SplitAmount &amount)
{
    const QStringList parts = amount.text.split(u',');
    for (const QString &part : parts)
        if (const QStringView digits = afterOpening(part); !digits.isEmpty() && DigitValue(digits.front()) == 0)
            return true;
    const NumberShape tail = numberShape(parts.back());
    return !tail.number || tail.decimals > 0;
}

// A field of three digits led by 0, with decimals or without ("003",
// "045.50"): never a number as typed, but a thousands group.
bool zeroLedGroup(const QString &field)
{
    const QStringView t = TrimNumberView(field);
    if (leadingDigits(t) != 3 || DigitValue(t.front()) != 0)
        return false;
    const QStringView rest = t.mid(3);
    return rest.isEmpty() || (rest.front() == u'.' && (rest.size() == 1 || allDigits(rest.mid(1))));
}

bool endsWithDigit(const QString &field)
{
    const QStringView t = TrimNumberView(field);
    return !t.isEmpty() && DigitValue(t.back()) >= 0;
}

// How the officer writes the amount so that its column reads it whole.
QString cutAdvice(const SplitAmount &amount, const QString &columnType)
{
    if (!amount.decimalComma)
        return SplitAmountAdvice(amount.text, columnType);
    const QString example = pointAmount(amount.text);
    if (const QString refused = refusedAmountText(example); !refused.isEmpty())
        return u'(' + refused + u')';
    return columnType == QStringLiteral("N") ? satangAdvice(satangExample(example)) : decimalPointAdvice(example);
}

} // namespace

std::vector<SplitAmount> SplitAmounts(const QStringList &fields, const QList<bool> &quoted, int notHead)
{
    std::vector<SplitAmount> found;
    for (qsizetype k = 0; k + 1 < fields.size(); ++k) {
        if (k + 1 == notHead || quoted.value(k + 1))
            continue;
        // A head of digits may be quoted: a writer that quotes what looks like
        // text quotes the amount's first part alone ("\"1\",234.50").
        const bool decimalComma = !quoted.value(k) && pointedHead(fields[k]) && decimalPart(fields[k + 1]);
        const qsizetype last = decimalComma ? k + 1 : shortHead(fields[k]) ? thousandsEnd(fields, quoted, k) : -1;
        if (last < 0)
            continue;
        found.push_back({static_cast<int>(k) + 1, static_cast<int>(last) + 1, shownText(fields, k, last), decimalComma});
        k = last;
    }
    return found;
}

QString SplitAmountAdvice(const QString &amount, const QString &columnType)
{
    const QString plain = plainAmount(amount);
    if (const QString refused = refusedAmountText(plain); !plain.isEmpty() && !refused.isEmpty())
        return u'(' + refused + u')';
    if (columnType == QStringLiteral("N"))
        return satangAdvice(satangExample(plain));
    if (plain.isEmpty())
        return u(DigitsAdvice);
    const QString whole = advisedAmount(amount);
    if (whole.isEmpty())
        return u("(ให้เขียนจำนวนเงินโดยไม่ใส่เครื่องหมายคั่นหลักพัน เช่น %1)").arg(plain);
    return u("(ให้เขียนจำนวนเงินในเครื่องหมายคำพูด เช่น \"%1\" หรือไม่ใส่เครื่องหมายคั่นหลักพัน เช่น %2)").arg(whole, plain);
}

void TextLineChecks::add(int row, TextLineShape shape)
{
    for (qsizetype k = 0; k < shape.values.size() && decimalComma.line == 0; ++k)
        if (shape.values[k].contains(u',') && decimalCommaField(shape.values[k]))
            decimalComma = {shape.line, static_cast<int>(k) + 1, TrimBlanks(shape.values[k])};
    m_widest = std::max(m_widest, shape.rawFields);
    lines.insert_or_assign(row, std::move(shape));
    m_idLines.clear();
    m_fileFields.clear();
    m_evidence.clear();
    m_cutLinesUp.clear();
    m_partsHeld.clear();
    m_otherHeads.clear();
}

std::vector<SplitAmount> TextLineChecks::cuts(const TextLineShape &shape, int idColumn) const
{
    return commaSeparated ? SplitAmounts(shape.values, shape.quoted, idColumn) : std::vector<SplitAmount>{};
}

const std::vector<TextLineChecks::IdLine> &TextLineChecks::idLines(int idColumn) const
{
    if (const auto known = m_idLines.find(idColumn); known != m_idLines.end())
        return known->second;
    std::vector<IdLine> found;
    for (const auto &[row, shape] : lines)
        if (holdsId(shape, idColumn))
            found.push_back({row, !cuts(shape, idColumn).empty()});
    return m_idLines.emplace(idColumn, std::move(found)).first->second;
}

const TextLineChecks::FileFields &TextLineChecks::fileFields(int idColumn, int reach) const
{
    const auto key = std::make_pair(idColumn, reach);
    if (const auto known = m_fileFields.find(key); known != m_fileFields.end())
        return known->second;
    // A line that may hold a cut shows nothing of how many fields the others
    // were written with, unless every line may and all hold as many.  A
    // closing separator's empty field counts: its line was written with it.
    FileFields file;
    std::map<int, int> every, held;
    for (const IdLine &line : idLines(idColumn)) {
        const int fields = lines.at(line.row).rawFields;
        if (fields < reach)
            continue;
        every.try_emplace(fields, line.row);
        ++held[fields];
        if (!line.cut) {
            file.counts.insert(fields);
            file.firstOf.try_emplace(fields, line.row);
        }
    }
    file.cutFree = !file.counts.empty();
    if (!file.cutFree) {
        // A count two lines share; a remark, a closing separator or a short
        // line tells nothing against the others.
        file.firstOf = std::move(every);
        for (const auto &[count, times] : held)
            if (times > 1)
                file.counts.insert(count);
        for (const IdLine &line : idLines(idColumn)) {
            const std::vector<SplitAmount> found = cuts(lines.at(line.row), idColumn);
            file.writtenAsOne = file.writtenAsOne || std::any_of(found.begin(), found.end(), writtenAsOne);
        }
    }
    return m_fileFields.emplace(key, std::move(file)).first->second;
}

const std::vector<TextLineChecks::ColumnNumbers> &TextLineChecks::evidence(int idColumn) const
{
    if (const auto known = m_evidence.find(idColumn); known != m_evidence.end())
        return known->second;
    // The lines on which no cut could be meant tell what each column holds;
    // blanks, "-" and text tell nothing, so a remark, a short line or a
    // closing separator is no evidence against any other line.
    std::vector<ColumnNumbers> columns;
    for (const IdLine &line : idLines(idColumn)) {
        const TextLineShape &shape = lines.at(line.row);
        if (line.cut || !shape.unreadable.isEmpty())
            continue;
        if (columns.size() < static_cast<std::size_t>(shape.values.size()))
            columns.resize(static_cast<std::size_t>(shape.values.size()));
        for (qsizetype k = 0; k < shape.values.size(); ++k) {
            const NumberShape number = numberShape(shape.values[k]);
            if (!number.number)
                continue;
            ColumnNumbers &held = columns[static_cast<std::size_t>(k)];
            const Example example{shape.line, TrimBlanks(shape.values[k])};
            if (held.numbers++ == 0 || number.whole < held.fewest)
                held.fewest = number.whole, held.fewestAt = example;
            if (held.numbers == 1 || number.whole > held.most)
                held.most = number.whole, held.mostAt = example;
            held.decimals.try_emplace(number.decimals, example);
            if (number.zeroLed && held.zeroLed.size() < 2)
                held.zeroLed.push_back(shape.line);
        }
    }
    return m_evidence.emplace(idColumn, std::move(columns)).first->second;
}

bool TextLineChecks::otherHeads(int idColumn, int column) const
{
    const auto key = std::make_pair(idColumn, column);
    if (const auto known = m_otherHeads.find(key); known != m_otherHeads.end())
        return known->second;
    bool other = false;
    for (const IdLine &line : idLines(idColumn)) {
        const TextLineShape &shape = lines.at(line.row);
        const int kind = line.cut || shape.rawFields < column ? BlankField : fieldShape(shape.values.value(column - 1));
        if (kind != BlankField && kind != 0) {
            other = true;
            break;
        }
    }
    return m_otherHeads.emplace(key, other).first->second;
}

QString TextLineChecks::digitsText(const ColumnNumbers &held, int column, bool fewer)
{
    const QString digits = held.fewest == held.most ? QString::number(held.most)
                                                    : QString::number(held.fewest) + u(" ถึง ") + QString::number(held.most);
    const Example &e = fewer ? held.fewestAt : held.mostAt;
    return u("บรรทัดอื่นมีตัวเลข %1 หลักในคอลัมน์ %2 (เช่น บรรทัดที่ %3 มี %4)")
        .arg(digits, ColumnLetters(column), QString::number(e.line), e.text);
}

std::vector<LineProblem> TextLineChecks::zeroLedGroups(const TextLineShape &shape, const std::vector<SplitAmount> &found,
                                                       int idColumn) const
{
    std::vector<LineProblem> out;
    for (qsizetype k = 1; k < shape.values.size(); ++k) {
        const int column = static_cast<int>(k) + 1;
        const bool inCut = std::any_of(found.begin(), found.end(),
                                       [column](const SplitAmount &a) { return column >= a.first && column <= a.last; });
        if (inCut || column == idColumn || column - 1 == idColumn || shape.quoted.value(k) || !zeroLedGroup(shape.values[k])
            || !endsWithDigit(shape.values[k - 1]))
            continue;
        const std::vector<ColumnNumbers> &columns = evidence(idColumn);
        const auto c = static_cast<std::size_t>(k);
        if (c < columns.size() && columns[c].holdsCodes(shape.line))
            continue;
        out.push_back({u("บรรทัดที่ %1 ของแฟ้ม คอลัมน์ %2 มี %3 ซึ่งขึ้นต้นด้วย 0 จึงเป็นหลักพันของจำนวนเงินที่เครื่องหมายคั่นหลักพันแยกจากคอลัมน์ %4 "
                         "ไม่ใช่ตัวเลขที่เขียนเอง ไม่นำเข้า ")
                           .arg(QString::number(shape.line), ColumnLetters(column), TrimBlanks(shape.values[k]),
                                ColumnLetters(column - 1))
                           + u(DigitsAdvice),
                       column - 1, LineProblem::ToTheEnd, false});
    }
    return out;
}

TextLineChecks::LineUp TextLineChecks::lineUp(const TextLineShape &shape, const SplitAmount &amount, int idColumn) const
{
    LineUp out;
    if (amount.decimalComma || !holdsId(shape, idColumn) || bareAmount(amount.text).negative)
        return out;
    const FileFields &file = fileFields(idColumn, amount.first);
    if (!file.cutFree) {
        // No line shows what the columns hold: the count the lines share
        // decides, unless the cut is written as one amount is.
        if (!file.counts.contains(shape.rawFields)) {
            // Alike in their count, lines written so would still read two ways.
            if (file.writtenAsOne)
                return out;
            for (const auto &[count, row] : file.firstOf)
                if (count != shape.rawFields)
                    return {false, fieldsText(lines.at(row)), LineUp::Fix::Counts};
            return out;
        }
        out.columns = !file.writtenAsOne;
        return out;
    }
    // As its columns the line must line up with a line of the file: a line
    // of another count (a remark, a closing separator) is judged by itself,
    // and no count of fields made alike would settle its values.
    if (!file.counts.contains(shape.rawFields))
        return {false,
                u("ไม่มีบรรทัดอื่นที่มี %1 ช่องข้อมูลเท่าบรรทัดนี้").arg(shape.rawFields)
                    + (shape.rawFields != shape.fields ? u(" (นับช่องว่างหลังเครื่องหมายคั่นท้ายบรรทัด)") : QString()),
                LineUp::Fix::None};
    const std::vector<ColumnNumbers> &columns = evidence(idColumn);
    const auto heldIn = [&](int column) -> const ColumnNumbers * {
        const auto k = static_cast<std::size_t>(column - 1);
        return k < columns.size() && columns[k].numbers > 0 ? &columns[k] : nullptr;
    };
    const QStringList parts = amount.text.split(u',');
    for (qsizetype k = 0; k < parts.size(); ++k) {
        const int column = amount.first + static_cast<int>(k);
        const ColumnNumbers *held = heldIn(column);
        if (!held)
            return {false, u("ไม่มีบรรทัดอื่นที่มีตัวเลขในคอลัมน์ %1").arg(ColumnLetters(column)), LineUp::Fix::Shapes};
        const NumberShape part = numberShape(parts[k]);
        if (!part.number)
            return out;
        if (held->decimals.size() == 1 && held->decimals.begin()->first != part.decimals) {
            const Example &e = held->decimals.begin()->second;
            return {false, u("บรรทัดที่ %1 มี %2 ในคอลัมน์ %3").arg(QString::number(e.line), e.text, ColumnLetters(column)),
                    LineUp::Fix::Shapes};
        }
        if (part.zeroLed && (part.decimals > 0 || !held->holdsCodes(0)))
            return {false, u("%1 ในคอลัมน์ %2 ขึ้นต้นด้วย 0 ซึ่งไม่มีบรรทัดอื่นเขียนเช่นนั้น").arg(parts[k], ColumnLetters(column)),
                    LineUp::Fix::Shapes};
        if (part.whole < held->fewest || part.whole > held->most)
            return {false, digitsText(*held, column, part.whole < held->fewest), LineUp::Fix::Shapes};
    }
    // Read as one amount the line would look like the file as well: nothing
    // tells which it holds.  A column of mixed decimals is no sheet's column
    // of one format, and may hold an amount a digit longer than its lines show.
    const ColumnNumbers &head = *heldIn(amount.first);
    const NumberShape joined = joinedShape(amount);
    const bool uniform = head.decimals.size() == 1;
    if ((!uniform || head.decimals.begin()->first == joined.decimals) && joined.whole >= head.fewest
        && joined.whole <= head.most + (uniform ? 0 : 1))
        return {false, u("จำนวนเงิน %1 ก็เข้ากับตัวเลขในคอลัมน์ %2 ของบรรทัดอื่น").arg(amount.text, ColumnLetters(amount.first)),
                LineUp::Fix::None};
    // Where a column holds numbers of mixed decimals, its lines say no more
    // than that: the parts must stand as some line of as many fields holds
    // its numbers there, whole or with decimals ("13,243,718.48" is no line's
    // whole, whole and decimal numbers).
    if (!partsHeldByALine(shape, amount, idColumn))
        return {false, u("ไม่มีบรรทัดอื่นที่มีตัวเลขแบบเดียวกันในคอลัมน์ %1").arg(columnsText(amount)), LineUp::Fix::Shapes};
    if (const int other = cutLinesUp(shape, amount, idColumn); other > 0)
        return {false, u("อ่านเป็นจำนวนเงินเดียวแล้วเข้ากับบรรทัดอื่น เช่น บรรทัดที่ %1").arg(other), LineUp::Fix::None};
    out.columns = true;
    return out;
}

bool TextLineChecks::partsHeldByALine(const TextLineShape &shape, const SplitAmount &amount, int idColumn) const
{
    const std::vector<ColumnNumbers> &columns = evidence(idColumn);
    std::vector<int> pattern;
    bool mixed = false;
    for (int column = amount.first; column <= amount.last; ++column) {
        pattern.push_back(numberShape(shape.values.value(column - 1)).decimals > 0 ? 1 : 0);
        mixed = mixed || columns[static_cast<std::size_t>(column - 1)].decimals.size() > 1;
    }
    if (!mixed)
        return true;
    auto key = std::make_tuple(idColumn, amount.first, shape.rawFields, pattern);
    if (const auto known = m_partsHeld.find(key); known != m_partsHeld.end())
        return known->second;
    bool held = false;
    for (const IdLine &line : idLines(idColumn)) {
        const TextLineShape &other = lines.at(line.row);
        if (line.cut || other.rawFields != shape.rawFields)
            continue;
        held = true;
        for (std::size_t k = 0; k < pattern.size() && held; ++k) {
            const NumberShape number = numberShape(other.values.value(amount.first - 1 + static_cast<int>(k)));
            held = number.number && (number.decimals > 0 ? 1 : 0) == pattern[k];
        }
        if (held)
            break;
    }
    return m_partsHeld.emplace(std::move(key), held).first->second;
}

int TextLineChecks::cutLinesUp(const TextLineShape &shape, const SplitAmount &amount, int idColumn) const
{
    // The line read as one amount, from the amount's column on: each field a
    // number, text or blank (which tells nothing).
    std::vector<int> reading;
    const auto kindOf = [](const QString &field) { return std::min(fieldShape(field), 0); };
    reading.push_back(0);
    for (qsizetype k = amount.last; k < shape.values.size(); ++k)
        reading.push_back(kindOf(shape.values[k]));
    const int count = amount.first - 1 + static_cast<int>(reading.size());
    auto key = std::make_tuple(idColumn, amount.first, reading);
    if (const auto known = m_cutLinesUp.find(key); known != m_cutLinesUp.end())
        return known->second;
    // Two lines on which no cut could be meant, of as many fields, that hold
    // a number or text wherever the reading does: one such line may be a
    // short line or a remark, which tells nothing.
    int matches = 0, first = 0;
    for (const IdLine &line : idLines(idColumn)) {
        const TextLineShape &other = lines.at(line.row);
        if (line.cut || other.rawFields != count)
            continue;
        bool alike = true;
        for (std::size_t k = 0; k < reading.size() && alike; ++k)
            alike = reading[k] == BlankField
                    || kindOf(other.values.value(amount.first - 1 + static_cast<int>(k))) == reading[k];
        if (alike && ++matches == 1)
            first = other.line;
        if (matches == 2)
            break;
    }
    return m_cutLinesUp.emplace(std::move(key), matches == 2 ? first : 0).first->second;
}

bool TextLineChecks::readAsColumns(const TextLineShape &shape, const SplitAmount &amount, int idColumn) const
{
    return lineUp(shape, amount, idColumn).columns;
}

bool TextLineChecks::twoWays(const TextLineShape &shape, const std::vector<SplitAmount> &found, const SplitAmount &amount,
                             int idColumn, int reach) const
{
    for (const QString &part : amount.text.split(u','))
        if (!ReadAmountText(part).number())
            return false;
    if (!holdsId(shape, idColumn))
        return true;
    const FileFields &file = fileFields(idColumn, std::max(reach, amount.first));
    const int fewest = file.cutFree ? *file.counts.begin() : 0;
    int added = 0;
    for (const SplitAmount &cut : found)
        added += cut.last - cut.first;
    if (fewest == 0 || shape.rawFields - fewest != added)
        return true;
    // Its count reads the line as one amount: plainly so where it is written
    // as thousands are ("1,234.50"), else only where the lines without a cut
    // hold, in its head's column, what a whole head is not ("15000,100"
    // beside "16000" is two amounts as well).
    return advisedAmount(amount.text).isEmpty() && !otherHeads(idColumn, amount.first);
}

bool TextLineChecks::readTwoWays(const TextLineShape &shape, const SplitAmount &amount, int idColumn, int reach) const
{
    return twoWays(shape, cuts(shape, idColumn), amount, idColumn, reach);
}

LineProblem TextLineChecks::cutProblem(const TextLineShape &shape, const std::vector<SplitAmount> &found,
                                       const SplitAmount &amount, const LineUp &up, int idColumn, int reach) const
{
    const QString line = QString::number(shape.line);
    LineProblem problem{{}, amount.first, LineProblem::ToTheEnd, false};
    if (amount.decimalComma)
        problem.text = u("บรรทัดที่ %1 ของแฟ้ม จำนวน %2 อาจเป็นจำนวนเงินที่ใช้เครื่องหมายจุลภาคเป็นจุดทศนิยม "
                         "จึงถูกแยกเป็นคอลัมน์ %3 ไม่นำเข้า ")
                           .arg(line, amount.text, columnsText(amount))
                       + cutAdvice(amount, QStringLiteral("C"));
    else if (twoWays(shape, found, amount, idColumn, reach))
        problem.text = twoWaysText(shape.line, amount, up.because,
                                   u(up.fix == LineUp::Fix::Counts   ? CountsApart
                                     : up.fix == LineUp::Fix::Shapes ? ShapesApart
                                                                     : ""));
    else
        problem.text = u("บรรทัดที่ %1 ของแฟ้ม จำนวนเงิน %2 ไม่อยู่ในเครื่องหมายคำพูด จึงถูกแยกที่เครื่องหมายคั่นหลักพันเป็นคอลัมน์ %3 "
                         "ไม่นำเข้า ")
                           .arg(line, amount.text, columnsText(amount))
                       + cutAdvice(amount, QStringLiteral("C"));
    return problem;
}

std::vector<LineProblem> TextLineChecks::lineProblems(const TextLineShape &shape, const ColumnsRead &read, bool send) const
{
    const auto typeOf = [&](int column) { return types.value(column - 1, QStringLiteral("C")); };
    const auto amountRead = [&](int column) { return send || read.amountColumns.contains(column); };
    const QString line = QString::number(shape.line);
    std::vector<LineProblem> found;
    // The run needs the first reason only; the send every one.
    const auto told = [&](LineProblem problem) {
        found.push_back(std::move(problem));
        return !send;
    };
    if (!shape.unreadable.isEmpty())
        return {{u("บรรทัดที่ %1 ของแฟ้ม %2 ไม่นำเข้า").arg(line, shape.unreadable), 1, LineProblem::ToTheEnd, false}};
    if (layoutColumns > 0 && (shape.fields > layoutColumns || shape.rawFields < layoutColumns)) {
        // No field stands in its column: every column tells it.
        QString text = u("บรรทัดที่ %1 ของแฟ้มมี %2 ช่องข้อมูล ไม่ตรงกับ %3 คอลัมน์ ไม่นำเข้า")
                           .arg(shape.line)
                           .arg(shape.fields)
                           .arg(layoutColumns);
        const std::vector<SplitAmount> cut = shape.fields > layoutColumns ? cuts(shape, read.idColumn)
                                                                          : std::vector<SplitAmount>{};
        if (!cut.empty()) {
            // Named only when that one amount's cut makes all the fields too many.
            const SplitAmount &amount = cut.front();
            if (cut.size() == 1 && amount.last - amount.first == shape.fields - layoutColumns)
                text += u' ' + cutAdvice(amount, typeOf(amount.first));
            else
                text += u' ' + u(DigitsAdvice);
        }
        return {{text, 1, LineProblem::ToTheEnd, false}};
    }
    for (const RefusedField &field : shape.refused)
        if (amountRead(field.column)
            && told({u("บรรทัดที่ %1 ของแฟ้ม คอลัมน์ %2 มีข้อความ \"%3\" ไม่ใช่จำนวนเงินเป็นสตางค์ ไม่นำเข้า ")
                             .arg(line, ColumnLetters(field.column), field.text)
                         + satangAdvice({}),
                     field.column, field.column, true}))
            return found;
    if (layoutColumns == 0) {
        const std::vector<SplitAmount> cut = cuts(shape, read.idColumn);
        for (const SplitAmount &amount : cut) {
            if (!send && amount.first > read.lastColumn)
                continue;
            const LineUp up = lineUp(shape, amount, read.idColumn);
            if (!up.columns && told(cutProblem(shape, cut, amount, up, read.idColumn, send ? 0 : read.lastColumn)))
                return found;
        }
        if (commaSeparated)
            for (LineProblem &group : zeroLedGroups(shape, cut, read.idColumn))
                if ((send || group.first <= read.lastColumn) && told(std::move(group)))
                    return found;
    }
    if (decimalComma.line > 0) {
        for (int column = 1; column <= shape.values.size(); ++column) {
            const QString &value = shape.values[column - 1];
            if (!amountRead(column))
                continue;
            const bool comma = decimalCommaField(value);
            if (!comma && !twoMarkedReadings(value))
                continue;
            const QString advice = typeOf(column) == QStringLiteral("N") ? satangAdvice({}) : decimalPointAdvice({});
            const QString shown = TrimBlanks(value);
            const QString text =
                comma
                    ? u("บรรทัดที่ %1 ของแฟ้ม คอลัมน์ %2 มีจำนวน \"%3\" ที่ใช้เครื่องหมายจุลภาคเป็นจุดทศนิยม ไม่นำเข้า ")
                          .arg(line, ColumnLetters(column), shown)
                    : u("บรรทัดที่ %1 ของแฟ้ม คอลัมน์ %2 มีจำนวน \"%3\" อ่านได้สองแบบ เพราะแฟ้มนี้ใช้เครื่องหมายจุลภาคเป็นจุดทศนิยม "
                        "(เช่น \"%4\" ในบรรทัดที่ %5) ไม่นำเข้า ")
                          .arg(line, ColumnLetters(column), shown, decimalComma.text, QString::number(decimalComma.line));
            if (told({text + advice, column, column, true}))
                return found;
        }
    }
    if (!send && shape.rawFields < read.lastColumn)
        told({u("บรรทัดที่ %1 ของแฟ้มมี %2 ช่องข้อมูล ไม่ถึงคอลัมน์ %3 ที่ต้องอ่าน ไม่นำเข้า")
                  .arg(line, QString::number(shape.fields), ColumnLetters(read.lastColumn)),
              shape.rawFields + 1, LineProblem::ToTheEnd, false});
    else if (send && layoutColumns == 0 && shape.fields > 1 && shape.rawFields < m_widest)
        // The run writes the columns the line holds; only one that reads a
        // column past them lists it.
        told({u("บรรทัดที่ %1 ของแฟ้มมี %2 ช่องข้อมูล ไม่ถึงคอลัมน์ %3 (ถ้านำเข้าคอลัมน์ %3 เป็นต้นไป บรรทัดนี้ไม่นำเข้า)")
                  .arg(line, QString::number(shape.fields), ColumnLetters(shape.rawFields + 1)),
              shape.rawFields + 1, LineProblem::ToTheEnd, false});
    return found;
}

QString TextLineChecks::problem(int row, const ColumnsRead &read) const
{
    const auto found = lines.find(row);
    if (found == lines.end())
        return {};
    const std::vector<LineProblem> problems = lineProblems(found->second, read, false);
    return problems.empty() ? QString() : problems.front().text;
}

std::vector<LineProblem> TextLineChecks::workbookProblems(int row, int idColumn) const
{
    const auto found = lines.find(row);
    return found == lines.end() ? std::vector<LineProblem>{} : lineProblems(found->second, ColumnsRead{idColumn, 0, {}}, true);
}
