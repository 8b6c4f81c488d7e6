// The reduction tab's report menu and the import tab's print submenu: the
// printed reports go to the print window's dispatcher, the two workbooks are
// written by the deductions' core; here the file is asked for and the outcome told.

#include "payrecords/gui/MainUnt.h"

#include "deductions/ReductionWorkbooks.h"
#include "foundation/DatUnt.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/PaymoraApplication.h"
#include "payrecords/gui/BatchProgressWindow.h"

#include <functional>

namespace {

const QString excelFilter = QStringLiteral("SpreadSheet File(s). (*.xls)|*.xls|All File(s). (*.*)|*.*");

} // namespace

void TMainFrm::MenuItem9Click(int tag)
{
    if (m_reportPrinter)
        m_reportPrinter(tag, 0);
}

namespace {

// The workbook under the name as the dialog gave it; the person list comes back
// on its person however the writing ends.  True when written.
bool writeReductionWorkbook(TMainFrm *main, const QString &name,
                            const std::function<void(TDatFrm &, const QString &, const BatchProgress &)> &write)
{
    if (name.isEmpty() || !DatFrm)
        return false;
    TDatFrm &dm = *DatFrm;
    try {
        BatchProgressWindow progress(main);
        BatchProgress batch = progress.progress();
        batch.title(QStringLiteral("โปรดรอ"));
        write(dm, name, batch);
    } catch (const std::exception &e) {
        ErrorBox(main, PaymoraApplication::errorText(e));
        return false;
    }
    InfoBox(main, QStringLiteral("บันทึก \"") + name + QStringLiteral("\" เสร็จแล้ว"));
    return true;
}

} // namespace

void TMainFrm::MenuItem86Click()
{
    const QString name = ChooseSaveFile ? ChooseSaveFile(QStringLiteral("MS Excel(s). (*.xls)|*.xls|All File(s). (*.*)|*.*"))
                                        : QString();
    if (name.isEmpty() || !DatFrm || !PostShowingFault(DatFrm->SalTbl))
        return;
    writeReductionWorkbook(this, name, [](TDatFrm &dm, const QString &n, const BatchProgress &p) {
        WriteDeductibleLimitWorkbook(dm, n, p);
    });
    // The list is read again after a failure too, so that it never stays on the workbook's statement.
    ReloadPersonList(-1);
}

void TMainFrm::MenuItem136Click()
{
    const QString name = ChooseSaveFile ? ChooseSaveFile(excelFilter) : QString();
    if (name.isEmpty() || !DatFrm || !PostShowingFault(DatFrm->SalTbl))
        return;
    writeReductionWorkbook(this, name, [](TDatFrm &dm, const QString &n, const BatchProgress &p) {
        WriteLowTransferWorkbook(dm, n, p);
    });
}
