#include "taxdocs/TaxCertificate.h"

#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/MoneyText.h"
#include "foundation/StrUtil.h"
#include "payrecords/PersonAddress.h"
#include "payrecords/TaxPeriod.h"
#include "printengine/PrintControl.h"
#include "registers/FittedText.h"
#include "registers/ReportHelpers.h"
#include "registers/ReportRun.h"
#include "registers/SignatureBlock.h"
#include "taxdocs/ReportGuards.h"
#include "taxdocs/TaxFormHelpers.h"
#include "taxdocs/RowFields.h"

#include <QHash>

#include <algorithm>

namespace {

const QString MoneyPattern = QStringLiteral("###,###,###,##0.00");

// A number for its boxes.  Dashes go first: a number kept as
// "3-1001-00123-45-6" would otherwise be cut after its thirteenth character.
QString boxed(const QString &number, int boxes)
{
    return FitToWidth(RemoveChar(number, QLatin1Char('-')), boxes);
}

// The number of characters of a number without its dashes and blanks around.
qsizetype digitCount(const QString &number)
{
    return RemoveChar(number.trimmed(), QLatin1Char('-')).size();
}

QString withoutLeadingBlanks(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    return text.mid(i);
}

// The page's drawing, one step per method, sharing the page's left and right edges.
class CertificateDrawing
{
public:
    CertificateDrawing(TPrintControl &printer, const CertificatePage &page, const CertificateRun &run)
        : p(printer), page(page), run(run), lm(printer.LeftMargin()), rl(printer.RightLimit())
    {
    }

    void draw()
    {
        p.SetColumns({0.1f, 4.1f, 1.0f, 1.0f, 1.0f});
        copies();
        const float frameTop = p.GetY();
        p.DrawLine(1, lm, frameTop, rl, frameTop);
        p.SetY(frameTop + 0.1f);
        heading();
        payerBox();
        payeeBox();
        incomeTable();
        fundBox();
        paymentBox();
        signer();
        p.NewLines(2);
        p.DrawLine(1, lm, frameTop, lm, p.GetY());
        p.DrawLine(1, rl, frameTop, rl, p.GetY());
        p.DrawLine(1, lm, p.GetY(), rl, p.GetY());
        foot();
    }

private:
    void font(int size, int style) { p.SetFont(CfgPrintFont, size, style); }

    // A label followed by five blanks, then a fill-in of the given width.
    void labelledFillIn(const QString &label, const QString &value, float width)
    {
        p.WriteAt(label + QStringLiteral("     "), lm + 0.2f, p.GetY());
        p.TextInWidth(value, p.GetX(), p.GetY(), width, 0, true);
    }

    // A fill-in from the current X to 0.2 in before the right limit.
    void fillInToEdge(const QString &label, const QString &value)
    {
        p.WriteAt(label + QStringLiteral("     "), lm + 0.2f, p.GetY());
        p.TextInWidth(value, p.GetX(), p.GetY(), rl - 0.2f - p.GetX(), 0, true);
    }

    // A box's bold title on its first line; the box's top.
    float boxTitle(const QString &title)
    {
        const float top = p.GetY();
        font(14, fsBold);
        p.WriteAt(title, lm + 0.2f, top);
        font(14, 0);
        return top;
    }

    void closeBox(float top, bool gap)
    {
        p.DrawRectangle(1, false, lm + 0.1f, top, rl - 0.1f, p.GetY());
        if (gap)
            p.SetY(p.GetY() + 0.2f);
    }

    void copies()
    {
        font(12, 0);
        p.WriteLeft(QStringLiteral("ฉบับที่ 1  (สำหรับผู้ถูกหักภาษี ณ ที่จ่าย ใช้แนบพร้อมกับแบบแสดงรายการภาษี)"));
        p.NewLine();
        p.WriteLeft(QStringLiteral("ฉบับที่ 2  (สำหรับผู้ถูกหักภาษี ณ ที่จ่าย เก็บไว้เป็นหลักฐาน)"));
        p.NewLine();
    }

