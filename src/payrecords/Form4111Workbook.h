#pragma once

#include "foundation/Currency.h"
#include "foundation/ThaiDate.h"
#include "foundation/workbook/Workbook.h"
#include "payrecords/BatchProgress.h"

#include <QString>

#include <vector>

namespace db {
class Dataset;
}

// One entry of the back-pay list as form 4111 shows it.
struct Form4111Entry
{
    QString pid, fullName, noPosit, posit, comment;
    QString oPath, nPath;
    Currency oRate, nRate, pAdd, pPrice, kbk;
    QString stName, edName, pTime, cOrder, cName;
};

// The entries of the back-pay list in its order (by SAL_ID), one step each.  The walk runs
// with the list's controls off and leaves it on its last entry.
std::vector<Form4111Entry> Form4111EntriesOf(db::Dataset &list, const BatchProgress &progress = {});

// What the head of the form names.
struct Form4111Head
{
    QString office, province;
    int month = 1;      // the current month, 1..12
    int year = 0;       // its Buddhist-era year
    QString fundCaption; // the caption of expense column 2
};

// The head as the back-pay tab's command writes it on `day`: the office's name
// and province, that month, and the caption the office gives expense column 2.
Form4111Head Form4111HeadOn(TDateTime day);

// The sheet "Data" laid out like form 4111: the entries of staff type tag
// (1..4, by COMMENT) or all of them (0), a subtotal for a person of several
// entries, and the total of the persons written.
workbook::Workbook Form4111Workbook(const std::vector<Form4111Entry> &entries, int tag, const Form4111Head &head);
// The same sheet saved as the Excel 97-2003 file `path`, made row by row as
// it is laid out, never held as cells; the bytes are those SaveXls writes of
// Form4111Workbook.  Throws WorkbookError naming the file.
void SaveForm4111Workbook(const std::vector<Form4111Entry> &entries, int tag, const Form4111Head &head,
                          const QString &path);

// The entries of `list`, read as Form4111EntriesOf reads them, saved as the
// function above saves them: each entry is laid out as it is read, and the
// list is never held whole.  Gives the number of entries read.  A list that
// cannot be read to its end leaves no file (the old one stays); the writer's
// failure is thrown as above.
int SaveForm4111Workbook(db::Dataset &list, int tag, const Form4111Head &head, const QString &path,
                         const BatchProgress &progress = {});

// The name the workbook is written under: an ".xlsx" name loses its last
// character, since the workbook is always in the Excel 97-2003 format.
QString Form4111FileName(const QString &chosen);
