#pragma once

#include "printengine/FakePrinterDevice.h"
#include "printengine/PrintControl.h"
#include "printengine/PrintServices.h"

#include <QString>

#include <memory>
#include <vector>

namespace printtest {

inline QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Letter at 600 dpi with unequal unprintable margins, so that every offset shows.
inline std::shared_ptr<FakePrinterDevice> letter600()
{
    return std::make_shared<FakePrinterDevice>(
        FakePrinterDevice::fromInches(600, 8.5, 11.0, 0.2, 0.25, 0.3, 0.35));
}

// The print services as the core has them: no windows.
struct ServicesReset
{
    ServicesReset() { printServices() = PrintServices{}; }
    ~ServicesReset() { printServices() = PrintServices{}; }
};

inline std::vector<const TDrawOp *> opsOf(const TMetaFile &page, TDrawOp::Kind kind)
{
    std::vector<const TDrawOp *> found;
    for (const TDrawOp &op : page.Ops()) {
        if (op.kind == kind)
            found.push_back(&op);
    }
    return found;
}

inline const TDrawOp &lastOp(const TMetaFile &page)
{
    return page.Ops().back();
}

} // namespace printtest
