/*
 * Takes a PND 1 export from the officer's click to its closing message. The four public runs
 * differ in their texts, their check for unreadable codes and their writer; each hands these to
 * the one helper, which lists the unreadable codes, asks for confirmation if told to, gets a file
 * name, calls the writer under a progress window and lists the payees left out. An empty result
 * means the run stopped and the officer has nothing more to be told, so the caller returns without
 * a message. No state is kept between runs.
 */
#include "taxdocs/gui/Pnd1Runs.h"

#include "foundation/db/Dataset.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/MesUnt.h"
#include "registers/RunProgress.h"
#include "foundation/StoredCodeCheck.h"
#include "taxdocs/Pnd1File.h"
#include "taxdocs/gui/WindowParts.h"

#include <QFileDialog>

#include <functional>
#include <memory>
#include <optional>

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

// What differs between a text run and a workbook run. textRun and workbookRun fill the fields by
// position, so a field added or moved here must be matched in both.
struct RunSteps
{
    bool confirm = false;
    QString proposed;
    QString suffix;
    QStringList filters;
    QString progressTitle;
};

// A run that went through: the file chosen and what the writer did.
struct Ran
{
    QString path;
    Pnd1Outcome outcome;
};

// Steps 1, 2 and 4 to 6 of a run: the writer gets the chosen file and the
// progress; nothing comes back when the officer stopped or the writer
// refused the run (said in an error box).
std::optional<Ran> run(QWidget *window, db::Dataset &source, const RunSteps &steps,
                       const std::vector<UnreadCode> &unread,
                       const std::function<Pnd1Outcome(const QString &, const BatchProgress &)> &writer)
{
    // Every payee whose stored code does not read, at once and before any
    // question: the officer may stop and correct them all in one go.
    if (!unread.empty()) {
        TMesFrm list(window);
        list.ShowList(Pnd1UnreadCodesList(unread));
    }
    // The question is asked only if the run wants one; with confirm false the save dialog comes
    // next.
    if (steps.confirm && !ConfirmBox(window, Confirmation))
        return std::nullopt;
    Ran ran;
    ran.path = AskSaveFile(window, steps.proposed, steps.suffix, steps.filters);
    if (ran.path.isEmpty())
        return std::nullopt;
    {
        // The inner block ends the progress object's life before any of the boxes below can open.
        // The record count of the source sets the length of the progress.
        RunProgress progress(steps.progressTitle, source.recordCount());
        // Nothing here catches an exception from the writer: it passes to the caller after the
        // progress object is destroyed.
        ran.outcome = writer(ran.path, progress.batch());
    }
    // A refusal is told here and turned into an empty result, so a caller that gets a Ran never
    // has to look at refused.
    if (!ran.outcome.refused.isEmpty()) {
        ErrorBox(window, ran.outcome.refused);
        return std::nullopt;
    }
    // Payees with an unreadable code were listed before the first question, so only those left out
    // for another reason are listed now. With two lines left out, one of them for its code, the
    // closing list shows one.
    std::vector<LeftOutLine> notNamed;
    for (const LeftOutLine &line : ran.outcome.leftOut)
        if (!line.unreadCode)
            notNamed.push_back(line);
    ListLeftOut(window, notNamed);
    return ran;
}

RunSteps textRun(bool confirm, const QString &title)
{
    return {confirm, TextName, QStringLiteral("TXT"), textFilters(), title};
}

RunSteps workbookRun()
{
    // Both workbook runs ask for confirmation, while textRun leaves that choice to its caller.
    return {true, WorkbookName, QStringLiteral("xls"), workbookFilters(), QStringLiteral("สร้างรายการภาษี")};
}

} // namespace

QString AskSaveFile(QWidget *window, const QString &proposed, const QString &suffix, const QStringList &filters)
{
    // The unique_ptr deletes the dialog on return; as a child of window alone it would stay until
    // that window is destroyed, one more for each run.
    std::unique_ptr<QFileDialog> dialog(MakeFileDialog(window, QStringLiteral("SaveD"), true, suffix, filters));
    dialog->selectFile(proposed);
    // An accepted dialog without a selected file counts as a cancel, which also keeps constFirst
    // from being called on an empty list.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return QString();
    return dialog->selectedFiles().constFirst();
}

void ListLeftOut(QWidget *window, const std::vector<LeftOutLine> &leftOut)
{
    // Without this check an empty message list would open after each run that left nobody out.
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

void RunPnd1TextOfPersons(QWidget *window, db::Dataset &persons, int taxYear)
{
    // The unreadable codes are collected while the arguments are built, before run shows anything.
    // The lambda may capture by reference because run calls it before returning.
    const std::optional<Ran> ran =
        run(window, persons, textRun(true, QStringLiteral("สร้างรายการภาษี")), Pnd1UnreadCodesOfPersons(persons),
            [&](const QString &path, const BatchProgress &progress) {
                return WritePnd1TextOfPersons(persons, taxYear, path, progress);
            });
    if (!ran)
        return;
    // A run can come back without a refusal and still have written no file, so written decides
    // between the success message and the error.
    if (ran->outcome.written)
        InfoBox(window, QStringLiteral("สร้างแฟ้มข้อมูลภาษีเสร็จแล้ว"));
    else
        ErrorBox(window, QStringLiteral("ไม่มีข้อมูลสร้างไฟล์ตามข้อกำหนด โปรดตรวจสอบ"));
}

void RunPnd1WorkbookOfPersons(QWidget *window, db::Dataset &persons, int taxYear)
{
    if (const std::optional<Ran> ran =
            run(window, persons, workbookRun(), Pnd1UnreadCodesOfPersons(persons),
                [&](const QString &path, const BatchProgress &progress) {
                return WritePnd1WorkbookOfPersons(persons, taxYear, path, progress);
            }))
        InfoBox(window, SavedText(ran->path));
}

void RunPnd1TextOfTaxRows(QWidget *window, db::Dataset &rows)
{
    // No confirmation is asked in this run. The code check is told the target, Text here and
    // Workbook in the run below, so that it matches the writer that follows.
    if (const std::optional<Ran> ran = run(window, rows, textRun(false, QStringLiteral("บันทึกภาษี")),
                                           Pnd1UnreadCodesOfTaxRows(rows, Pnd1Target::Text),
                                           [&](const QString &path, const BatchProgress &progress) {
                                               return WritePnd1TextOfTaxRows(rows, path, progress);
                                           }))
        InfoBox(window, SavedDataText(ran->path));
}

void RunPnd1WorkbookOfTaxRows(QWidget *window, db::Dataset &rows, const QString &windowTaxYear)
{
    if (const std::optional<Ran> ran =
            run(window, rows, workbookRun(), Pnd1UnreadCodesOfTaxRows(rows, Pnd1Target::Workbook),
                [&](const QString &path, const BatchProgress &progress) {
                // windowTaxYear is handed on as text, unlike the int year of the runs over
                // persons.
                return WritePnd1WorkbookOfTaxRows(rows, windowTaxYear, path, progress);
            }))
        InfoBox(window, SavedText(ran->path));
}
