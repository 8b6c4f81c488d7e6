#pragma once

#include "registers/WebFiles.h"

#include <QString>
#include <QStringList>

#include <vector>

class QWidget;
namespace db {
class Dataset;
}

// The runs of the PND 1 writers as the Revenue Department window (staff
// records) and the withholding window (TB_TAXTB) start them: the
// confirmation where the run asks one, the save dialog with its proposed
// name, the progress window, the file, the payees left out and the closing
// message.  A No or a cancel ends a run before anything is written; a
// database or file error ends it with nothing written and reaches the caller.

void RunPnd1TextOfPersons(QWidget *window, db::Dataset &persons, int taxYear);
void RunPnd1WorkbookOfPersons(QWidget *window, db::Dataset &persons, int taxYear);
void RunPnd1TextOfTaxRows(QWidget *window, db::Dataset &rows);
void RunPnd1WorkbookOfTaxRows(QWidget *window, db::Dataset &rows, const QString &windowTaxYear);

// A save dialog over window proposing a name, with its default suffix and
// filters ("Text File(s). (*.TXT)"), asking before it overwrites: the file as
// the dialog returns it, empty when cancelled.
QString AskSaveFile(QWidget *window, const QString &proposed, const QString &suffix, const QStringList &filters);

// The message list of the payees a file had to leave out, when there are any.
void ListLeftOut(QWidget *window, const std::vector<LeftOutLine> &leftOut);

// "บันทึกข้อมูล \"<file>\" เสร็จแล้ว" and "บันทึก \"<file>\" เสร็จแล้ว".
QString SavedDataText(const QString &path);
QString SavedText(const QString &path);
