#include "banking/KtoRows.h"

#include "banking/TypedAmount.h"
#include "foundation/reading/CodeRules.h"
#include "foundation/ConvertError.h"
#include "foundation/DatUnt.h"
#include "foundation/DelimitedFields.h"
#include "foundation/FieldText.h"
#include "foundation/MoneyText.h"
#include "foundation/StrUtil.h"
#include "foundation/db/Dataset.h"
#include "foundation/workbook/SheetAmount.h"

#include <QScopeGuard>
#include <QStringDecoder>

#include <limits>

namespace {

const KtoColumnLook Looks[KtoColumnCount] = {
    {"ธนาคาร", 50, 2},       {"เลขบัญชี", 100, 2}, {"ชื่อบัญชีผู้รับเงิน", 144, 0}, {"จำนวนเงิน", 70, 1},
    {"เลขประชาชน", 100, 2}, {"DDA Ref.", 60, 2},  {"Reference No.", 90, 2},    {"E-Mail", 140, 0},
    {"Telephone", 90, 0},    {"CODE", 50, 2},
};

// Krung Thai Bank, whose code a row without a bank gets; Government Savings
// Bank accounts are sixteen digits in the bank's own files.
const QString KrungThai = QStringLiteral("006");
const QString GovernmentSavings = QStringLiteral("034");
constexpr int SavingsAccountLength = 16;

// The cells a row's reading rules; the bank first, as it rules the account.
constexpr int DeclaredColumns[] = {KtoBank, KtoAccount, KtoAmount, KtoPid};

// Each declared cell its reading takes becomes the value read; a cell it
// refuses stays as it was, for the save to name.
void keepValuesRead(TransferRow &row)
{
    const QString bank = row[KtoBank];
    for (const int column : DeclaredColumns) {
        const TypedValue read = ReadKtoCell(column, bank, row[column]);
        if (read.taken())
            row[static_cast<std::size_t>(column)] = KtoCellText(column, read);
    }
}

} // namespace

const KtoColumnLook &KtoColumnLookOf(int column)
{
    return Looks[column];
}

Currency RowAmount(const TransferRow &row)
{
    return ReadTypedAmount(row[KtoAmount]).amount;
}

QString KtoCellPlace(int index, int column)
{
    return QStringLiteral("รายการที่ ") + QString::number(index + 1) + QStringLiteral(" ช่อง \"")
           + QString::fromUtf8(Looks[column].title) + QLatin1Char('"');
}

QString AmountCellRefusal(const TransferRow &row, int index)
{
    return TypedAmountProblemText(ReadTypedAmount(row[KtoAmount]), KtoCellPlace(index, KtoAmount), row[KtoAmount]);
}

QString BarCellRefusal(int index, int column)
{
    return KtoCellPlace(index, column) + QLatin1Char(' ') + BarRefusedText();
}

std::optional<Currency> RowsTotal(const TransferRows &rows)
{
    std::int64_t total = 0;
    for (const TransferRow &row : rows)
        if (__builtin_add_overflow(total, RowAmount(row).raw(), &total))
            return std::nullopt;
    return Currency::fromRaw(total);
}

QString RowsTotalText(const TransferRows &rows)
{
    const std::optional<Currency> total = RowsTotal(rows);
    return total ? KtoMoneyText(*total) : TooLargeTotalText();
}

QString TooLargeTotalText()
{
    return QStringLiteral("ยอดรวมเกินกว่าที่แสดงได้");
}

QString KtoMoneyText(Currency amount)
{
    return FormatFloat(QStringLiteral("###,###,###,##0.00"), amount);
}

bool IsKrungThaiRow(const TransferRow &row)
{
    return ArabicDigits(TrimBlanks(row[KtoBank])) == KrungThai;
}

BoxDeclaration KtoCellDeclaration(int column, const QString &bank)
{
    const QString title = QString::fromUtf8(Looks[column].title);
    switch (column) {
    case KtoBank: return {BoxKind::Code, CodeBoxRule(BankCodeRule(title)), title};
    case KtoAccount: {
        const QString code = TrimBlanks(bank);
        const CodeRule rule = code.isEmpty() || ArabicDigits(code) == KrungThai ? TransferAccountRule(title)
                                                                                : OtherBankAccountRule(title);
        return {BoxKind::Code, CodeBoxRule(rule), title};
    }
    case KtoPid: {
        CodeRule pid = CitizenIdRule();
        pid.noun = title;
        return {BoxKind::Code, CodeBoxRule(pid), title};
    }
    case KtoAmount: {
        // Any amount the list's files may carry: each export holds it to its
        // own field, and a negative net pay added from the records is shown.
        AmountRule amount;
        amount.limit = Currency::fromRaw(std::numeric_limits<std::int64_t>::max());
        amount.negativeAllowed = true;
        amount.blankAllowed = true;
        return {BoxKind::Amount, AmountBoxRule(amount), title};
    }
    default: break;
    }
    return {BoxKind::Text, {}, title};
}

