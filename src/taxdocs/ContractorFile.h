#pragma once

#include "foundation/ThaiDate.h"

#include <QByteArray>
#include <QString>

class TDatFrm;
namespace db {
class Dataset;
}

// Government and temporary employees paid as service contractors
// ("จ้างเหมาบริการ") get the withholding certificate of form 4235 instead of
// the section 50 bis one, and the web certificate service takes the same data
// as a ".vpd" file.  Both read what the officer typed in the contractors'
// window.

struct ContractorDetails
{
    QString paymentType;  // "ประเภทเงินที่จ่าย", kept in VEMP/TYPES
    QString claimNumber;  // "เอกสารขอเบิกเงินเลขที่"
    TDateTime claimDate = 0; // "ลงวันที่"
    bool governmentEmployees = false; // staff type 2
    bool temporaryEmployees = true;   // staff type 4
};

// " WHERE " and the staff-type condition of the ticked boxes, or nothing when
// neither is ticked (everybody).  Constant text: nothing typed reaches it.
QString ContractorCondition(const ContractorDetails &details);
// Every row of TB_SALARY of those staff types in PID order, whatever the
// print window's scope, the suspended and those kept for tax included.
QString ContractorSelectionSql(const ContractorDetails &details);

// The person's address as the file and the certificate print it; the file
// puts a single blank before the postcode.
QString ContractorAddress(const db::Dataset &person, bool forFile);
// EMPDATE as "1  ตุลาคม  2566"; empty for an empty date.  A text that is no
// date raises ConvertError.
QString ContractDateText(const db::Dataset &person);

// One line of the ".vpd" file for the current row, with its CR LF: PID,
// address, contract number, contract date, claim number, claim date and
// payment type joined by "|", in the single-byte code page.  A "|", CR or LF
// inside a field becomes a blank, so a line always has its seven fields.
QByteArray VpdLine(const db::Dataset &person, const ContractorDetails &details);

// "v" + two-digit month + Buddhist-era year + ".vpd", in Arabic digits.
QString VpdFileName(int month, int year);

// The file of every selected person, with a progress window; count says how
// many lines it holds (none: nothing to write).
struct VpdFile
{
    QByteArray bytes;
    int count = 0;
};
VpdFile BuildVpdFile(TDatFrm &data, const ContractorDetails &details);