    void heading()
    {
        font(14, 0);
        const float y = p.GetY();
        p.WriteAt(QStringLiteral("เล่มที่"), 6.4f, y);
        p.TextInWidth(QString(), p.GetX(), y, 1.0f, 0, true);
        font(16, fsBold);
        p.SetY(y);
        p.WriteCenter(QStringLiteral("หนังสือรับรองการหักภาษี ณ ที่จ่าย"));
        font(14, 0);
        p.NewLine();
        // The Revenue Code by its name on the official form.
        p.WriteCenter(QStringLiteral("ตามมาตรา 50 ทวิ แห่งประมวลรัษฎากร"));
        p.WriteAt(QStringLiteral("เลขที่"), 6.4f, p.GetY());
        p.TextInWidth(QString::number(page.number), p.GetX(), p.GetY(), 1.0f, 2, true);
        p.NewLine();
    }

    void payerBox()
    {
        const float top = boxTitle(QStringLiteral("ผู้มีหน้าที่หักภาษี ณ ที่จ่าย .-"));
        p.WriteAt(QStringLiteral("เลขประจำตัวภาษี 13 หลัก"), 3.5f, top);
        if (page.payerId13Drawn)
            DrawIdInBoxes(p, boxed(page.payerId13, 13), false, 5.0f, top);
        p.NewLine();
        const float nameY = p.GetY();
        labelledFillIn(QStringLiteral("ชื่อ"), page.payerName, 3.0f);
        if (page.payerId10Printed) {
            p.WriteAt(QStringLiteral("เลขประจำตัวภาษี 10 หลัก"), 4.1f, nameY);
            DrawIdInBoxes(p, boxed(page.payerId10, 10), false, 5.6f, nameY);
        }
        p.NewLine();
        fillInToEdge(QStringLiteral("ที่อยู่"), page.payerAddress);
        p.NewLine();
        closeBox(top, true);
    }

    void payeeBox()
    {
        const float top = boxTitle(QStringLiteral("ผู้ถูกหักภาษี ณ ที่จ่าย .-"));
        DrawIdInBoxes(p, boxed(page.payeeId13, 13), false, 5.0f, top);
        p.NewLine();
        const float nameY = p.GetY();
        labelledFillIn(QStringLiteral("ชื่อ"), page.payeeName, 3.0f);
        p.WriteAt(QStringLiteral("เลขประจำตัวผู้เสียภาษีอากร"), 4.1f, nameY);
        if (page.payeeTax10Drawn)
            DrawIdInBoxes(p, boxed(page.payeeTax10, 10), false, 5.6f, nameY);
        p.NewLine();
        fillInToEdge(QStringLiteral("ที่อยู่"), withoutLeadingBlanks(page.payeeAddress));
        p.NewLine();
        const float y = p.GetY();
        p.WriteAt(QStringLiteral("ลำดับที่"), lm + 0.2f, y);
        p.TextInWidth(QString::number(page.number), p.GetX() + 0.01f, y, 1.0f, 2, true);
        p.WriteAt(QStringLiteral("ในแบบ"), p.GetX() + 0.01f, y);
        p.DrawCheckBox(QStringLiteral("(1)  ภ.ง.ด. 1 ก."), page.form == 0, 2.7f, y);
        p.DrawCheckBox(QStringLiteral("(2)  ภ.ง.ด. 1 ก.พิเศษ"), page.form == 1, 4.0f, y);
        p.DrawCheckBox(QStringLiteral("(3)  ภ.ง.ด. 2"), false, 5.5f, y);
        p.DrawCheckBox(QStringLiteral("(4)  ภ.ง.ด. 3"), false, 6.7f, y);
        p.NewLine();
        const float y2 = p.GetY();
        p.DrawCheckBox(QStringLiteral("(5)  ภ.ง.ด. 2 ก."), false, 2.7f, y2);
        p.DrawCheckBox(QStringLiteral("(6)  ภ.ง.ด. 3 ก."), false, 4.0f, y2);
        p.DrawCheckBox(QStringLiteral("(7)  ภ.ง.ด. 53"), false, 5.5f, y2);
        p.NewLine();
        closeBox(top, true);
    }

