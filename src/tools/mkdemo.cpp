// Developer tool: fills the database of a program folder with a small office,
// for screenshots and benchmarks.  The folder must hold the template KORVANE.FD_
// and the table script KORVANE.inc; the database is made from them when missing.
//
//   mkdemo <program folder> <persons> [all-in-one-scope]
//
// Persons go round the sub-units, or all into the first unit's first sub-unit
// with the third argument "one".

#include "foundation/DatUnt.h"
#include "tools/DemoOffice.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: mkdemo <program folder> <persons> [one]\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const int persons = QString::fromLocal8Bit(argv[2]).toInt();
    const bool oneScope = argc > 3 && QString::fromLocal8Bit(argv[3]) == u("one");
    QStringList errors;
    try {
        TDatFrm module(folder, DatFrmHooks{[&errors](const QString &m) { errors << m; }, {}});
        if (!errors.isEmpty() || !module.ZConnect.isConnected()) {
            std::fprintf(stderr, "mkdemo: %s\n", errors.join(u("\n")).toUtf8().constData());
            return 1;
        }
        demo::AddOffice(module.ZConnect, module.Config());
        demo::AddPersons(module.ZConnect, persons, oneScope);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "mkdemo: %s\n", e.what());
        return 1;
    }
    return 0;
}
