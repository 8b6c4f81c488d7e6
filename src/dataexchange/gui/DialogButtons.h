#pragma once

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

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
