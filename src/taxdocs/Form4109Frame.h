#pragma once

#include "foundation/ThaiDate.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TDatFrm;
class TPrintControl;
namespace db {
class Dataset;
class Field;
}

// The frame that form 4109 and its old-and-new-rates form share: the page
// heading with the staff-type tick boxes, the eight-column table, the unit and
// sub-unit headings, the two-line entry with its position wrapped in column 3,
// and the room test before each entry.

// What both forms print of a person besides the amounts.
struct Form4109Person
{
    // Headings before the entry, each where its own code changed.
    bool newUnit = false;
    bool newSubUnit = false;
    QString unitName;
    QString subUnitName;
    QString number;   // NOPOSIT
    QString nameLine; // SUR and the first part of NAME, no blank between
    QString surname;  // the rest of NAME
    QString position; // PositionName
};

// Reads the persons of the forms from a walk over data.SalTbl: whether the
// current person is payable, and his part of the entry.  The unit and sub-unit
// headings follow the persons read, both starting as "xx" so that the first
// person gets them; a name is looked up only when its code changes.
class Form4109Reader
{
public:
    explicit Form4109Reader(TDatFrm &data);

    bool payable() const;
    Form4109Person person();
    const db::Field &field(const char *name) const;

private:
    TDatFrm &m_data;
    db::Dataset &m_persons;
    const db::Field &m_backTax, &m_fStatus, &m_number, &m_sur, &m_name, &m_dCode, &m_sCode;
    QString m_unit = QStringLiteral("xx");
    QString m_subUnit = QStringLiteral("xx");
};

// A claim-basis value as the second line prints it: in brackets while
// System/Print is on; an empty text stays empty.
QString ClaimBasisText(const QString &text);

// Draws the frame on a page; the form's own class writes the amounts.
class Form4109Drawing
{
public:
    // widths and headings of the eight columns; the month and year in the
    // heading are those of month.
    Form4109Drawing(TPrintControl &printer, const QString &staffType, TDateTime month, std::vector<float> widths,
                    QStringList headings);

    // Every page of a form of count entries: the heading on each, the first
    // entry of a page always and each further one where it fits, the totals
    // line (closing false) at the foot of a full page, then the closing totals
    // line and the signature line of dots dots after the last entry.
    // person gives each entry's person, whose headings may need more room.
    void drawPages(std::size_t count, const std::function<const Form4109Person &(std::size_t)> &person,
                   const std::function<void(std::size_t)> &entry, const std::function<void(bool closing)> &totals,
                   int dots);
    // The unit and sub-unit headings the person needs.
    void places(const Form4109Person &person);
    // The number, the name's first line and the position wrapped in column 3
    // from the row's top; Y stays on the first line.
    void firstLine(const Form4109Person &person);
    // The name's second line.
    void secondLine(const Form4109Person &person);
    // Below the entry's last line and below its position, whichever is lower.
    void endEntry();
    // Closes the table: rules over every column from its top; the rules'
    // end becomes the top of what follows.
    void closeTable();
    // Rules and a bottom rule over columns first..last from the table top.
    void closeCells(int first, int last);
private:
    // The page heading and the table's head; the rows start below it.
    void heading();
    // True while an entry of up to five lines, or of the lines its headings
    // take and its own two, fits above the carried totals.
    bool hasRoom(const Form4109Person &person);
    // The lines of a unit's or sub-unit's heading: it may take three lines
    // of the name column rather than be set smaller.
    int placeLines(const QString &text);
    static QString unitHeading(const Form4109Person &person);
    static QString subUnitHeading(const Form4109Person &person);
    // "ลงชื่อ" with dots and "ผู้เบิก" at 4 in.
    void signature(int dots);

    TPrintControl &p;
    const QString c;
    const QString monthText;
    const std::vector<float> widths;
    const QStringList headings;
    float top = 0;
    float positionBottom = 0;
};
