#include "registers/gui/CustomRegisterReport.h"

#include "registers/CustomRegister.h"
#include "registers/ReportCodes.h"
#include "registers/gui/P10Unt.h"
#include "registers/gui/PrnUnt.h"

#include <stdexcept>

namespace {

void provide(ReportCodes &codes, std::function<ReportPrompts &()> prompts)
{
    codes.provide(
        10, [prompts](ReportRun &run) { CustomRegisterReport(run, prompts()); },
        [](QStringList &items) {
            TP10Frm designer(PrnFrm);
            return designer.Execute(items);
        });
}

} // namespace

void RegisterCustomRegister(ReportCodes &codes, ReportPrompts &prompts)
{
    provide(codes, [&prompts]() -> ReportPrompts & { return prompts; });
}

void RegisterCustomRegister(ReportCodes &codes)
{
    // The print window that runs the dispatcher answers; it is looked up when
    // the report runs, since the codes may be provided before it exists.
    provide(codes, []() -> ReportPrompts & {
        if (!PrnFrm)
            throw std::logic_error("the custom register is asked through the print window");
        return *PrnFrm;
    });
}