TypedValue ReadKtoCell(int column, const QString &bank, const QString &text)
{
    const BoxDeclaration declared = KtoCellDeclaration(column, bank);
    return ReadTypedText(declared.kind, declared.rule, text);
}

QString KtoCellText(int column, const TypedValue &read)
{
    if (column == KtoAmount)
        return read.blank ? QString() : KtoMoneyText(read.amount);
    return read.text;
}

std::optional<KtoCellRefusal> RefusedKtoCell(const TransferRow &row)
{
    for (const int column : DeclaredColumns) {
        const TypedValue read = ReadKtoCell(column, row[KtoBank], row[column]);
        if (!read.taken())
            return KtoCellRefusal{column, read.problem};
    }
    return std::nullopt;
}

TransferRowReader::TransferRowReader(db::Dataset &persons)
    : m_persons(persons)
    , m_bankCode(persons.field(QStringLiteral("BANKCODE")))
    , m_bid(persons.field(QStringLiteral("BID")))
    , m_fullName(persons.field(QStringLiteral("FullName")))
    , m_net(persons.field(QStringLiteral("P_TOTAL3")))
    , m_pid(persons.field(QStringLiteral("PID")))
    , m_email(persons.field(QStringLiteral("EMAIL")))
    , m_telephone(persons.field(QStringLiteral("TELPHONE")))
    , m_id(persons.field(QStringLiteral("ID")))
{
}

TransferRow TransferRowReader::read() const
{
    TransferRow row;
    const QString bankCode = TrimBlanks(m_bankCode.asString());
    row[KtoBank] = bankCode.isEmpty() ? KrungThai : bankCode.left(3);
    // Older records part an account's digits with blanks, which the bank's
    // files drop as well.
    QString account = TrimBlanks(m_bid.asString());
    account.remove(QLatin1Char(' '));
    if (row[KtoBank].startsWith(GovernmentSavings) && account.size() < SavingsAccountLength)
        account = QString(SavingsAccountLength - account.size(), QLatin1Char('0')) + account;
    row[KtoAccount] = account;
    row[KtoName] = m_fullName.asString();
    row[KtoAmount] = KtoMoneyText(m_net.asCurrency());
    row[KtoPid] = m_pid.asString();
    row[KtoEmail] = m_email.asString();
    row[KtoTelephone] = m_telephone.asString();
    row[KtoCode] = QString::number(m_id.asInteger());
    // As a list file reads them back, so that a saved list reopens as it was.
    keepValuesRead(row);
    return row;
}

Currency TransferRowReader::net() const
{
    return m_net.asCurrency();
}

bool TransferRowReader::payable() const
{
    return TDatFrm::IsPayable(m_persons);
}

QString AlreadyListedText()
{
    return QStringLiteral(" อยู่ในรายการโอนแล้ว ไม่ได้เพิ่มซ้ำ");
}

QString EverybodyStatement()
{
    return QStringLiteral("select * from TB_SALARY order by NAME");
}

namespace {

// The person's ID a row carries, empty for none.
QString rowCode(const TransferRow &row)
{
    const QString code = TrimBlanks(row[KtoCode]);
    return code == QLatin1String("0") ? QString() : code;
}

// The citizen ID a row carries as its cell reads it, empty for none or one
// that reads as no citizen ID.
QString rowPid(const TransferRow &row)
{
    const TypedValue read = ReadKtoCell(KtoPid, row[KtoBank], row[KtoPid]);
    return read.taken() ? read.text : QString();
}

} // namespace

ListedPersons::ListedPersons(const TransferRows &rows)
{
    for (const TransferRow &row : rows)
        add(row);
}

bool ListedPersons::holds(const TransferRow &row) const
{
    const QString code = rowCode(row);
    if (!code.isEmpty() && m_codes.contains(code))
        return true;
    const QString pid = rowPid(row);
    return !pid.isEmpty() && m_pids.contains(pid);
}

void ListedPersons::add(const TransferRow &row)
{
    // A row with a CODE names its person by it; a citizen ID typed on it may
    // be another's, and only rows without one are known by their citizen ID.
    if (const QString code = rowCode(row); !code.isEmpty())
        m_codes.insert(code);
    else if (const QString pid = rowPid(row); !pid.isEmpty())
        m_pids.insert(pid);
}

int AppendPersons(db::Dataset &persons, AddEverybody choice, TransferRows &rows, const std::function<void()> &step)
{
    persons.disableControls();
    const auto enable = qScopeGuard([&persons] { persons.enableControls(); });
    const TransferRowReader reader(persons);
    ListedPersons listed(rows);
    int added = 0;
    for (persons.first(); !persons.eof(); persons.next()) {
        if (step)
            step();
        if (!reader.payable())
            continue;
        if (choice == AddEverybody::WithTransferOnly && reader.net() <= Currency())
            continue;
        TransferRow row = reader.read();
        if (listed.holds(row))
            continue;
        listed.add(row);
        rows.push_back(std::move(row));
        ++added;
    }
    return added;
}

