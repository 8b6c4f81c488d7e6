#pragma once

#include "foundation/gui/ProUnt.h"
#include "payrecords/BatchProgress.h"

// What a run of the cooperative windows tells its progress window.
inline BatchProgress WindowProgress(TProFrm &window)
{
    return BatchProgress{[&window](const QString &t) { window.SetTitle(t); }, [&window](int n) { window.SetMax(n); },
                         [&window] { window.StepIt(); }};
}
