#pragma once

#include "banking/PostTrfFile.h"
#include "foundation/Currency.h"
#include "foundation/ThaiDate.h"

#include <QString>

#include <functional>

namespace db {
class Dataset;
}

// POST.TRF and the Excel list of the Krung Thai Bank window, from the persons
// of the print window's scope.

struct KtbFileRequest
{
    PostTrfLayout layout;
    QString officeAccount;   // System/Bank Number
    QString officeName;      // System/Bank Name
    TDateTime transferDate = 0;
    QString filter;          // "เฉพาะสาขา"
    Currency checkTotal;     // the total of the last calculation
};

struct KtbFileOutcome
{
    bool written = false;
    // "สร้างแฟ้มข้อมูลเสร็จแล้ว", or why nothing was written.
    QString message;
};

// Builds the file from every person the calculation would count under the
// same filter, in the dataset's order, and writes it to path (a temporary name
// in the same folder, renamed when complete) only when its sum equals
// checkTotal.  An office account that is not ten digits is refused first,
// naming the setting, before any person is read.  step runs once per person.  Database and file errors are raised
// with nothing written.
KtbFileOutcome WriteKtbTransferFile(db::Dataset &persons, const KtbFileRequest &request, const QString &path,
                                    const std::function<void()> &step);

// The Excel 97-2003 list of the same transfers, whatever the filter: sheet
// "Data", name, account and amount, the sum on the row after the last.  step
// runs once per person; the file is replaced only when complete.
void WriteKtbExcelList(db::Dataset &persons, const QString &path, const std::function<void()> &step);

// "บันทึกไฟล์ "<path>" เสร็จแล้ว".
QString KtbExcelDoneText(const QString &path);
