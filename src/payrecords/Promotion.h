#pragma once

#include "foundation/Currency.h"
#include "foundation/Globals.h"
#include "payrecords/BatchProgress.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <vector>

namespace db {
class Connection;
}

// Salary-step promotion: each person moves up the step table by the code of
// UPSALRAT, or by a percentage of the mid-point of the position's band.

// The columns of a person the promotion reads.
struct PromotionPerson
{
    std::int64_t id = 0;
    QString pid;
    bool pidNull = false;
    QString fullName;
    QString ptype, posit, noPosit;
    std::int64_t backTax = 0;
    QString path1, path2, fullPath, upSalRat;
    Currency salary1, salary2, upSalPer;
    OneBased<Currency, 11> rec;   // REC2..REC11, for the card additions
};

// One band of TB_PATHRATE: two salary ranges, each with its mid-point.
struct PathRateBand
{
    Currency r1Start, r1End, r1Middle, r2Start, r2End, r2Middle;
};

// The registers the promotion reads, read once for a whole run.
struct PromotionRegisters
{
    // PCODE → RCODE of TB_POSITION (the first row of a code).
    QHash<QString, QString> positionBands;
    // RCODE → its bands of TB_PATHRATE, in ID order.
    QHash<QString, std::vector<PathRateBand>> bands;
    // The step table TB_RATE: the salaries of each level in ascending order
    // (one row is half a step), the levels in the engine's text order.
    std::map<QString, std::vector<Currency>> steps;

    static PromotionRegisters Read(db::Connection &connection);
};

// What the promotion makes of one person.
struct PromotionResult
{
    enum class Kind {
        Promoted,   // a new level and salary
        OldOnly,    // code 5: only the previous level and salary are refreshed
        Listed,     // listed with the reason and left as it is
    };
    Kind kind = Kind::Listed;
    QString level;
    Currency salary;
    // FULLPATH takes fullPath (step mode, when the new level differs from it).
    bool setFullPath = false;
    QString fullPath;
    // The reason, as the error list shows it after the name.
    QString reason;
};

// The new level and salary of a person, or the reason there is none.  rCheck:
// a person at the top of a level who never moved on goes on into the next one.
PromotionResult PromotePerson(const PromotionPerson &person, const PromotionRegisters &registers, bool rCheck);

// The promotion panel's choices.
struct PromotionOptions
{
    // XCheck: record the result on the salary cards for month (1..12) of the
    // Buddhist-era budget year.
    bool cards = false;
    int month = 1;
    int budgetYear = 0;
    // RCheck.
    bool rCheck = false;
};

// Promotes every person of the database in ID order, persons reserved for tax
// certification left alone.  A person promoted (or with code 5) gets the
// previous level and salary refreshed and, with options.cards, a front row and
// the month on the back row of the budget year; a person who cannot be
// promoted is listed and left as he is.  One transaction: every row or, after
// a database error, none.  Returns the error list (message-list lines, headings
// first).
QStringList PromotionRun(db::Connection &connection, const PromotionOptions &options,
                         const BatchProgress &progress = {});

// Empties every person's promotion choice (UPSALRAT, UPSALPER); a person with
// none is left as he is.  Returns the persons changed.
std::int64_t ClearPromotionChoices(db::Connection &connection);
// The persons with a promotion chosen, whom ClearPromotionChoices changes.
std::int64_t CountPromotionChoices(db::Connection &connection);
// Copies every person's level and salary into the previous ones.
void CopyCurrentToOld(db::Connection &connection);
