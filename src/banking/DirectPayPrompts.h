#pragma once

#include "foundation/reading/BoxKind.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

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
    // One asking of an input box starting from start, its box declared to
    // hold kind under rule: the text typed, or nothing on cancel.  The
    // reading is inputText's, the same for the window and a script.
    virtual std::optional<QString> typeText(const QString &caption, const QString &prompt, const QString &start,
                                            BoxKind kind, const BoxRule &rule) = 0;
    // An input box starting from text: true with what was read on OK (a text
    // the kind's reader refuses is told naming the box and asked again),
    // false (text unchanged) on cancel.
    bool inputText(const QString &caption, const QString &prompt, QString &text, BoxKind kind = BoxKind::Text,
                   const BoxRule &rule = {});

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
    // The same dialog where the file type chosen decides the file's form: the
    // path (empty when cancelled) and the filter's index from 0.  Without a
    // dialog that tells, the first filter.
    struct SaveChoice
    {
        QString path;
        int filter = 0;
    };
    virtual SaveChoice saveFileChoice(const SaveRequest &request);

    // The two-option chooser: true with index 0 or 1 when confirmed.
    virtual bool selectOption(const QString &caption, const QString &option1, const QString &option2,
                              int &index) = 0;
    // The month prompt (month and Buddhist-era year, preset to the values
    // given): true with the values chosen.  Without one the command ends.
    virtual bool askMonth(const QString &caption, std::uint16_t &month, std::uint16_t &year);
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

// The chooser "การเรียงข้อมูล" of the exports that let the officer order the
// persons, with preset chosen (the first option unless told): true with 0 (by
// name) or 1 (by citizen ID).
bool SelectPersonOrder(DirectPayPrompts &prompts, int &order, int preset = 0);
