#pragma once

#include "registers/FittedText.h"
#include "registers/SlipData.h"

#include <QImage>

#include <vector>

class TPrintControl;
struct SignerSettings;

// The compact slip's table, sized by the captioned income and expense columns:
// R rows (the captioned incomes and the back pay), the incomes in columns 1
// and 2, the captioned expenses in pairs of columns from column 3 on, R to a
// pair; four columns when the expenses fit beside the incomes.
struct CompactSlipLayout
{
    int incomes = 0;  // n, the captioned income columns
    int rows = 1;     // R = n + 1
    int expenses = 0; // m, the captioned expense columns
    int columns = 4;  // N
    // The column whose heading reads "รายการจ่าย".
    int expenseHeading = 3;

    // Few income captions and many expense captions can ask for more table
    // columns than a page holds; such a slip is printed in the first layout.
    bool fits() const;
};
CompactSlipLayout CompactSlipLayoutOf(const OneBased<IncomeColumn, 11> &incomes,
                                      const OneBased<QString, 34> &expenses);

// The month, year and running number in a slip's title (number 0: none).
struct SlipTitle
{
    int month = 1;
    int year = 0; // Buddhist era
    int number = 0;
};

// Draws salary slips on a page from the current Y: what the slips of one run
// share (the logo, the signer, the captions' sizes) is kept between them.
class SlipLayouts
{
public:
    // logo and signer may be null: slips without a logo, without a signer block.
    SlipLayouts(TPrintControl &printer, const QImage *logo, const SignerSettings *signer);

    // The first layout: eight equal columns, incomes and back pay beside three
    // groups of twelve expenses.  With showWithheld the parts of expense
    // columns 6..34 held back from this month follow the table.
    void PrintPaySlip(const SlipData &slip, const SlipTitle &title, bool showWithheld);
    // The second layout, sized by the captions; the first layout when they
    // ask for more columns than a page holds.
    void PrintPaySlipCompact(const SlipData &slip, const SlipTitle &title);

    const CompactSlipLayout &compactLayout() const { return m_compact; }
    // The Y above which the next slip ends (the cut mark's line for the first
    // slip of a page); 0 for the page's bottom limit.
    void setFoot(float foot) { m_foot = foot; }

private:
    void printTitle(const SlipTitle &title);
    void printInformation(const SlipData &slip);
    void rule(int first, int last, float y);
    void verticals(const std::vector<int> &leftEdges, int rightEdge, float top, float bottom);
    void caption(int column, const QString &text);
    void amount(int column, Currency value);
    void printWithheld(const SlipData &slip);
    void printSigner(int blockColumn, int lastColumn);

    TPrintControl &p;
    const QImage *m_logo;
    const SignerSettings *m_signer;
    CompactSlipLayout m_compact;
    FittedTexts m_texts;
    float m_foot = 0;
};
