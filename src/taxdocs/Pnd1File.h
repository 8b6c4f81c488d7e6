#pragma once

#include "foundation/workbook/Workbook.h"
#include "payrecords/BatchProgress.h"
#include "registers/WebFiles.h"
#include "taxdocs/Pnd1Record.h"

#include <QByteArray>
#include <QString>

#include <vector>

struct UnreadCode;
namespace db {
class Dataset;
}

// The Revenue Department's PND 1 files, "PND1.TXT" and "PND1.xls", each
// written from the staff records or from the withholding data of the
// Comptroller General's Department.  Every row of the source from the first
// to the last gives a record (persons kept only for tax certification and
// suspended persons too); a file is written whole under a temporary name and
// renamed, so that an error leaves no part of it and a file already there
// as it was.

// What a writer did: the lines or rows written, whether a file was written at
// all, and the payees left out and listed: a stored ID that is no ID of its
// length (Pnd1Record::refused, both files) or a line that would not survive
// the code page of agency files (the text file).  refused says why no file
// was written at all: the office's tax number in the settings is none
// (Pnd1Payer::refused).
struct Pnd1Outcome
{
    int records = 0;
    bool written = false;
    std::vector<LeftOutLine> leftOut;
    QString refused;
};

// The text of the file from records: a line per record in their order, the
// payees whose IDs were refused or whose line the code page cannot hold left
// out.
struct Pnd1Text
{
    QByteArray bytes;
    int lines = 0;
    std::vector<LeftOutLine> leftOut;
};
Pnd1Text Pnd1TextOf(const std::vector<Pnd1Record> &records);

// The workbook of records: one sheet "TaxData", no header, the first payee on
// the first row; text cells but for fields 18 and 19, numbers shown
// "###,###,###,##0.00"; an empty field is an empty cell.
workbook::Workbook Pnd1WorkbookOf(const std::vector<Pnd1Record> &records);

// The payees' stored codes a run would send that do not read, every row from
// the first to the last (the window's row kept), which the run names in one
// list before it asks anything: a citizen ID that does not read (of the staff
// records also none stored) leaves the payee out, a tax ID that does not read
// is sent as a blank one is (zeros) and never keeps him out.
std::vector<UnreadCode> Pnd1UnreadCodesOfPersons(db::Dataset &persons);
std::vector<UnreadCode> Pnd1UnreadCodesOfTaxRows(db::Dataset &rows, Pnd1Target target);
// The message list of them, each with what the file does with the payee.
QStringList Pnd1UnreadCodesList(const std::vector<UnreadCode> &unread);

// "PND1.TXT" from persons (a dataset over TB_SALARY with the pay calculation,
// as the print window's send command filtered it) for the Buddhist-era tax
// year read from the window's box.
// Without a line, or with an office's tax number that is none, no file is
// written and one already there stays as it was.  The controls of persons hear nothing
// meanwhile and it is back on its row afterwards.
Pnd1Outcome WritePnd1TextOfPersons(db::Dataset &persons, int taxYear, const QString &path,
                                   const BatchProgress &progress = {});
// "PND1.xls" from persons; written also without a row, never with an
// office's tax number that is none.
Pnd1Outcome WritePnd1WorkbookOfPersons(db::Dataset &persons, int taxYear, const QString &path,
                                       const BatchProgress &progress = {});
// "PND1.TXT" from the rows the withholding window lists; written also empty.
Pnd1Outcome WritePnd1TextOfTaxRows(db::Dataset &rows, const QString &path, const BatchProgress &progress = {});
// "PND1.xls" from those rows; windowTaxYear dates a row without a payment date.
Pnd1Outcome WritePnd1WorkbookOfTaxRows(db::Dataset &rows, const QString &windowTaxYear, const QString &path,
                                       const BatchProgress &progress = {});
