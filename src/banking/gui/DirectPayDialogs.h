#pragma once

#include "banking/DirectPayPrompts.h"

class QFileDialog;
class QWidget;

// What the direct-pay exports ask, answered with the dialogs of a window: its
// message boxes, its save dialog, the chooser, the month prompt and a progress
// window, each owned by that window.
class DirectPayDialogs : public DirectPayPrompts
{
public:
    DirectPayDialogs(QWidget *owner, QFileDialog *saveDialog);

    void showError(const QString &text) override;
    void showInfo(const QString &text) override;
    bool confirm(const QString &text) override;
    std::optional<QString> typeText(const QString &caption, const QString &prompt, const QString &start, BoxKind kind,
                                    const BoxRule &rule) override;
    QString saveFileName(const SaveRequest &request) override;
    SaveChoice saveFileChoice(const SaveRequest &request) override;
    bool selectOption(const QString &caption, const QString &option1, const QString &option2, int &index) override;
    bool askMonth(const QString &caption, std::uint16_t &month, std::uint16_t &year) override;
    void checkThaiLocale() override;
    std::unique_ptr<Progress> progress(const QString &title, int max) override;

private:
    QWidget *m_owner;
    QFileDialog *m_sdd;
};
