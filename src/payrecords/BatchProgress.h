#pragma once

#include <QString>

#include <functional>

// What a batch over persons tells the progress window while it runs.  The core
// knows no window: the caller fills in what its window does, and a member left
// empty is skipped, so a batch without a window passes an empty progress.
struct BatchProgress
{
    std::function<void(const QString &title)> setTitle;
    std::function<void(int count)> setMax;
    std::function<void()> step;

    void title(const QString &text) const
    {
        if (setTitle)
            setTitle(text);
    }
    void max(int count) const
    {
        if (setMax)
            setMax(count);
    }
    void stepIt() const
    {
        if (step)
            step();
    }
};
