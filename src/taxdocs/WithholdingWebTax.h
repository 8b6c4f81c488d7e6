#pragma once

#include "foundation/ThaiDate.h"
#include "payrecords/BatchProgress.h"
#include "registers/WebFiles.h"

namespace db {
class Dataset;
}

// The web tax file (".tax") of the withholding data of the Comptroller
// General's Department: the web tax service's line, one for every row the
// withholding window lists from the first to the last, whatever its amounts.
// The line is the staff records' one (WebTaxLine) filled from TB_TAXTB: the
// certificate's number, the payer and the payee as the Department sent them,
// TAXYEAR as the period, income, tax and fund as money fields (empty for 0),
// payee type 1 and the signing date in full.  A "|", CR or LF in a field
// becomes a blank; a row the code page cannot hold is left out and listed.
// The rows' controls hear nothing meanwhile and the current row stays.
WebFileLines WebTaxLinesOfTaxRows(db::Dataset &rows, TDateTime signingDate, const BatchProgress &progress = {});

// The proposed name: "tax" + the tax-year field + ".tax".
QString WithholdingWebTaxFileName(const QString &yearText);
