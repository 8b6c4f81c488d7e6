#pragma once

// Finding a window's controls by name and driving the next modal window.

#include "foundation/ModalDriver.h"
#include "foundation/ThaiDate.h"
#include "foundation/gui/datepicker/PlioDateTimePicker.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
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

inline void setDate(QWidget *window, const char *name, int year, int month, int day)
{
    child<TPlioDateTimePicker>(window, name)->SetDate(EncodeDateBE(static_cast<std::uint16_t>(year),
                                                                   static_cast<std::uint16_t>(month),
                                                                   static_cast<std::uint16_t>(day)));
}

// Saves a picture of the window when the run asks for pictures (PAYMORA_SHOTS
// naming a folder).
inline void shoot(QWidget *window, const char *name)
{
    const QString folder = qEnvironmentVariable("PAYMORA_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    if (!window->isVisible()) {
        window->resize(1366, 768);
        window->show();
        QApplication::processEvents();
    }
    EXPECT_TRUE(window->grab().save(QDir(folder).filePath(QLatin1String(name) + QStringLiteral(".png"))));
}

} // namespace windowtest
