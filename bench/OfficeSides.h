#pragma once

// What the benchmarks that run each side as a process of its own on the bench
// office share: the side's process with the data module open, the office made
// ready once and kept as a copy to put back, and a side found once every
// round has reported.

#include "foundation/DatUnt.h"
#include "foundation/StartupSettings.h"
#include "foundation/db/Engine.h"
#include "payrecords/PayInstall.h"

#include "BenchOffice.h"
#include "BenchSupport.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstring>
#include <functional>

namespace officesides {

// In the side's process (arguments: the side's name, the office folder): the
// data module with the pay calculation on the office, then work timed from
// there on; 2 when the arguments are wrong or work returns a negative checksum.
inline int runSide(const QStringList &args, const std::function<std::int64_t(const QString &name, TDatFrm &data)> &work)
{
    if (args.size() != 2)
        return 2;
    db::prepareEngine();
    {
        ResetSettingsToDefaults();
        TDatFrm data(args[1]);
        InstallPayCalculation(data);
        const benchsupport::SideClock clock;
        const std::int64_t checksum = work(args[0], data);
        if (checksum < 0)
            return 2;
        clock.report(checksum);
    }
    db::shutdown();
    return 0;
}

// The office opened once, made ready by prepare and copied beside its database
// as "KORVANE.prepared": the copy's path, or an empty text when it failed.
inline QString preparedCopy(const benchoffice::BenchOffice &office, const std::function<void(TDatFrm &)> &prepare)
{
    {
        ResetSettingsToDefaults();
        TDatFrm data(office.folder());
        prepare(data);
    }
    const QString copy = QDir(office.folder()).filePath(QStringLiteral("KORVANE.prepared"));
    if (!QFile::copy(office.database(), copy)) {
        std::fprintf(stderr, "cannot copy the office database\n");
        return QString();
    }
    return copy;
}

// The side of that label once it has reported every round, or nothing.
inline const benchsupport::Side *completeSide(const std::vector<benchsupport::Side> &sides, const char *label,
                                               int rounds)
{
    for (const benchsupport::Side &side : sides)
        if (std::strcmp(side.label, label) == 0 && side.results.size() == static_cast<std::size_t>(rounds))
            return &side;
    return nullptr;
}

} // namespace officesides