    void incomeTable()
    {
        const float top = p.GetY();
        const float line = p.LineHeight();
        p.DrawLine(1, p.ColumnLeft(2), top, p.ColumnRight(5), top);
        font(14, fsBold);
        p.WriteColumnCenter(3, QStringLiteral("วัน เดือน"));
        p.WriteColumnCenter(5, QStringLiteral("ภาษีที่หัก"));
        p.SetY(top + line / 2);
        p.WriteColumnCenter(2, QStringLiteral("ประเภทเงินได้พึงประเมินที่จ่าย"));
        p.WriteColumnCenter(4, QStringLiteral("จำนวนเงินที่จ่าย"));
        p.SetY(top + line);
        p.WriteColumnCenter(3, QStringLiteral("หรือปีภาษีที่จ่าย"));
        p.WriteColumnCenter(5, QStringLiteral("และนำส่งไว้"));
        p.NewLine();
        font(14, 0);
        const float r1 = p.DrawColumnLines(2, 5, top, true);

        // Baht and satang of the income in columns 4 and 5, of the tax in 6 and 7.
        p.SetColumns({0.1f, 4.1f, 1.0f, 0.8f, 0.2f, 0.8f, 0.2f});
        p.WriteColumnLeft(2, QStringLiteral("1.  เงินเดือน ค่าจ้าง เบี้ยเลี้ยง โบนัส ฯลฯ ตามมาตรา 40 (1)"));
        WriteColumnFitted(p, 3, 1, page.period);
        PrintBahtSatang(p, 4, page.income);
        PrintBahtSatang(p, 6, page.tax);
        p.NewLine();
        for (const QString &other : {
                 QStringLiteral("2.  ค่าธรรมเนียม ค่านายหน้า ฯลฯ ตามมาตรา 40 (2)"),
                 QStringLiteral("3.  ค่าแห่งลิขสิทธิ์ ฯลฯ ตามมาตรา 40 (3)"),
                 QStringLiteral("4. (ก)  ดอกเบี้ย ฯลฯ ตามมาตรา 40 (4) (ก)"),
                 QStringLiteral("     (ข)  เงินปันผล เงินส่วนแบ่งกำไร ฯลฯ ตามมาตรา 40 (4) (ข)"),
                 QStringLiteral("5.  การจ่ายเงินที่ต้องหักภาษี ณ ที่จ่าย ตามคำสั่งกรมสรรพากร"),
                 QStringLiteral("     ที่ออกตามมาตรา 3 เตรส เช่น เงินรางวัล ฯลฯ"),
                 QStringLiteral("6.  อื่น ๆ  (ระบุ)"),
             }) {
            WriteColumnFitted(p, 2, 0, other);
            p.NewLine();
        }
        const float r2 = p.DrawColumnLines(2, 7, r1, true);

        font(14, fsBold);
        p.WriteColumnRight(3, QStringLiteral("รวมเงินที่จ่ายและภาษีที่หักนำส่ง    "));
        PrintBahtSatang(p, 4, page.income);
        PrintBahtSatang(p, 6, page.tax);
        p.NewLine();
        p.DrawColumnLines(4, 7, r2, true);
        p.SetColumns({0.1f, 4.1f, 1.0f, 1.0f, 1.0f});

        p.WriteAt(QStringLiteral("รวมเงินภาษีที่นำส่ง (ตัวอักษร)"), lm + 0.5f, p.GetY() + 0.1f);
        const QString words = page.tax.isZero() ? page.zeroTaxMark
                                                : QStringLiteral("=") + BahtText(page.tax) + QStringLiteral("=");
        // A large tax in words keeps inside the box, fitted when it is longer.
        const float wordsX = p.GetX() + 0.5f;
        p.TextInWidth(words, wordsX, p.GetY(), p.ColumnRight(5) - p.CellInset() - wordsX, 0, false);
        font(14, 0);
        p.NewLine();
        p.DrawLine(1, p.ColumnLeft(2), r2, p.ColumnLeft(2), p.GetY());
        p.DrawLine(1, p.ColumnRight(5), r2, p.ColumnRight(5), p.GetY());
        p.DrawLine(1, p.ColumnLeft(2), p.GetY(), p.ColumnRight(5), p.GetY());
        p.SetY(p.GetY() + 0.2f);
    }

    void fundBox()
    {
        const float top = boxTitle(QStringLiteral("เงินที่จ่ายเข้า"));
        p.WriteAt(QStringLiteral("กบข./กสจ./กองทุนสงเคราะห์ครูโรงเรียนเอกชน"), p.GetX() + 0.2f, top);
        const QString socialLabel = QStringLiteral("บาท  กองทุนประกันสังคม");
        const QString baht = QStringLiteral("บาท");
        // The fill-ins are 1.0 in wide unless the words of the face in use
        // would push the line past its box; an amount needs about half that.
        const float rest = p.PixelToInchX(p.TextWidthThai(socialLabel) + p.TextWidthThai(baht));
        const float fill = std::min(1.0f, (rl - 0.15f - p.GetX() - rest) / 2);
        font(14, fsBold);
        p.TextInWidth(page.fund, p.GetX(), top, fill, 2, true);
        font(14, 0);
        p.WriteAt(socialLabel, p.GetX(), top);
        font(14, fsBold);
        p.TextInWidth(page.socialSecurity, p.GetX(), top, fill, 2, true);
        font(14, 0);
        p.WriteAt(baht, p.GetX(), top);
        p.NewLine();
        closeBox(top, true);
    }

