/*
 * Works out which yearly copy belongs to a date or a typed year, and moves the data module's
 * connection onto another database file.
 */
#include "payrecords/TaxYearCopy.h"

#include "foundation/BackupRestore.h"
#include "foundation/DatUnt.h"

#include <QDir>

#include <cstdint>

int TaxYearOfCopy(TDateTime today)
{
    std::uint16_t year = 0, month = 0, day = 0;
    DecodeThaiDate(today, year, month, day);
    // April 2568 gives 2567 and May 2568 gives 2568, one month earlier than TaxYear turns.
    return month < 5 ? year - 1 : year;
}

QString TaxYearCopyPath(const QString &appDir, const QString &yearText)
{
    const QString name = backup::TaxYearDatabaseName(yearText);
    return name.isEmpty() ? QString() : QDir(appDir).filePath(name);
}

bool OpenDatabaseInstead(TDatFrm &data, const QString &path)
{
    data.UpgradeSchema(false);
    data.Disconnect();
    data.DatabaseFile().setDatabaseName(path);
    return data.DatabaseFile().OpenCurrentDatabase();
}
