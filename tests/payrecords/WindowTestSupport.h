#pragma once

// Finding a window's controls by name and driving the next modal window.

#include "foundation/ModalDriver.h"

#include <QAbstractButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace windowtest {

template <typename T = QWidget>
T *child(QWidget *window, const char *name)
{
    T *found = window->findChild<T *>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

inline void click(QWidget *window, const char *button)
{
    child<QAbstractButton>(window, button)->click();
}

// Runs action on the next window of that object name once it is up.
inline void onWindow(const char *objectName, std::function<void(QWidget *)> action)
{
    const QString name = QLatin1String(objectName);
    modal::onNext(std::move(action), [name](QWidget *w) { return w->objectName() == name; });
}

} // namespace windowtest
