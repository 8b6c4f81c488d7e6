#pragma once

#include <QString>

#include <functional>
#include <memory>

class QWidget;
class TProFrm;

// The progress window of a walk over the persons: shown with its title and
// one step per person, and gone when the walk ends, also by an error.
class WalkProgress
{
public:
    WalkProgress(QWidget *owner, const QString &title, int count);
    ~WalkProgress();
    WalkProgress(const WalkProgress &) = delete;
    WalkProgress &operator=(const WalkProgress &) = delete;

    // One step of the window, for the walk to call per person.
    std::function<void()> step();

private:
    std::unique_ptr<TProFrm> m_window;
};

// Runs work; a database or file error that ends it is shown over window in
// the program's words, and false comes back.
bool RunShowingErrors(QWidget *window, const std::function<void()> &work);
