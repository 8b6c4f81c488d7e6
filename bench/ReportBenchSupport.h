#pragma once

// What the report benchmarks share: an officer who answers every question
// with its first option, and a main that runs the benchmarks on the bench
// office's data module (pay calculation on) with pages recorded for an A4
// printer of 600 dpi.

#include "foundation/DatUnt.h"
#include "foundation/StartupSettings.h"
#include "foundation/db/Engine.h"
#include "payrecords/PayInstall.h"
#include "printengine/FakePrinterDevice.h"
#include "printengine/PrintControl.h"
#include "printengine/PrintServices.h"
#include "registers/ReportPrompts.h"

#include "OfficeBench.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace reportbench {

// Confirms, takes the first option of every chooser, keeps every proposed
// text and has no download site.
class FirstOptions : public ReportPrompts
{
public:
    void showError(const QString &) override {}
    bool confirm(const QString &) override { return true; }
    bool selectOption(const QString &, const QString &, const QString &, int &index) override
    {
        index = 0;
        return true;
    }
    QString textPrompt(const QString &, const QString &, const QString &value) override { return value; }
    bool dayPrompt(const QString &, int, std::uint16_t &, std::uint16_t &, std::uint16_t &) override { return true; }
    bool runDialog(const QString &, const ReportDialog &, QStringList &) override { return true; }
    void editSigner() override {}
    bool download(const QString &, const QString &) override { return false; }
};

// The registered benchmarks on the bench office: data is its data module and
// pages the page count of the last preview while they run; report prints the
// figures afterwards.  1 when the office cannot be made.
inline int runOnBenchOffice(int argc, char **argv, TDatFrm *&data, int &pages, const std::function<void()> &report)
{
    return officebench::run(
        argc, argv,
        [&data, &pages](TDatFrm &module) {
            data = &module;
            printServices().makeDevice = [] {
                return std::make_shared<FakePrinterDevice>(
                    FakePrinterDevice::fromInches(600, 8.27, 11.69, 0.17, 0.17, 0.17, 0.17));
            };
            printServices().showPreview = [&pages](TPrintControl &control) { pages = control.PageCount(); };
        },
        [&data, &report] {
            printServices() = PrintServices{};
            data = nullptr;
            report();
        });
}

} // namespace reportbench
