#include "banking/DirectPayEdits.h"

#include "foundation/Config.h"
#include "foundation/DatUnt.h"
#include "foundation/MoneyText.h"
#include "foundation/StrUtil.h"
#include "foundation/TextCut.h"
#include "foundation/db/Transaction.h"

#include <QScopeGuard>

namespace {

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The column of a list line: the text before its first "-", trimmed.
QString columnOf(const QString &line)
{
    return line.section(QLatin1Char('-'), 0, 0).trimmed();
}

// One edit of the sector: its writes in one transaction, and the data module's
// channels read again whatever became of it.
template <typename Edit>
void inTransaction(TDatFrm &dm, Edit edit)
{
    const auto reload = qScopeGuard([&dm] { dm.ReloadDirectPayChannels(); });
    db::Transaction transaction(dm.ZConnect);
    edit(dm.Config());
    transaction.commit();
}

void writeChannel(TConfig &config, int k, const DirectPayChannel &channel, int storedMembers)
{
    using namespace slj6keys;
    config.WriteString(Sector(), ChannelName(k), channel.name);
    const int count = static_cast<int>(channel.members.size());
    for (int i = 1; i <= count; ++i)
        config.WriteString(Sector(), ChannelMember(k, i), channel.members.at(i - 1));
    for (int i = count + 1; i <= storedMembers; ++i)
        config.DeleteItem(Sector(), ChannelMember(k, i));
    config.WriteInteger(Sector(), ChannelCount(k), count);
}

// A debt row's column text ("37..ชื่อช่อง") with another item number in front.
QString renumbered(const QString &text, int item)
{
    const qsizetype dots = text.indexOf(QStringLiteral(".."));
    return QString::number(item) + (dots < 0 ? QString() : text.mid(dots));
}

} // namespace

bool FindColumnUse(TConfig &config, const QString &columnText, QString &where)
{
    where.clear();
    const QString column = columnOf(columnText);
    if (column.isEmpty())
        return false;
    const DirectPaySettings s = DirectPaySettings::Read(config);
    for (int k = 1; k <= s.channels.size(); ++k)
        for (const QString &member : s.channels.at(k - 1).members)
            if (columnOf(member) == column) {
                where = ChannelLine(k, s.channels.at(k - 1).name);
                return true;
            }
    for (int n = 1; n <= s.loanItems.size(); ++n)
        if (QString::number(s.loanItems.at(n - 1).number) == column) {
            where = QStringLiteral("รายการหลักลำดับที่ ") + QString::number(n) + QStringLiteral(" รหัส ")
                + s.loanItems.at(n - 1).code;
            return true;
        }
    for (int n = 1; n <= s.debtRows.size(); ++n)
        if (ItemCode(s.debtRows.at(n - 1).column) == column) {
            where = QStringLiteral("รายการ DEBT ลำดับที่ ") + QString::number(n);
            return true;
        }
    return false;
}

QString ColumnUsedText(const QString &line, const QString &where)
{
    return QStringLiteral("ช่องรายจ่าย ") + quoted(line) + QStringLiteral(" มีการกำหนดไว้ใน ") + quoted(where)
        + QStringLiteral(" อยู่ก่อนแล้ว");
}

QString ChannelUsedText(const QString &line, const QString &where)
{
    return QStringLiteral("ช่อง ") + quoted(line) + QStringLiteral(" ถูกใช้ใน ") + quoted(where)
        + QStringLiteral(" อยู่ ไม่สามารถลบได้");
}

QString LoanItemRefusal(TConfig &config, const QString &line, int itemCount)
{
    if (line.isEmpty())
        return QStringLiteral("ยังไม่ได้เลือกรายการเงินเดือน");
    if (itemCount >= MaxLoanItems)
        return QStringLiteral("มีรายการส่งข้อมูลครบ 30 รายการแล้ว ไม่สามารถเพิ่มได้อีก");
    QString where;
    if (FindColumnUse(config, line, where))
        return ColumnUsedText(line, where);
    return QString();
}

QString LoanCodeText(const QString &typed)
{
    return PadLeftZeros(typed.trimmed(), 5);
}

void SaveLoanItems(TDatFrm &dm, const QList<LoanItem> &items)
{
    using namespace slj6keys;
    inTransaction(dm, [&items](TConfig &config) {
        config.WriteInteger(Sector(), QStringLiteral("Count"), static_cast<int>(items.size()));
        for (int n = 1; n <= items.size(); ++n) {
            config.WriteInteger(Sector(), QString::number(n), items.at(n - 1).number);
            config.WriteString(Sector(), LoanCode(n), items.at(n - 1).code);
        }
    });
}

int AddChannel(TDatFrm &dm, const QString &name)
{
    using namespace slj6keys;
    int k = 0;
    inTransaction(dm, [&](TConfig &config) {
        k = config.ReadInteger(Sector(), QStringLiteral("SubCount"), 0) + 1;
        config.WriteInteger(Sector(), QStringLiteral("SubCount"), k);
        config.WriteString(Sector(), ChannelName(k), name);
    });
    return k;
}

QString AddChannelMember(TDatFrm &dm, int channel, const QString &columnLine)
{
    using namespace slj6keys;
    TConfig &config = dm.Config();
    if (channel < 1 || channel > config.ReadInteger(Sector(), QStringLiteral("SubCount"), 0)
        || columnLine.trimmed().isEmpty())
        return QStringLiteral("ยังไม่ได้เลือกช่องรวมรายจ่าย หรือช่องรายจ่ายที่ต้องการเพิ่ม");
    QString where;
    if (FindColumnUse(config, columnLine, where))
        return ColumnUsedText(columnLine, where);
    // The reports print the member's caption from its stored line: a line cut
    // to fit would print a cut caption, so the officer shortens it instead.
    if (const qsizetype excess = CharacterCount(columnLine) - TConfig::ValueLength; excess > 0)
        return MemberLineTooLongText(columnLine, excess);
    inTransaction(dm, [&](TConfig &c) {
        const int i = c.ReadInteger(Sector(), ChannelCount(channel), 0) + 1;
        c.WriteString(Sector(), ChannelMember(channel, i), columnLine);
        c.WriteInteger(Sector(), ChannelCount(channel), i);
    });
    return QString();
}

