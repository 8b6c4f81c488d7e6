#pragma once

#include "foundation/gui/HeadingPanel.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

// The heading panel of a small bulk dialog, "Panel1", filling the window to
// its edges as on the program's other dialogs; below is the layout under it,
// for the buttons.  The caller lays the panel's controls out, clear of its
// caption tab.
struct WindowPanel
{
    HeadingPanel *panel;
    QBoxLayout *below;
};

inline WindowPanel AddWindowPanel(QDialog *dialog, const QString &caption, int tag)
{
    auto *outer = new QVBoxLayout(dialog);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *panel = new HeadingPanel(caption, tag, dialog);
    panel->setObjectName(QStringLiteral("Panel1"));
    outer->addWidget(panel);
    auto *below = new QVBoxLayout;
    below->setContentsMargins(8, 8, 8, 8);
    outer->addLayout(below);
    return {panel, below};
}

// The OK and cancel buttons of the small bulk dialogs, right-aligned under
// their panels and named as the handlers expect.
template <typename Dialog>
void AddDialogButtons(Dialog *dialog, QBoxLayout *layout, const char *okName, const QString &okText,
                      void (Dialog::*okClick)(), const char *cancelName, void (Dialog::*cancelClick)())
{
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *ok = new QPushButton(okText, dialog);
    ok->setObjectName(QLatin1String(okName));
    auto *cancel = new QPushButton(QStringLiteral("ยกเลิก"), dialog);
    cancel->setObjectName(QLatin1String(cancelName));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    QObject::connect(ok, &QPushButton::clicked, dialog, okClick);
    QObject::connect(cancel, &QPushButton::clicked, dialog, cancelClick);
}
