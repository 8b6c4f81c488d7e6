#pragma once

#include "foundation/ThaiDate.h"

#include <QString>
#include <QStringList>

#include <functional>

class ReportPrompts;
class TDatFrm;

// What the print window's slip exports need of the windows besides the
// dispatcher's questions (ReportPrompts): the print window gives its save and
// folder dialogs, a test a script.
struct ExportWindows
{
    // The save dialog (SDD) proposing a name, with a filter such as
    // "Salary on WEB (*.upd)|*.upd|All File (*.*)|*.*" and a default suffix:
    // the chosen file as the dialog returns it, empty when cancelled.
    std::function<QString(const QString &proposed, const QString &filter, const QString &suffix)> saveFile;
    // The folder dialog (SLD): the chosen folder, empty when cancelled.
    std::function<QString()> chooseFolder;
    // An information box with an OK button.
    std::function<void(const QString &text)> information;
    // The message-list window with the persons a file had to leave out.
    std::function<void(const QStringList &lines)> messageList;
    // Keeps the pay history of a month (Buddhist-era year) once the web slip
    // file is written: TMainFrm.BackupPayMonth in the program.
    std::function<void(int month, int year)> savePayHistory;
};

// WebExportFile: mode 4 the web slip file of a month, mode 5 the web tax file
// of a tax year, each from the current row of data.SalTbl to its end as the
// print window's filter left it.  The questions come in the order the officer
// knows them and a cancel ends the run before anything is written; the file
// is written whole under a temporary name and renamed, the web slip file
// readable by its owner only, and the month's pay history is kept only after
// it.  Persons whose line would break the file are left out and listed.
void RunWebExportFile(TDatFrm &data, int mode, ReportPrompts &prompts, const ExportWindows &windows,
                      TDateTime today);

// ExcelSlipExport: the pay date, whether to send the withheld deductions and
// the folder, then one workbook per unit and sub-unit of the paid persons of
// data.SalTbl, and the message naming the files' prefix.
void RunExcelSlipExport(TDatFrm &data, ReportPrompts &prompts, const ExportWindows &windows, TDateTime today);