    void paymentBox()
    {
        const float top = boxTitle(QStringLiteral("ผู้จ่ายเงิน"));
        // 0.2 in after the title, or less where the box's words would reach the next box.
        const QString withheld = QStringLiteral("(1)  หัก ณ ที่จ่าย");
        const float latest = 2.5f - 0.08f - 0.25f - p.PixelToInchX(p.TextWidthThai(withheld));
        p.DrawCheckBox(withheld, true, std::max(p.GetX() + 0.05f, std::min(p.GetX() + 0.2f, latest)), top);
        p.DrawCheckBox(QStringLiteral("(2)  ออกให้ตลอดไป"), false, 2.5f, top);
        p.DrawCheckBox(QStringLiteral("(3)  ออกให้ครั้งเดียว"), false, 4.0f, top);
        p.DrawCheckBox(QStringLiteral("(4)  อื่น ๆ (ระบุ)....................."), false, 5.5f, top);
        p.NewLine();
        closeBox(top, false);
    }

    void signer()
    {
        p.NewLines(2);
        p.WriteAt(QStringLiteral("ขอรับรองว่าข้อความและตัวเลขดังกล่าวข้างต้นถูกต้องตรงกับความจริงทุกประการ"), 2.2f,
                  p.GetY());
        p.NewLines(page.linesBeforeSigner);
        // The frame closes two lines below the block, the foot line under it.
        PrintSignatureBlock(p, run.signer, {2.8f, 4.3f, 6.2f}, true, p.BottomLimit() - 3.5f * p.LineHeight());
    }

    void foot()
    {
        p.SetY(p.GetY() + p.LineHeight() / 2);
        const QString efiling = QStringLiteral("สามารถยื่นแบบแสดงรายการภาษีได้ทาง ") + run.efiling;
        p.TextInWidth(efiling, lm, p.GetY(), rl - lm, 0, false);
        // The sub-unit at the right keeps clear of the address at the left.
        const float room = rl - lm - p.PixelToInchX(p.TextWidth(efiling)) - 0.3f;
        if (!page.foot.isEmpty() && p.PixelToInchX(p.TextWidthThai(page.foot)) <= room)
            p.WriteRight(page.foot);
        else if (!page.foot.isEmpty())
            p.TextInWidth(page.foot, rl - room, p.GetY(), room, 1, false);
    }

    TPrintControl &p;
    const CertificatePage &page;
    const CertificateRun &run;
    const float lm;
    const float rl;
};

CertificateRun certificateRun(TConfig &config)
{
    return CertificateRun{ReadSignerSettings(config), EfilingAddress(config)};
}

} // namespace

void PrintCertificatePage(TPrintControl &printer, const CertificatePage &page, const CertificateRun &run)
{
    CertificateDrawing(printer, page, run).draw();
}

CertificatePage CertificateOfPerson(const db::Dataset &person, int number, int periodMode, int form,
                                    bool certifyFund, TDateTime today, const QString &subUnitName)
{
    CertificatePage page;
    page.number = number;
    page.payerId13 = CfgTax13Digit;
    page.payerName = CfgCompany;
    page.payerId10 = CfgTax10Digit;
    page.payerAddress = CfgAddress;
    page.payeeId13 = RowText(person, "PID");
    page.payeeName = RowText(person, "FullName");
    page.payeeTax10 = RowText(person, "TID");
    page.payeeAddress = PersonAddress(person);
    page.form = form;
    page.period = TaxPeriodText(periodMode, person, today);
    page.income = RowMoney(person, "P_TA1") + RowMoney(person, "P_TA4") + RowMoney(person, "P_TA5");
    page.tax = RowMoney(person, "P_TA2");
    page.zeroTaxMark = QStringLiteral("-");
    if (certifyFund) {
        const QString contribution = FormatMoneyAs(MoneyPattern, RowMoney(person, "P_TA3"));
        switch (ProgramTextInt(ItemCode(RowText(person, "PTYPE")))) {
        case 1:
        case 3:
            page.fund = contribution;
            break;
        case 2:
        case 4:
            page.socialSecurity = contribution;
            break;
        default:
            break;
        }
    }
    page.linesBeforeSigner = 2;
    page.foot = QStringLiteral("หน่วยย่อย: ") + subUnitName;
    return page;
}

