#pragma once

#include "foundation/Currency.h"

#include <QString>
#include <QStringList>

#include <vector>

class TPrintControl;
struct ReportRun;
struct SignerSettings;
namespace db {
class Dataset;
}

// The attachment sheets ("ใบแนบ") of the PND 1k return: eight payees a sheet
// with their numbers, names, income and tax, running totals that carry over
// from sheet to sheet, the payer's number, "k/n" and the signer on every sheet.

// One payee of the attachment.
struct Pnd1kAttachmentRow
{
    int sequence = 0;
    QString id;        // PID as stored
    QString firstName; // FullName up to its first blank (title and first name)
    QString surname;   // the rest; the whole name when it has no blank
    QString address;   // PersonAddress
    Currency income;   // P_TA1 + P_TA4 + P_TA5
    Currency tax;      // P_TA2
};

// One sheet: its payees and the totals over this and every earlier sheet.
struct Pnd1kAttachmentSheet
{
    int number = 0;
    std::vector<Pnd1kAttachmentRow> rows;
    Currency incomeToDate;
    Currency taxToDate;
};

// Every person of persons (any dataset over TB_SALARY with the pay
// calculation), in its order, eight to a sheet; each person steps the
// progress window "สร้างแบบพิมพ์ใบแนบ ภงด.".
std::vector<Pnd1kAttachmentSheet> Pnd1kAttachmentSheets(db::Dataset &persons);

// How the sheets are printed: onto the sheet picture "rd1_a.jpg" (ordinary
// form) or "rd1_sa.jpg" (special), or drawn by the program.
enum Pnd1kAttachmentLayout { Pnd1kAttachmentOnPicture = 0, Pnd1kAttachmentDrawn = 1 };

// Code 6, PND 1k, part 1, on landscape pages: the form is run.reportOption2;
// certificationDate is what the officer typed for the ordinary form on its
// picture (the date column), unused otherwise.
void PrintPnd1kAttachment(ReportRun &run, int layout, const QString &certificationDate);

// The sheets drawn in full (always the special form with the addresses).
void DrawPnd1kAttachment(TPrintControl &printer, const SignerSettings &signer,
                         const std::vector<Pnd1kAttachmentSheet> &sheets);

// The size of the signer's position lines on the picture sheets: 14 points,
// made smaller (by 2 above 10, else by 1, never below 8) while the widest
// line measured in "AngsanaUPC" is over 2.7 in.
int FitPositionFontSize(TPrintControl &printer, const QStringList &lines);
