#pragma once

#include "printengine/FakePrinterDevice.h"
#include "printengine/PrintControl.h"
#include "printengine/PrintServices.h"

#include <QString>

#include <gtest/gtest.h>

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

// A letter page at 600 dpi opened with 0.5 in margins, in AngsanaUPC 16 pt.
class OpenPageTest : public ::testing::Test
{
protected:
    ServicesReset reset;
    std::shared_ptr<FakePrinterDevice> device = letter600();
    TPrintControl pc{device};

    void SetUp() override
    {
        pc.SetMargins(0.5f, 0.5f, 0.5f, 0.5f);
        pc.BeginDoc();
        pc.SetFont(u("AngsanaUPC"), 16, 0, Qt::black);
    }

    const TMetaFile &page() const { return *pc.PageMetaFile(pc.PageCount()); }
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
