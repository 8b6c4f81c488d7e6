#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace db {
class Connection;
}

// How a citizen ID from a sheet, a text file or a stored PID finds a pay row.
// Every import and posting goes through here, so an ID is cleaned one way and
// two pay rows that share an ID (a person with two posts, a copy made by
// mistake) never both take the same amount.

constexpr int CitizenIdLength = 13;

// An ID the citizen-ID reader takes (Thai or Arabic digits, dashes or blanks
// between the groups) is its 13 Arabic digits; any other text has characters
// below code 33 cut from both ends, every "-" and every blank removed, and
// its Thai digits made Arabic.  Nothing is cut off: an ID longer than 13
// characters is nobody's, and a cut one could be somebody else's.
QString CleanCitizenId(const QString &text);

// The cleaned ID is longer than a citizen ID can be.
inline bool CitizenIdTooLong(const QString &cleaned)
{
    return cleaned.size() > CitizenIdLength;
}

// "เลขประชาชนเกิน 13 หลัก (คอลัมน์ A)": the problem line's text for such an ID.
QString CitizenIdTooLongText(int column);

// One pay row of TB_SALARY as a citizen ID finds it.
struct PayRow
{
    std::int64_t id = 0;
    int backTax = 0; // BACKTAX: 1 kept for tax certification
    int status = 0;  // FSTATUS: 1 pay suspended
    QString title;   // SUR
    QString name;    // NAME

    bool payable() const { return backTax != 1 && status != 1; }
};

// Every pay row by its cleaned citizen ID, read in one pass (TB_SALARY has no
// index on PID, and a stored PID may hold dashes).  The rows of an ID stand in
// the order of the one rule: payable rows first, then the lowest ID; the first
// is the row an amount goes to.
class PayRowsByCitizenId
{
public:
    // Names (SUR, NAME) are read only when asked for: a batch that writes by
    // citizen ID and never shows a name saves converting 20,000 of each.
    enum class Names { Read, Skip };
    static PayRowsByCitizenId Read(db::Connection &connection, Names names = Names::Read);

    // The row the rule chooses for the cleaned ID; null for none.
    const PayRow *chosen(const QString &cleanedId) const;
    // Every row of the ID in the rule's order; null for none.
    const std::vector<PayRow> *rows(const QString &cleanedId) const;
    bool shared(const QString &cleanedId) const;

    const QHash<QString, std::vector<PayRow>> &all() const { return m_rows; }
    // Whether a batch that wrote these rows (IDs of TB_SALARY) wrote every row
    // the table had when read, those without a citizen ID included: then
    // there is no row left to zero and no need to look for one.
    bool everyRowIn(const QSet<std::int64_t> &written) const { return written.size() >= m_tableRows; }

private:
    QHash<QString, std::vector<PayRow>> m_rows;
    std::int64_t m_tableRows = 0;
};

// The rule on its own, for a reader of other columns: true when a should be
// chosen before b.
bool ChosenBefore(const PayRow &a, const PayRow &b);

// For a reader that walks the rows itself: keeps in chosen the row the rule
// prefers for key, and tells whether row became the key's choice.
bool ChooseRow(QHash<QString, PayRow> &chosen, const QString &key, const PayRow &row);

// The message-list line telling the officer an ID is shared:
// "เลขประชาชน … มี 2 รายการในแฟ้มข้อมูล บันทึกเฉพาะรายการลำดับ (ID) 12".
QString SharedCitizenIdText(const QString &cleanedId, const std::vector<PayRow> &rows);
