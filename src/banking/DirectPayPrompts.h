#pragma once

#include <QString>

#include <memory>

// What the direct-pay exports ask of the officer and show, behind one
// interface: the direct-pay window answers with its dialogs, a test with a script.
class DirectPayPrompts
{
public:
    virtual ~DirectPayPrompts();

    // An error box with an OK button.
    virtual void showError(const QString &text) = 0;
    // An information box with an OK button.
    virtual void showInfo(const QString &text) = 0;
    // A question answered Yes (true) or No.
    virtual bool confirm(const QString &text) = 0;
    // An input box starting from text: true with what was typed on OK, false
    // (text unchanged) on cancel.
    virtual bool inputText(const QString &caption, const QString &prompt, QString &text) = 0;

    // The window's save dialog: its default extension (".txt"), filter
    // ("Text File (*.txt)|*.txt|All File (*.*)|*.*") and suggested name; the
    // chosen path, or empty text when cancelled.
    struct SaveRequest
    {
        QString defaultExtension;
        QString filter;
        QString fileName;
    };
    virtual QString saveFileName(const SaveRequest &request) = 0;

    // The two-option chooser: true with index 0 or 1 when confirmed.
    virtual bool selectOption(const QString &caption, const QString &option1, const QString &option2,
                              int &index) = 0;
    // The warning that Thai text in files may come out wrong on a non-Thai system.
    virtual void checkThaiLocale() = 0;

    // A progress window shown from creation to destruction.
    class Progress
    {
    public:
        virtual ~Progress();
        virtual void step() = 0;
    };
    virtual std::unique_ptr<Progress> progress(const QString &title, int max) = 0;
};
