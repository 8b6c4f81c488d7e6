#include "taxdocs/gui/Pnd1Runs.h"

#include "foundation/db/Dataset.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/MesUnt.h"
#include "registers/RunProgress.h"
#include "taxdocs/Pnd1File.h"
#include "taxdocs/gui/WindowParts.h"

#include <QFileDialog>

#include <functional>
#include <memory>

namespace {

const QString Confirmation = QStringLiteral("ยืนยันจะส่งข้อมูลภาษีใช่หรือไม่ ?");
const QString TextName = QStringLiteral("PND1.TXT");
const QString WorkbookName = QStringLiteral("PND1.xls");

QStringList textFilters()
{
    return {QStringLiteral("Text File(s). (*.TXT)"), QStringLiteral("All File(s). (*.*)")};
}

QStringList workbookFilters()
{
    return {QStringLiteral("MS Excel File(s). (*.xls)"), QStringLiteral("All File(s). (*.*)")};
}

struct RunSteps
{
    bool confirm = false;
    QString proposed;
    QString suffix;
    QStringList filters;
    QString progressTitle;
};

// Steps 1, 2 and 4 to 6 of a run: the writer gets the chosen file and the
// progress; the outcome comes back, or nothing when the officer stopped.
std::optional<Pnd1Outcome> run(QWidget *window, db::Dataset &source, const RunSteps &steps,
                               const std::function<Pnd1Outcome(const QString &, const BatchProgress &)> &writer)
{
    if (steps.confirm && !ConfirmBox(window, Confirmation))
        return std::nullopt;
    const QString path = AskSaveFile(window, steps.proposed, steps.suffix, steps.filters);
    if (path.isEmpty())
        return std::nullopt;
    Pnd1Outcome outcome;
    {
        RunProgress progress(steps.progressTitle, source.recordCount());
        outcome = writer(path, progress.batch());
    }
    ListLeftOut(window, outcome.leftOut);
    return outcome;
}

RunSteps textRun(bool confirm, const QString &title)
{
    return {confirm, TextName, QStringLiteral("TXT"), textFilters(), title};
}

RunSteps workbookRun()
{
    return {true, WorkbookName, QStringLiteral("xls"), workbookFilters(), QStringLiteral("สร้างรายการภาษี")};
}

} // namespace

QString AskSaveFile(QWidget *window, const QString &proposed, const QString &suffix, const QStringList &filters)
{
    std::unique_ptr<QFileDialog> dialog(MakeFileDialog(window, QStringLiteral("SaveD"), true, suffix, filters));
    dialog->selectFile(proposed);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return QString();
    return dialog->selectedFiles().constFirst();
}

void ListLeftOut(QWidget *window, const std::vector<LeftOutLine> &leftOut)
{
    if (leftOut.empty())
        return;
    TMesFrm list(window);
    list.ShowList(LeftOutMessageList(leftOut));
}

QString SavedDataText(const QString &path)
{
    return QStringLiteral("บันทึกข้อมูล \"") + path + QStringLiteral("\" เสร็จแล้ว");
}

QString SavedText(const QString &path)
{
    return QStringLiteral("บันทึก \"") + path + QStringLiteral("\" เสร็จแล้ว");
}

void RunPnd1TextOfPersons(QWidget *window, db::Dataset &persons, const QString &taxYear)
{
    const std::optional<Pnd1Outcome> outcome =
        run(window, persons, textRun(true, QStringLiteral("สร้างรายการภาษี")),
            [&](const QString &path, const BatchProgress &progress) {
                return WritePnd1TextOfPersons(persons, taxYear, path, progress);
            });
    if (!outcome)
        return;
    if (outcome->written)
        InfoBox(window, QStringLiteral("สร้างแฟ้มข้อมูลภาษีเสร็จแล้ว"));
    else
        ErrorBox(window, QStringLiteral("ไม่มีข้อมูลสร้างไฟล์ตามข้อกำหนด โปรดตรวจสอบ"));
}

void RunPnd1WorkbookOfPersons(QWidget *window, db::Dataset &persons, const QString &taxYear)
{
    QString path;
    const std::optional<Pnd1Outcome> outcome =
        run(window, persons, workbookRun(), [&](const QString &chosen, const BatchProgress &progress) {
            path = chosen;
            return WritePnd1WorkbookOfPersons(persons, taxYear, chosen, progress);
        });
    if (outcome)
        InfoBox(window, SavedText(path));
}

void RunPnd1TextOfTaxRows(QWidget *window, db::Dataset &rows)
{
    QString path;
    const std::optional<Pnd1Outcome> outcome =
        run(window, rows, textRun(false, QStringLiteral("บันทึกภาษี")),
            [&](const QString &chosen, const BatchProgress &progress) {
                path = chosen;
                return WritePnd1TextOfTaxRows(rows, chosen, progress);
            });
    if (outcome)
        InfoBox(window, SavedDataText(path));
}

void RunPnd1WorkbookOfTaxRows(QWidget *window, db::Dataset &rows, const QString &windowTaxYear)
{
    QString path;
    const std::optional<Pnd1Outcome> outcome =
        run(window, rows, workbookRun(), [&](const QString &chosen, const BatchProgress &progress) {
            path = chosen;
            return WritePnd1WorkbookOfTaxRows(rows, windowTaxYear, chosen, progress);
        });
    if (outcome)
        InfoBox(window, SavedText(path));
}
