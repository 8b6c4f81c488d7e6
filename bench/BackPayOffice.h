#pragma once

// The bench office made ready for the back-pay benchmarks: everybody's salary
// raised, and the back-pay list holding an entry for each person.

#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/LeftoverFiles.h"
#include "foundation/StartupSettings.h"
#include "foundation/ThaiDate.h"
#include "foundation/db/Connection.h"
#include "foundation/db/Transaction.h"
#include "payrecords/BackPayList.h"
#include "payrecords/Form4111Workbook.h"

#include <QDir>
#include <QFileInfo>

namespace backpayoffice {

inline BackPayConditions everybody()
{
    BackPayConditions c;
    c.start = EncodeDateBE(2566, 10, 1);
    c.end = EncodeDateBE(2567, 3, 31);
    c.orderDate = EncodeDateBE(2567, 4, 1);
    c.orderNumber = QStringLiteral("12/2567");
    return c;
}

inline void prepareOffice(db::Connection &connection)
{
    db::Transaction transaction(connection);
    connection.execute(QStringLiteral("update TB_SALARY set OSALARY1 = SALARY1 - 500, SAVRATE = 3"));
    transaction.commit();
    BuildBackPayList(connection, everybody());
}

// The office of a program folder made ready, with the settings as a new office has them.
inline void prepareFolder(const QString &folder)
{
    ResetSettingsToDefaults();
    TDatFrm data(folder);
    prepareOffice(data.ZConnect);
}

// The form 4111 workbook of the back-pay list, read again from the database
// as the back-pay tab's command finds it, saved into a folder of the
// officer's beside the program's folder, with the pending record the program
// keeps of a file written there; the number of entries.
inline std::int64_t saveForm4111(TDatFrm &data)
{
    data.BacTbl.close();
    data.BacTbl.open();
    const QDir program = QFileInfo(data.ZConnect.path()).dir();
    program.mkpath(QStringLiteral("office"));
    SetPendingRecordFolder(program.path());
    return SaveForm4111Workbook(data.BacTbl, 0, {CfgCompany, CfgProvince, 5, 2567, QStringLiteral("กบข.")},
                                program.filePath(QStringLiteral("office/form4111.xls")));
}

} // namespace backpayoffice