QString MemberLineTooLongText(const QString &columnLine, qsizetype excess)
{
    const qsizetype dash = columnLine.indexOf(QLatin1Char('-'));
    const QString column = columnOf(columnLine);
    const QString caption = dash < 0 ? columnLine : columnLine.mid(dash + 1).trimmed();
    // Put together, not through arg(): a caption may hold "%1" of its own.
    return QStringLiteral("ชื่อช่องรายจ่ายที่ ") + column + QLatin1Char(' ') + quoted(caption)
           + QStringLiteral(" ยาวเกินไป %1 ตัวอักษร: ช่องรวมรายจ่ายเก็บ \"").arg(excess) + column
           + QStringLiteral(" - ชื่อช่อง\" ได้ไม่เกิน %1 ตัวอักษร โปรดย่อชื่อช่องนี้ที่ \"รายการบัญชีรับ/จ่าย\" ก่อน")
                 .arg(TConfig::ValueLength);
}

void StoreChannelMembers(TDatFrm &dm, int channel, const QStringList &members)
{
    using namespace slj6keys;
    inTransaction(dm, [&](TConfig &config) {
        const int stored = config.ReadInteger(Sector(), ChannelCount(channel), 0);
        const int count = static_cast<int>(members.size());
        for (int i = 1; i <= count; ++i)
            config.WriteString(Sector(), ChannelMember(channel, i), members.at(i - 1));
        for (int i = count + 1; i <= stored; ++i)
            config.DeleteItem(Sector(), ChannelMember(channel, i));
        config.WriteInteger(Sector(), ChannelCount(channel), count);
    });
}

QString DeleteChannel(TDatFrm &dm, int channel)
{
    using namespace slj6keys;
    const DirectPaySettings s = DirectPaySettings::Read(dm.Config());
    const int last = static_cast<int>(s.channels.size());
    if (channel < 1 || channel > last)
        return QString();
    const QString line = ChannelLine(channel, s.channels.at(channel - 1).name);
    QString where;
    if (FindColumnUse(dm.Config(), line, where))
        return ChannelUsedText(line, where);
    const int deletedItem = 34 + channel;
    inTransaction(dm, [&](TConfig &config) {
        for (int j = channel; j < last; ++j)
            writeChannel(config, j, s.channels.at(j), static_cast<int>(s.channels.at(j - 1).members.size()));
        for (int i = 1; i <= s.channels.at(last - 1).members.size(); ++i)
            config.DeleteItem(Sector(), ChannelMember(last, i));
        config.DeleteItem(Sector(), ChannelName(last));
        config.DeleteItem(Sector(), ChannelCount(last));
        config.WriteInteger(Sector(), QStringLiteral("SubCount"), last - 1);
        // Items after the deleted channel keep pointing at the same channel.
        for (int n = 1; n <= s.loanItems.size(); ++n)
            if (s.loanItems.at(n - 1).number > deletedItem)
                config.WriteInteger(Sector(), QString::number(n), s.loanItems.at(n - 1).number - 1);
        for (int n = 1; n <= s.debtRows.size(); ++n) {
            const QString &column = s.debtRows.at(n - 1).column;
            const int item = ProgramTextInt(ItemCode(column));
            if (item > deletedItem)
                config.WriteString(Sector(), DebtCell(n, 1), renumbered(column, item - 1));
        }
    });
    return QString();
}

void StoreDebtRows(TDatFrm &dm, const QList<DebtRow> &rows)
{
    using namespace slj6keys;
    inTransaction(dm, [&rows](TConfig &config) {
        config.WriteInteger(Sector(), QStringLiteral("DebtCount"), static_cast<int>(rows.size()));
        for (int n = 1; n <= rows.size(); ++n) {
            const DebtRow &row = rows.at(n - 1);
            config.WriteString(Sector(), DebtCell(n, 1), row.column);
            config.WriteString(Sector(), DebtCell(n, 4), row.debtCode);
            config.WriteString(Sector(), DebtCell(n, 5), row.creditorCode);
            config.WriteString(Sector(), DebtCell(n, 6), row.creditorName);
        }
    });
}

void StoreBonusRows(TDatFrm &dm, const QList<BonusRow> &rows)
{
    const QString sector = QStringLiteral("Bonus");
    inTransaction(dm, [&](TConfig &config) {
        config.WriteInteger(sector, QStringLiteral("Count"), static_cast<int>(rows.size()));
        for (int r = 1; r <= rows.size(); ++r)
            for (int c = 1; c <= 3; ++c)
                config.WriteString(sector, QStringLiteral("C") + QString::number(c) + IntToStrZero(r, 2),
                                   rows.at(r - 1)[static_cast<std::size_t>(c - 1)]);
    });
}

void StorePayingUnitChoice(TDatFrm &dm, const QString &depart, const QString &province)
{
    const QString sector = QStringLiteral("Slj_x");
    inTransaction(dm, [&](TConfig &config) {
        config.WriteString(sector, QStringLiteral("Depart"), depart);
        config.WriteString(sector, QStringLiteral("Province"), province);
    });
}
