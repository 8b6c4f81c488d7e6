#include "banking/DirectPayIds.h"

#include "banking/DirectPayAmounts.h"
#include "foundation/reading/CodeRules.h"
#include "foundation/DatUnt.h"
#include "foundation/StoredCodeCheck.h"
#include "foundation/db/Dataset.h"
#include "registers/PersonOrder.h"

#include <memory>

CarriedPersons WithDirectPayAmount(const QList<int> &items)
{
    return [items](db::Dataset &persons, TConfig &config) -> std::function<bool()> {
        auto amounts = std::make_shared<DirectPayAmounts>(persons, config, items);
        return [amounts, count = items.size()] {
            for (qsizetype i = 0; i < count; ++i)
                if (amounts->amount(i) > Currency())
                    return true;
            return false;
        };
    };
}

std::vector<UnreadCode> DirectPayUnreadIds(TDatFrm &dm, const ReportScope &scope, const CarriedPersons &carried)
{
    db::Dataset persons(&dm.ZConnect);
    OpenScopePersons(dm, persons, ReportFilterStatement(scope));
    const std::function<bool()> inFile = carried ? carried(persons, dm.Config()) : std::function<bool()>();
    StoredCodeWalk walk;
    walk.columns = {{QStringLiteral("PID"), CitizenIdRule(false)}};
    walk.carries = [&persons, &inFile] { return TDatFrm::IsPayable(persons) && (!inFile || inFile()); };
    return UnreadStoredCodes(persons, walk);
}

QString DirectPayIdRefusal(TDatFrm &dm, const ReportScope &scope, const QString &file, const CarriedPersons &carried)
{
    return UnreadCodesRefusal(DirectPayUnreadIds(dm, scope, carried), file);
}