CertificatePage CertificateOfImportedRow(const db::Dataset &row, int form)
{
    CertificatePage page;
    page.number = static_cast<int>(row.field(QStringLiteral("ITEMNUM")).asInteger());
    page.payerId13 = RowText(row, "OWNTAX");
    page.payerId13Drawn = digitCount(page.payerId13) > 10;
    page.payerName = RowText(row, "OWNNAME");
    page.payerId10Printed = false;
    page.payerAddress = RowText(row, "OWNADDR");
    page.payeeId13 = RowText(row, "PUBID");
    page.payeeName = RowText(row, "PUBNAME");
    page.payeeTax10 = RowText(row, "PUBTAX");
    page.payeeTax10Drawn = digitCount(page.payeeTax10) == 10;
    page.payeeAddress = RowText(row, "PUBADDR");
    if (page.payeeAddress.trimmed().isEmpty())
        page.payeeAddress = CfgAddress;
    page.form = form;
    page.period = RowText(row, "TAXYEAR");
    page.income = RowMoney(row, "MONEY");
    page.tax = RowMoney(row, "TAX");
    page.zeroTaxMark = QStringLiteral("---");
    page.fund = FormatMoneyAs(MoneyPattern, RowMoney(row, "MONEYINP"));
    page.linesBeforeSigner = 3;
    return page;
}

void PrintTaxCertificates(ReportRun &run, int periodMode, TDateTime today)
{
    db::Dataset &persons = run.data.SalTbl;
    const DatasetWalk walk(persons);
    const SignerPicture picture(run.data.Config());
    const CertificateRun shared = certificateRun(run.data.Config());
    ReportProgress progress(QStringLiteral("หนังสือรับรองภาษี"), persons.recordCount());
    QHash<QString, QString> subUnits;
    int number = 0;
    persons.first();
    while (!persons.eof()) {
        progress.step();
        const QString dCode = RowText(persons, "DCODE");
        const QString sCode = RowText(persons, "SCODE");
        const QString key = dCode + QLatin1Char('\x1f') + sCode;
        auto subUnit = subUnits.find(key);
        if (subUnit == subUnits.end())
            subUnit = subUnits.insert(key, SchoolName(run.data, dCode, sCode));
        const CertificatePage page = CertificateOfPerson(persons, ++number, periodMode, run.reportOption2,
                                                         run.reportOption == 0, today, *subUnit);
        PrintCertificatePage(run.printer, page, shared);
        persons.next();
        if (!persons.eof())
            run.printer.NewPage();
    }
}

void PrintImportedCertificatePage(TPrintControl &printer, TDatFrm &data, int form, const CertificateRun &run)
{
    PrintCertificatePage(printer, CertificateOfImportedRow(data.TaxTbl, form), run);
}

QString NoImportedCertificateText()
{
    return QStringLiteral("ไม่มีรายการข้อมูลภาษีหัก ณ ที่จ่ายที่จะพิมพ์หนังสือรับรอง");
}

void PrintImportedTaxCertificates(ReportRun &run, int form)
{
    db::Dataset &rows = run.data.TaxTbl;
    // Without a row there is nobody to certify: said, never a page of nothing.
    if (!rows.isOpen() || rows.isEmpty())
        throw NothingToPrint(NoImportedCertificateText());
    const DatasetWalk walk(rows);
    const SignerPicture picture(run.data.Config());
    const CertificateRun shared = certificateRun(run.data.Config());
    if (run.reportOption != 1) {
        PrintImportedCertificatePage(run.printer, run.data, form, shared);
        return;
    }
    ReportProgress progress(QStringLiteral("หนังสือรับรองภาษี"), rows.recordCount());
    rows.first();
    while (!rows.eof()) {
        progress.step();
        PrintImportedCertificatePage(run.printer, run.data, form, shared);
        rows.next();
        if (!rows.eof())
            run.printer.NewPage();
    }
}
