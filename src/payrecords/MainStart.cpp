/*
 * Holds the decisions, texts and database steps of a program start: titles, the backup copy, the
 * tax month, the carrying over of reserved tax, the yearly copy and the update offer. Most
 * functions only decide or word something from the values passed in and leave the acting to the
 * caller. MakeBackupFolder, CopyDatabaseToBackup and CarryOverTaxReserve change files or data.
 * TaxReserveCarryOverDue tells whether CarryOverTaxReserve is called for, and that function resets
 * the stored month to 0 so that it is not due again.
 */
#include "payrecords/MainStart.h"

#include "foundation/BackupRestore.h"
#include "foundation/Config.h"
#include "foundation/ConvertError.h"
#include "foundation/Globals.h"
#include "foundation/StartupSettings.h"
#include "foundation/StrUtil.h"
#include "foundation/ValueRefusal.h"
#include "foundation/db/Connection.h"
#include "foundation/db/Transaction.h"
#include "foundation/schema/DatabaseFile.h"
#include "foundation/schema/FileCopy.h"
#include "foundation/workbook/SheetAmount.h"

#include <QDir>
#include <QFileInfo>

#include <cstdint>
#include <stdexcept>

QString ApplicationTitleAtStart()
{
    return QStringLiteral("Paymora 32/64B.");
}

QString ApplicationTitle()
{
    return QStringLiteral("Paymora 32/64B V.") + ProgramVersion();
}

QString MainWindowCaption(const QString &contact)
{
    return QStringLiteral("Paymora for Win32/64Bit V.") + ProgramVersion() + QStringLiteral(" . . .") + contact;
}

QString MakerContactText(TConfig &config)
{
    return config.ReadString(QStringLiteral("System"), QStringLiteral("Maker Contact"), QString());
}

QString MakerWebAddress(TConfig &config)
{
    return config.ReadString(QStringLiteral("System"), QStringLiteral("Maker Web"), QString());
}

// Throws when the folder cannot be made. A plain file named Backup does not pass the isDir test,
// so it ends in the same error.
void MakeBackupFolder(const QString &appDir)
{
    const QDir dir(appDir);
    const QString folder = dir.filePath(QStringLiteral("Backup"));
    if (!QFileInfo(folder).isDir() && !dir.mkpath(QStringLiteral("Backup")))
        throw std::runtime_error(
            QStringLiteral("ไม่สามารถสร้างโฟลเดอร์ \"%1\" ได้").arg(QDir::toNativeSeparators(folder)).toStdString());
}

bool CopyDatabaseToBackup(const QString &appDir)
{
    // Stands outside the try, so a missing folder that cannot be made reaches the caller as an
    // exception, while a failed copy only gives false.
    MakeBackupFolder(appDir);
    const QDir dir(appDir);
    const QString name = backup::LiveDatabaseName();
    try {
        // The copy is checked rather than the live file, which the check would
        // touch; only a copy that opens and reads replaces the last one.
        return schema::CopyFileKeepingTime(dir.filePath(name), dir.filePath(QStringLiteral("Backup/") + name),
                                           &schema::DatabaseReadable);
    } catch (const std::exception &) {
        // The copy is a convenience of every start; the previous one stays.
        return false;
    }
}

// The two steps exclude each other, as one needs persons and the other none. Tax month 0 with pay
// month 5 asks when there are persons and just records the month when there are none; tax month 4
// with no persons does neither.
TaxMonthStep DecideTaxMonthStep(int taxMonth, int payMonth, int persons)
{
    TaxMonthStep step;
    step.askUpdate = taxMonth != payMonth && persons > 0;
    step.recordPayMonth = taxMonth == 0 && persons == 0;
    return step;
}

// Month 0 means no reserve is held. The months are compared for difference, not order, so a
// reserve of month 12 is due in month 1.
bool TaxReserveCarryOverDue(int taxReservMonth, int payMonth)
{
    return taxReservMonth != 0 && taxReservMonth != payMonth;
}

