#include "taxdocs/WithholdingWebTax.h"

#include "foundation/StrUtil.h"
#include "foundation/db/Dataset.h"
#include "taxdocs/ReportGuards.h"
#include "taxdocs/RowFields.h"

WebFileLines WebTaxLinesOfTaxRows(db::Dataset &rows, TDateTime signingDate, const BatchProgress &progress)
{
    const DatasetWalk walk(rows);
    const QString signed_ = ThaiDateText(false, signingDate);
    WebFileLines out;
    for (rows.first(); !rows.eof(); rows.next()) {
        progress.stepIt();
        WebTaxFields v;
        v.number = static_cast<int>(rows.field(QStringLiteral("ITEMNUM")).asInteger());
        v.officeTaxId = RowText(rows, "OWNTAX");
        v.officeName = RowText(rows, "OWNNAME");
        v.officeAddress = RowText(rows, "OWNADDR");
        v.pid = RowText(rows, "PUBID");
        v.name = RowText(rows, "PUBNAME");
        v.address = RowText(rows, "PUBADDR");
        v.period = RowText(rows, "TAXYEAR");
        v.income = RowMoney(rows, "MONEY");
        v.tax = RowMoney(rows, "TAX");
        v.fund = RowMoney(rows, "MONEYINP");
        v.payeeType = 1;
        v.signingDate = signed_;
        v.moneyAmounts = true;
        WebFields line = WebTaxLine(v);
        for (QString &field : line)
            field = FieldWithoutBreaks(field);
        const QString problem = WebLineProblem(line);
        if (problem.isEmpty())
            out.lines.push_back(std::move(line));
        else
            out.leftOut.push_back(LeftOutLine{v.name, v.pid, problem});
    }
    return out;
}

QString WithholdingWebTaxFileName(const QString &yearText)
{
    return QStringLiteral("tax") + FileNamePart(yearText) + QStringLiteral(".tax");
}
