#pragma once

// What the report benchmarks share: an officer who answers every question
// with its first option, and in a side's process a report printed onto
// recorded pages of an A4 printer of 600 dpi, or its peer walk.

#include "foundation/DatUnt.h"
#include "printengine/FakePrinterDevice.h"
#include "printengine/PrintControl.h"
#include "printengine/PrintServices.h"
#include "registers/ReportCodes.h"
#include "registers/ReportDispatcher.h"
#include "registers/ReportPrompts.h"
#include "registers/ReportScope.h"

#include "BenchSupport.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace reportbench {

// Confirms, takes the first option of every chooser, keeps every proposed
// text and year and has no download site.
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
    std::optional<QString> typeText(const QString &, const QString &, const QString &start, BoxKind,
                                    const BoxRule &) override
    {
        return start;
    }
    bool dayPrompt(const QString &, int, std::uint16_t &, std::uint16_t &, std::uint16_t &) override { return true; }
    bool runDialog(const QString &, const ReportDialog &, QStringList &) override { return true; }
    void editSigner() override {}
    bool download(const QString &, const QString &) override { return false; }
};

// In a side's process: the report of that code printed through a dispatcher
// of codes with officer onto recorded A4 pages, as the print window's command
// runs it, list query included; the page count, or -1 when nothing was shown.
// The pages and pages per second go to the parent as a note.  preview, when
// given, gets the pages where the preview would show them (a PDF made of them,
// say).
inline std::int64_t printToPages(TDatFrm &data, ReportCodes &codes, ReportPrompts &officer, int code,
                                 const std::function<void(TPrintControl &)> &preview = {})
{
    int pages = 0;
    printServices().makeDevice = [] {
        return std::make_shared<FakePrinterDevice>(FakePrinterDevice::fromInches(600, 8.27, 11.69, 0.17, 0.17, 0.17, 0.17));
    };
    printServices().showPreview = [&pages, &preview](TPrintControl &control) {
        pages = control.PageCount();
        if (preview)
            preview(control);
    };
    ReportDispatcher dispatcher(codes, officer);
    dispatcher.Data = &data;
    const auto t0 = std::chrono::steady_clock::now();
    dispatcher.PrintReport(code, PrintWindowChoice{});
    const double seconds = benchsupport::secondsSince(t0);
    printServices() = PrintServices{};
    if (pages > 0)
        benchsupport::sideNote(std::to_string(pages) + " pages, " + std::to_string(static_cast<int>(pages / seconds))
                               + " pages per second");
    return pages > 0 ? pages : -1;
}

// In a side's process: the peer of a report, the person list reopened on the
// print window's whole scope as the dispatcher does and walked, read called on
// every row; a sum of what was read.
inline std::int64_t walkScope(TDatFrm &data, const std::function<std::int64_t(TDatFrm &)> &read)
{
    db::Dataset &persons = data.SalTbl;
    ApplyReportFilter(persons, ReportScope{});
    std::int64_t length = 0;
    for (persons.first(); !persons.eof(); persons.next())
        length += read(data);
    return length;
}

} // namespace reportbench
