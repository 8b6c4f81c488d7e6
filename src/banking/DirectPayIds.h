#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <vector>

struct UnreadCode;
class TConfig;
class TDatFrm;
struct ReportScope;
namespace db {
class Dataset;
}

// The citizen IDs of the persons a direct-pay file or a printed form of the
// direct pay carries, checked before the command asks the officer anything
// (UnreadStoredCodes): every payable person of the scope whose stored PID does
// not read as a citizen ID, none stored included, is named in one refusal and
// the file is refused whole.  The department pays, deducts or bases the tax
// on the ID alone: a person left out would lose his pay or his debt without a
// word, and the printed form that totals a file refuses the same persons, so
// that the form and the file never disagree.

// Which of the payable persons of a walk the file carries, asked on the
// current row; made once for the query it walks (so that the pay
// calculation's fields are found once).
using CarriedPersons = std::function<std::function<bool()>(db::Dataset &persons, TConfig &config)>;

// Those with an amount above 0 of one of the direct-pay items.
CarriedPersons WithDirectPayAmount(const QList<int> &items);

// Every payable person of the scope (in the print window's order) the file
// carries whose PID does not read.
std::vector<UnreadCode> DirectPayUnreadIds(TDatFrm &dm, const ReportScope &scope, const CarriedPersons &carried = {});
// The refusal naming them (UnreadCodesRefusal of file); empty when every one reads.
QString DirectPayIdRefusal(TDatFrm &dm, const ReportScope &scope, const QString &file,
                           const CarriedPersons &carried = {});
