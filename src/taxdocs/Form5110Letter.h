#pragma once

#include "foundation/ThaiDate.h"
#include "taxdocs/LetterParts.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class TConfig;
class TPrintControl;
namespace db {
class Connection;
}

// The cover letter ("หนังสือนำส่ง") that sends the forms 5110 of persons
// moving to the same office at the same time, report code 216.

// The letter's particulars the office keeps in the sector Signal; they are
// stored only when a letter is printed.
struct LetterSignals {
  QString refer;     // "Refer": "เรียน"
  QString to;        // "To": where the persons will be paid
  QString owner;     // "Owner": the section that writes the letter
  QString telephone; // "Telephone"
  QString fax;       // "Fax"
};
LetterSignals ReadLetterSignals(TConfig &config);
// All of them or none.
void WriteLetterSignals(TConfig &config, db::Connection &connection,
                        const LetterSignals &particulars);

// One person of the list: name, position and sub-unit as the officer left them.
struct LetterPerson {
  QString name;
  QString position;
  QString subUnit;
};

// The person of that ID as the list first shows it: title and name, the
// position's text and the name of the sub-unit (empty without one); nothing
// when there is no such person.
std::optional<LetterPerson> LetterPersonOf(db::Connection &connection,
                                           std::int64_t id);

// What the letter prints.
struct Form5110Letter {
  QString bookNumber;  // "ที่หนังสือนำส่ง"
  TDateTime date = 0;  // "หนังสือลงวันที่"
  QString orderCopies; // "แนบคำสั่ง … ชุด"
  std::vector<LetterPerson> persons;
  LetterSignals particulars;
  OfficeTexts office;
};

// The body's paragraph after its indent of blanks.
QString Form5110LetterBody(const Form5110Letter &letter);

// The letter on the open page of printer; the emblem from appDir when it is
// there.  A list longer than the page goes on over the next pages.
void PrintForm5110Letter(TPrintControl &printer, const QString &appDir,
                         const Form5110Letter &letter);