QByteArray ListFileBytes(const TransferRows &rows, const std::function<void()> &step)
{
    QByteArray bytes;
    int index = 0;
    for (const TransferRow &row : rows) {
        if (step)
            step();
        for (int c = 0; c < KtoColumnCount; ++c) {
            if (c > 0)
                bytes += '|';
            // A line break in a cell would end the row in the middle, and a
            // blank in its place would not read back as the cell was.
            if (HasControlCharacter(row[c]))
                throw ConvertError(KtoCellPlace(index, c)
                                   + QStringLiteral(" มีอักขระควบคุม (เช่น ขึ้นบรรทัดใหม่หรือแท็บ) บันทึกรายการโอนไม่ได้ "
                                                    "กรุณาแก้ไขแล้วบันทึกอีกครั้ง"));
            bytes += DelimitedField(row[c], QLatin1Char('|')).toUtf8();
        }
        // A line the list's reading refuses would be left out on reopening,
        // and the transfers made from that list would miss it.
        if (const std::optional<KtoCellRefusal> refused = RefusedKtoCell(row))
            throw ConvertError(KtoCellPlace(index, refused->column) + QLatin1Char(' ') + refused->problem
                               + QStringLiteral(" บันทึกรายการโอนไม่ได้ กรุณาแก้ไขแล้วบันทึกอีกครั้ง"));
        bytes += "\r\n";
        ++index;
    }
    return bytes;
}

ListFileContents ReadListFile(const QByteArray &bytes, const std::function<void()> &step)
{
    // A byte-order mark some editors put first is no text of the first row.
    const QByteArray bom("\xEF\xBB\xBF");
    QList<QByteArray> lines = (bytes.startsWith(bom) ? bytes.mid(bom.size()) : bytes).split('\n');
    // The CR LF after the last line ends it; it starts no further row.
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    ListFileContents read;
    read.rows.reserve(static_cast<std::size_t>(lines.size()));
    for (qsizetype n = 0; n < lines.size(); ++n) {
        if (step)
            step();
        QByteArray &line = lines[n];
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        // The list is written in UTF-8; a list saved in the Thai code page by
        // another program would read as replacement marks and reach the bank so.
        // Each line is decoded on its own: U+FEFF opening it is its text.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        const QString text = utf8.decode(line);
        if (utf8.hasError())
            throw ConvertError(QStringLiteral("แฟ้มรายการโอน บรรทัดที่ ") + QString::number(n + 1)
                               + QStringLiteral(" ไม่ใช่ข้อความ UTF-8 (อาจบันทึกด้วยรหัสภาษาไทยแบบอื่น) อ่านรายการโอนไม่ได้"));
        const QStringList fields = SplitDelimitedFields(text, QLatin1Char('|'));
        const auto listLine = [&read, n](const QString &why) {
            if (read.listed.isEmpty())
                read.listed << QStringLiteral("2|20|80") << QStringLiteral("บรรทัดในแฟ้ม|ความผิดพลาด");
            read.listed << QString::number(n + 1) + QLatin1Char('|') + why;
        };
        if (fields.size() > KtoColumnCount) {
            listLine(QStringLiteral("มี ") + QString::number(fields.size())
                     + QStringLiteral(" ช่อง เกิน 10 ช่องของรายการโอน ไม่ได้อ่านรายการนี้ "
                                      "(ช่องที่มีเครื่องหมาย \"|\" ต้องอยู่ในเครื่องหมายคำพูด)"));
            continue;
        }
        TransferRow row;
        for (qsizetype c = 0; c < fields.size(); ++c) {
            const QString &cell = fields[c];
            if (HasControlCharacter(cell))
                throw ConvertError(QStringLiteral("แฟ้มรายการโอน บรรทัดที่ ") + QString::number(n + 1)
                                   + QStringLiteral(" ช่อง \"") + QString::fromUtf8(Looks[c].title)
                                   + QStringLiteral("\" มีอักขระควบคุม (เช่น ขึ้นบรรทัดใหม่หรือแท็บ) อ่านรายการโอนไม่ได้"));
            row[static_cast<std::size_t>(c)] = cell;
        }
        // A cell the grid would not take is no cell of the list: the line
        // is listed, and the rows read keep the values read.
        if (const std::optional<KtoCellRefusal> refused = RefusedKtoCell(row)) {
            listLine(refused->problem + QStringLiteral(" ไม่ได้อ่านรายการนี้"));
            continue;
        }
        keepValuesRead(row);
        read.rows.push_back(std::move(row));
    }
    return read;
}

QString BarRefusedText()
{
    return QStringLiteral("ไม่สามารถใช้เครื่องหมาย \"|\" ในรายการโอนได้");
}

bool HasControlCharacter(const QString &text)
{
    return BreaksARecord(text);
}

bool CellTextAllowed(const QString &text)
{
    return !text.contains(QLatin1Char('|'));
}
