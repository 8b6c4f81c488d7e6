#pragma once

#include "foundation/reading/BoxKind.h"
#include "registers/ReportRun.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// Everything the report dispatcher asks of the officer, behind one interface:
// the print window answers with its dialogs, a test with a script.
class ReportPrompts
{
public:
    virtual ~ReportPrompts();

    // An error box with an OK button.
    virtual void showError(const QString &text) = 0;
    // A confirmation: true for Yes.
    virtual bool confirm(const QString &text) = 0;
    // SelectOption: the two options under caption, index preselected (-1 none);
    // true with index 0 or 1 when the officer chose one, false on cancel.
    virtual bool selectOption(const QString &caption, const QString &option1, const QString &option2,
                              int &index) = 0;
    // One asking of a one-line prompt starting from start, its box declared
    // to hold kind under rule: the text typed, or nothing when the officer
    // cancelled.  The reading is textPrompt's and yearPrompt's, the same for
    // the print window and a script.
    virtual std::optional<QString> typeText(const QString &caption, const QString &prompt, const QString &start,
                                            BoxKind kind, const BoxRule &rule) = 0;
    // A one-line prompt starting from value: what was typed, read by the
    // kind's reader (a refusal is told naming the prompt and asked again;
    // digits come back Arabic).  Cancelled, the proposal as the reader reads
    // it; a proposal that is no value of the kind ends the run
    // (ReportCancelled): no text goes on unread.
    QString textPrompt(const QString &caption, const QString &prompt, const QString &value,
                       BoxKind kind = BoxKind::Text, const BoxRule &rule = {});
    // A Buddhist-era year asked in a one-line prompt starting from proposed,
    // read by the year's reader: the year, or nothing when the officer
    // cancelled.  A text that is no year is told in words naming the prompt
    // and asked again; it is never taken as this year or as part of itself.
    std::optional<int> yearPrompt(const QString &caption, const QString &prompt, int proposed);
    // TDayFrm.Execute: the boxes of the mode's bits start from day, month and
    // year (Buddhist era); true with the values on OK, false on cancel.
    virtual bool dayPrompt(const QString &caption, int mode, std::uint16_t &day, std::uint16_t &month,
                           std::uint16_t &year) = 0;
    // Runs the parameter dialog that the code was provided with; its answer.
    virtual bool runDialog(const QString &dialogName, const ReportDialog &dialog, QStringList &items) = 0;
    // TSigFrm.Execute: the signer's settings; the run goes on whatever happens there.
    virtual void editSigner() = 0;
    // DownloadFile: fileName from the download site into the new file
    // localPath; false after the failure's own message.
    virtual bool download(const QString &fileName, const QString &localPath) = 0;

    // The questions of a report run.  Cancelled, each ends the run through
    // ReportCancelled, so that no routine can go on to an empty page.
    // selectOption from preset: the option chosen, 0 or 1.
    int choose(const QString &caption, const QString &option1, const QString &option2, int preset);
    // yearPrompt: the year the officer gave.
    int chooseYear(const QString &caption, const QString &prompt, int proposed);
    // dayPrompt: the boxes hold what the officer accepted.
    void chooseDay(const QString &caption, int mode, std::uint16_t &day, std::uint16_t &month,
                   std::uint16_t &year);

private:
    // typeText asked until its text is read or the officer cancels (nothing).
    std::optional<TypedValue> ask(const QString &caption, const QString &prompt, const QString &value, BoxKind kind,
                                  const BoxRule &rule);
};

