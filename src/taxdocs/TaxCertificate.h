#pragma once

#include "foundation/Currency.h"
#include "foundation/ThaiDate.h"
#include "registers/SignerSettings.h"

#include <QString>

class TDatFrm;
class TPrintControl;
struct ReportRun;
namespace db {
class Dataset;
}

// The certificate of tax withheld at source under section 50 bis ("หนังสือ
// รับรองการหักภาษี ณ ที่จ่าย"): one portrait page per payee, drawn from the
// staff records (report code 6) or from the withholding data the Comptroller
// General's Department sends (code 217).

// What one page shows.  Texts are as printed; an empty fill-in stays empty.
struct CertificatePage
{
    int number = 0; // after "เลขที่" and after "ลำดับที่"
    QString payerId13;
    bool payerId13Drawn = true;
    QString payerName;
    bool payerId10Printed = true; // the 10-digit number and its label
    QString payerId10;
    QString payerAddress;
    QString payeeId13;
    QString payeeName;
    QString payeeTax10;
    bool payeeTax10Drawn = true;
    QString payeeAddress;
    int form = 0; // 0 "(1)  ภ.ง.ด. 1 ก." ticked, 1 "(2)  ภ.ง.ด. 1 ก.พิเศษ"
    QString period;
    Currency income;
    Currency tax;
    QString zeroTaxMark; // printed in place of the words for a tax of 0
    QString fund;        // the fund fill-in, "1,200.00" or empty
    QString socialSecurity;
    int linesBeforeSigner = 2;
    QString foot; // at the right under the frame
};

// What every page of one run shares: the signer and the e-filing address.
struct CertificateRun
{
    SignerSettings signer;
    QString efiling;
};

// Steps 1 to 16 of the page on the open page of printer, from its top margin.
void PrintCertificatePage(TPrintControl &printer, const CertificatePage &page, const CertificateRun &run);

// The page of the current person of a dataset over TB_SALARY with the pay
// calculation on it.  Without certifyFund (the officer's "ไม่รับรองเงินสะสม")
// the fund and social-security fill-ins stay empty.
CertificatePage CertificateOfPerson(const db::Dataset &person, int number, int periodMode, int form,
                                    bool certifyFund, TDateTime today, const QString &subUnitName);
// The page of the current row of the withholding data (TB_TAXTB).
CertificatePage CertificateOfImportedRow(const db::Dataset &row, int form);

// Code 6, answer 0: a certificate for every person of run.data.SalTbl, the
// persons kept only for tax certification and the suspended ones included.
// periodMode 0 prints the tax year, 1 the first and last month paid; the form
// is run.reportOption2 and the fund is certified when run.reportOption is 0.
void PrintTaxCertificates(ReportRun &run, int periodMode, TDateTime today);

// Code 217: the certificates of the withholding data, every row of
// run.data.TaxTbl when run.reportOption is 1, else its current row; form is
// the officer's choice of the box to tick.
void PrintImportedTaxCertificates(ReportRun &run, int form);
// What code 217 says when the withholding window holds no row to certify.
QString NoImportedCertificateText();
// The page of TaxTbl's current row.
void PrintImportedCertificatePage(TPrintControl &printer, TDatFrm &data, int form, const CertificateRun &run);
