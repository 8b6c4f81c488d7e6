#pragma once

#include "banking/KtoRow.h"
#include "foundation/Currency.h"
#include "payrecords/BatchProgress.h"

#include <QString>

#include <cstdint>
#include <vector>

class TPrintControl;
struct ReportRun;
namespace db {
class Dataset;
}

// The rows of the column inquiry as plain values, for the hand-over to the KTB
// Online list and for report 230.

struct InquiryListRow
{
    std::int64_t id = 0;
    QString pid;
    QString sur;
    QString name;
    QString sname;
    QString bid;
    QString bankCode;
    QString email;
    QString telephone;
    Currency money;
};

// Every row of the open inquiry dataset, in its order; the cursor is left on the first row.
std::vector<InquiryListRow> ReadInquiryRows(db::Dataset &rows);

// The KTB Online list's rows: bank code and account by KtbHandOverAccount,
// columns 0 to 9 with 5 and 6 empty; one progress step each.
TransferRows InquiryTransferRows(const std::vector<InquiryListRow> &rows, const BatchProgress &progress = {});

// The inquiry list the window shows while it is open: report 230 reads it from
// here because the window lives only for one run.  rows is null when no list is open.
struct OpenInquiryList
{
    db::Dataset *rows = nullptr;
    QString itemText;
};
extern OpenInquiryList CurrentInquiryList;

// "ยังไม่ได้เลือกรายการข้อมูล": a report of a list the officer has not made
// (230 with no inquiry list open, 228 with no pension check run) has no rows
// to walk.
QString InquiryListMissingText();
// "ไม่มีรายชื่อในรายการข้อมูลที่เลือก": report 230 of an open inquiry list that
// lists nobody.
QString InquiryListEmptyText();

// Report 230: the listed persons under "รายละเอียด" + itemText, numbered across
// pages, each page closed by "ยกไป" and the last by "รวมทั้งสิ้น" with the running
// total.  An empty list draws nothing and raises NothingToPrint with
// InquiryListEmptyText().  Returns the total.
Currency PrintInquiryList(TPrintControl &printer, const QString &itemText, const std::vector<InquiryListRow> &rows);

// The report as the dispatcher runs it, over CurrentInquiryList (open).
void PrintInquiryList(ReportRun &run);
