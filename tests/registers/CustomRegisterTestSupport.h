#pragma once

// The custom register on a real database: the office of RegisterTest, a
// person of every kind of value, and the register drawn on A4 portrait pages
// as the dispatcher hands them over.

#include "registers/CustomColumn.h"
#include "registers/CustomRegister.h"
#include "registers/CustomValues.h"

#include "RegisterTestSupport.h"

#include <QFontMetrics>

namespace customtest {

using namespace registertest;
using reporttest::textsOn;

class CustomRegisterTest : public RegisterTest
{
protected:
    void SetUp() override
    {
        RegisterTest::SetUp();
        if (HasFatalFailure())
            return;
        setCaptions({{"REC1", "เงินเดือน"}, {"REC2", "เงินประจำตำแหน่ง"}, {"PAY1", "ภาษี"}, {"PAY3", "ฌกส."},
                     {"PAY6", "สหกรณ์ออมทรัพย์ครู"}, {"PAY12", "ธนาคารออมสิน"}});
        CfgCPK = Currency::baht(15);
    }

    // The line of income n, of expense n, of a back month.
    static QString income(int n) { return IncomeColumns[n].Caption + u("  (R%1)").arg(n); }
    static QString expense(int n) { return ExpenseCaptions[n] + u("  (P%1)").arg(n); }
    static QString backMonth(const char *entry, int month) { return u(entry) + u(" :%1").arg(month); }

    // The rows of the columns (their totals added up) or of lines, over the whole office.
    std::vector<CustomRow> rowsOf(std::vector<CustomColumn> &columns)
    {
        openScope();
        return CustomRegisterRows(*module, columns);
    }
    std::vector<CustomRow> rowsOf(const QStringList &lines)
    {
        std::vector<CustomColumn> columns = CustomColumns(lines);
        return rowsOf(columns);
    }

    // The register of lines on A4 portrait pages (kept as sample.pdf with PAYMORA_SAMPLE_OUT).
    std::vector<TMetaFile> registerOf(const QStringList &lines, const QString &heading = u("บัญชีสรุปจำนวนเงิน"),
                                      const QString &sample = QString())
    {
        openScope();
        ReportRun &r = runOn(poPortrait, 0);
        r.code = 10;
        r.items = lines;
        PrintCustomRegister(r, heading);
        return finishedPages(sample);
    }

    // Where a paper position (inches) lands on a recorded page, and a width in its pixels.
    int pageX(float inches) const { return page->InchToPixelX(inches) - page->MinLeft(); }
    int pixels(float inches) const { return page->InchToPixelX(inches); }
};

// The first text op of a page that reads text; null when there is none.
inline const TDrawOp *textOp(const TMetaFile &page, const QString &text)
{
    for (const TDrawOp &op : page.Ops())
        if (op.kind == TDrawOp::Text && op.text == text)
            return &op;
    return nullptr;
}

// A text's width in its page's pixels.
inline int widthOf(const TDrawOp &op)
{
    return QFontMetrics(op.font).horizontalAdvance(op.text);
}

} // namespace customtest
