#pragma once

#include "banking/TransferPerson.h"
#include "foundation/Currency.h"
#include "foundation/ThaiDate.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class TConfig;

namespace db {
class Dataset;
}

// The Bank of Ayudhya (Krungsri) transfer file ".ATP": net pay less a fee per
// transfer, a header with the count and total, one detail per person, every
// record 128 bytes in the Thai code page and ended by CR LF; no trailer.

// The net transfer field of a detail, in digits.
inline constexpr int AtpAmountDigits = 11;
inline constexpr int AtpTotalDigits = 15;
inline constexpr int AtpRecordLength = 128;

// The window's entries, as the settings sector Krungsri keeps them.
struct AtpEntries
{
    QString branchCode;   // Edit1 "Branch Code"
    QString companyId;    // Edit2 "Company ID."
    QString companyName;  // Edit3 "Company Name"
    QString extCode;      // Edit4 "Ext. Code"
    Currency fee;         // Edit5 "หัก ค่าธรรมเนียม"
};

// Sector Krungsri, read with its defaults; the program never writes it.
AtpEntries ReadKrungsriSettings(TConfig &config);

// Why the codes cannot go into the file: the refusal of the first that
// KrungsriCodeRule does not take ("Branch Code \"1234\" ต้องมี 1 ถึง 3 หลัก"),
// or empty text.  The bank reads three-digit fields at fixed places: a longer
// code, or one with other characters, would move or spoil the rest of the
// record.  The file carries each code's digits as read, padded to three.
QString AtpEntriesProblem(const AtpEntries &entries);

// "ช่อง "หัก ค่าธรรมเนียม" "-5.00" ค่าธรรมเนียมต้องไม่ติดลบ …": a fee below 0,
// taken off the net pay, would pay every person more than the pay records hold.
QString NegativeFeeText(const QString &feeText);

// "B" + branch + "_" + company + ".ATP", of the codes as the window read them.
QString AtpProposedName(const QString &branchText, const QString &companyText);

// How one person stands in the file.
enum class AtpStatus { Reserved, BadAccount, Negative, Zero, Oversized, Transfer };
AtpStatus AtpStatusOf(const TransferPerson &person, Currency fee, Currency runningTotal);

// The calculation of the window's "คำนวณ".
class AtpCalculation
{
public:
    explicit AtpCalculation(Currency fee);
    void add(const TransferPerson &person);

    int TransferCount = 0;
    Currency TransferTotal;
    int Oversized = 0;
    QStringList ProblemList = NewProblemList();

    // A file is worth writing when something is transferred and no amount
    // was too large for it.
    bool SaveAllowed() const { return TransferTotal > Currency() && Oversized == 0; }

private:
    Currency m_fee;
};

// Builds the file.  The header carries the count and total of the details
// actually added, so it always agrees with them.
class AtpWriter
{
public:
    AtpWriter(const AtpEntries &entries, TDateTime transferDate);
    // The person's detail when he is transferred; false otherwise.
    bool add(const TransferPerson &person);
    int count() const { return m_count; }
    Currency total() const { return m_total; }
    QByteArray finish() const;

private:
    static QByteArray record(const QByteArray &assembled);

    AtpEntries m_entries;
    QByteArray m_branch, m_company, m_monthYear;
    TDateTime m_date;
    QByteArray m_details;
    int m_count = 0;
    Currency m_total;
};

// The file of every person transferred, in the dataset's order, written to
// path under a temporary name and renamed when complete.  Refuses (throws
// ConvertError with AtpEntriesProblem's text) codes that do not fit, and a
// fee below 0.
void WriteAtpFile(db::Dataset &persons, const AtpEntries &entries, TDateTime transferDate, const QString &path,
                  const std::function<void()> &step);
