#pragma once

#include <QString>

#include <functional>

// What a long register job shows while it runs: a titled stage of so many steps
// (0: a stage that counts nothing), then one step per row.  Either part may be
// empty, and a job runs the same without a window.
struct RegisterProgress
{
    std::function<void(const QString &title, int steps)> stage;
    std::function<void()> step;

    void begin(const QString &title, int steps) const
    {
        if (stage)
            stage(title, steps);
    }
    void advance() const
    {
        if (step)
            step();
    }
};
