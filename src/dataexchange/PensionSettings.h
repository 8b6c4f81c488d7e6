#pragma once

#include <QString>
#include <QStringList>

class TConfig;

// What the pension import window offers and keeps: the kinds of amount a pension
// payment workbook carries, where each kind sits in the sheet (settings sector
// "ITax" + the kind's two-digit list position) and the columns it may go into.

// The kinds under their two headings; positions 0 and 8 are the headings.
QStringList PensionKindLines();
inline constexpr int PensionKindCount = 23;
// Headings of the kind list: the trimmed text begins with "***".
bool IsPensionKindHeading(const QString &line);
// The amount column a kind reads unless the office set another; empty for a heading.
QString PensionKindDefaultColumn(int kind);

// Where one kind is read from; the columns as typed (letters).
struct PensionLayout
{
    int firstRow = 14;
    int lastRow = 14;
    int detail = 0;     // 0 the first numeric detail row (incomes), 1 the second (deductions)
    QString amountColumn;
    QString orderColumn = QStringLiteral("B");
    QString idColumn = QStringLiteral("D");
    int targetPosition = 1; // the line of the target list
};

QString PensionSector(int kind); // "ITax01" .. "ITax22"
// The kind's stored layout, each item with its default.
PensionLayout ReadPensionLayout(TConfig &config, int kind);
// Stores the layout of the kind and the kind as the one chosen last ("ITax"/"7").
void StorePensionLayout(TConfig &config, int kind, const PensionLayout &layout);
// "ITax"/"7": the kind chosen last, 1 by default.
int LastPensionKind(TConfig &config);

// The target list: the income columns REC1..REC10, the expense columns
// PAY1..PAY34 and, for each stored LOAN item, "SLJ" + its item number, each
// group under a heading; every line the code, " - " and a caption.
QStringList PensionTargetLines(TConfig &config);
// Headings of the target list: the trimmed text begins with "*".
bool IsPensionTargetHeading(const QString &line);
// The code of a target line: the trimmed text before the first "-".
QString PensionTargetCode(const QString &line);
// The stored column a code writes or reads ("REC1" is SALARY1, "REC2".."REC10",
// "PAY1", "PAY3".."PAY34"); empty for anything else, PAY2 and the SLJ items included.
QString PensionTargetColumn(const QString &code);
// The item number of an "SLJ" code (0 for another code).
int PensionTargetItem(const QString &code);

// Why a layout or a target line cannot be used for an import (forImport) or a
// check; empty when it can.
QString PensionRunRefusal(const PensionLayout &layout, const QString &targetLine, bool forImport);
// The refusal of a heading chosen as target.
QString PensionHeadingTargetText(const QString &line);
