#pragma once

#include "foundation/ModalDriver.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

// The answers of the register's questions in the program's own windows, one
// modal window after the other: Yes, the layout, the voucher "0042/2568", the
// pay date as preset and the paging; each window's text or name goes to seen.
inline void answerRegisterQuestions(QStringList *seen, int layoutAnswer = 1, int pagingAnswer = 0)
{
    modal::onNext([seen, layoutAnswer, pagingAnswer](QWidget *confirm) {
        seen->append(qobject_cast<QMessageBox *>(confirm)->text());
        modal::onNext([seen, layoutAnswer, pagingAnswer](QWidget *layout) {
            seen->append(layout->objectName());
            modal::onNext([seen, pagingAnswer](QWidget *voucher) {
                seen->append(voucher->windowTitle());
                modal::onNext([seen, pagingAnswer](QWidget *day) {
                    seen->append(day->objectName());
                    modal::onNext([seen, pagingAnswer](QWidget *paging) {
                        seen->append(paging->objectName());
                        const QString answer = QStringLiteral("RadioItem%1").arg(pagingAnswer);
                        paging->findChild<QRadioButton *>(answer)->setChecked(true);
                        paging->findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
                    });
                    day->findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
                });
                voucher->findChild<QLineEdit *>()->setText(QStringLiteral("0042/2568"));
                qobject_cast<QInputDialog *>(voucher)->accept();
            });
            layout->findChild<QRadioButton *>(QStringLiteral("RadioItem%1").arg(layoutAnswer))->setChecked(true);
            layout->findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
        });
        qobject_cast<QMessageBox *>(confirm)->button(QMessageBox::Yes)->click();
    });
}