int CarryOverTaxReserve(db::Connection &connection, TConfig &config, int payMonth)
{
    // Checked before anything else because the month goes into a column name in the SQL text
    // below.
    if (payMonth < 1 || payMonth > 12)
        throw std::out_of_range("pay month outside 1..12");
    const QString taxColumn = QStringLiteral("A2") + IntToStrZero(payMonth, 2);
    db::Transaction transaction(connection);
    // A database from before may keep a reserve PAY1 cannot carry on (the month's
    // backup keeps it in a DECIMAL(8,2)): the first such person is named and
    // nothing is carried over, the reserve staying for the officer to correct.
    const Currency limit = PayRowAmountLimit();
    // One row is enough, as the first person beyond the limit stops the whole carry-over before
    // any update.
    const db::Rows beyond = connection.fetchAll(
        QStringLiteral("select first 1 PID, NAME, TAXRESERV from TB_SALARY where FLAGS = 1 and abs(TAXRESERV) > ? "
                       "order by ID"),
        {limit});
    if (!beyond.empty()) {
        const db::Value &reserve = beyond.front()[2];
        const Currency amount = std::holds_alternative<Currency>(reserve) ? std::get<Currency>(reserve) : Currency();
        throw ConvertError(ValueRefusalText({RefusalValueText(beyond.front()[0]), RefusalValueText(beyond.front()[1])},
                                            StoredColumnCaption(QStringLiteral("TB_SALARY"), QStringLiteral("PAY1")), 0,
                                            AmountBeyondText(QStringLiteral("ภาษีที่สำรองไว้"), amount, limit),
                                            QStringLiteral("เรียกรายการภาษีกลับคืน")));
    }
    // TAXRESERV is cleared only after both columns have taken its value. FLAGS goes to 0 in the
    // same statement, so a second run finds no rows and cannot overwrite PAY1 with the cleared
    // reserve.
    const std::int64_t rows =
        connection.execute(QStringLiteral("update TB_SALARY set PAY1 = TAXRESERV, %1 = TAXRESERV, "
                                          "TAXRESERV = 0, FLAGS = 0 where FLAGS = 1")
                               .arg(taxColumn));
    config.WriteInteger(QStringLiteral("System"), QStringLiteral("Tax Reserv"), 0);
    transaction.commit();
    // Reset only once the commit has succeeded; after an exception the running program still holds
    // the old month.
    CfgTaxReserv = 0;
    return static_cast<int>(rows);
}

QString TaxReserveCarryOverMessage()
{
    return QStringLiteral("เนื่องจากมีรายการตกเบิกที่ได้สำรองภาษีไว้เมื่อเดือนก่อน\n"
                          "จำเป็นต้องเรียกรายการภาษีกลับคืน โปรดรอสักครู่");
}

// True from 16 to 31 December, until the year's file exists in appDir. An empty file name also
// means no offer.
bool YearlyCopyOffered(TDateTime today, const QString &appDir)
{
    std::uint16_t year = 0, month = 0, day = 0;
    DecodeThaiDate(today, year, month, day);
    if (month != 12 || day <= 15)
        return false;
    const QString name = backup::TaxYearDatabaseName(QString::number(year));
    return !name.isEmpty() && !QFileInfo::exists(QDir(appDir).filePath(name));
}

// The budget year starts in October: a decoded year of 2567 gives 2567 through September and 2568
// from October on.
int BudgetYear(TDateTime today)
{
    std::uint16_t year = 0, month = 0, day = 0;
    DecodeThaiDate(today, year, month, day);
    return month >= 10 ? year + 1 : year;
}

// An empty text means no version was announced. Otherwise the two versions are compared as exact
// text.
bool UpdateOffered(const QString &announcedVersion)
{
    return !announcedVersion.isEmpty() && announcedVersion != ProgramVersion();
}

QString UpdateOfferText(const QString &announcedVersion, const QString &webAddress)
{
    return QStringLiteral("มีการปรับปรุงโปรแกรมเป็นรุ่น ") + announcedVersion + QStringLiteral(" ซึ่งใหม่กว่า\n")
           + QStringLiteral("สามารถดูรายละเอียดที่ ") + webAddress + QStringLiteral("\n")
           + QStringLiteral("ต้องการอัพเดรทโปรแกรมหรือไม่ ?");
}

QStringList SalaryCardAdditionCaptions()
{
    QStringList captions;
    // Takes the first four columns among 2..11 marked TaxReserve, in column order; further ones
    // are left out.
    for (int n = 2; n <= 11 && captions.size() < 4; ++n)
        if (IncomeColumns[n].TaxReserve)
            captions << IncomeColumns[n].Caption;
    // Fills up to exactly four entries, so two marked columns give their two captions followed by
    // two dashes.
    while (captions.size() < 4)
        captions << QStringLiteral("-");
    return captions;
}
