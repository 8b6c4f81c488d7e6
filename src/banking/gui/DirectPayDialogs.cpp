/*
 * Answers the questions of the direct-pay exports with real dialogs, all opened over one owner
 * window. Most calls pass straight to a shared dialog helper. Saving is the exception: each
 * request sets up the caller's save dialog again before showing it, because the same dialog serves
 * every request.
 */
#include "banking/gui/DirectPayDialogs.h"

#include "foundation/gui/DayUnt.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/ProUnt.h"
#include "foundation/gui/SelUnt.h"
#include "foundation/gui/ThaiLocaleCheck.h"
#include "foundation/gui/TypedPrompt.h"

#include <QFileDialog>
#include <QInputDialog>

namespace {

// "Text File (*.txt)|*.txt|All File (*.*)|*.*" as the name filters of a file dialog.
QStringList nameFilters(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Parts are taken in pairs of title and pattern: the four parts of the sample give i = 0 and
    // 2. A last part without a partner is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString pattern = QLatin1Char('(') + parts.at(i + 1) + QLatin1Char(')');
        // Qt takes the pattern from the parentheses. "Text File (*.txt)" already holds "(*.txt)"
        // and stays as it is, while "Text|*.txt" becomes "Text (*.txt)".
        filters << (parts.at(i).contains(pattern) ? parts.at(i) : parts.at(i) + QLatin1Char(' ') + pattern);
    }
    return filters;
}

// The progress window of an export, shown while it lives.
class WindowProgress : public DirectPayPrompts::Progress
{
public:
    WindowProgress(QWidget *owner, const QString &title, int max)
        : m_window(new TProFrm(owner))
    {
        m_window->SetTitle(title);
        m_window->SetMax(max);
        m_window->show();
    }
    // Ends the display with the object, so an export that leaves early through an error takes its
    // window down too.
    ~WindowProgress() override { delete m_window; }
    void step() override { m_window->StepIt(); }

private:
    TProFrm *m_window;
};

} // namespace

// Keeps both pointers without owning them, so the window and the save dialog must outlive this
// object.
DirectPayDialogs::DirectPayDialogs(QWidget *owner, QFileDialog *saveDialog)
    : m_owner(owner)
    , m_sdd(saveDialog)
{
}

void DirectPayDialogs::showError(const QString &text)
{
    ErrorBox(m_owner, text);
}

void DirectPayDialogs::showInfo(const QString &text)
{
    InfoBox(m_owner, text);
}

bool DirectPayDialogs::confirm(const QString &text)
{
    return ConfirmBox(m_owner, text);
}

std::optional<QString> DirectPayDialogs::typeText(const QString &caption, const QString &prompt,
                                                  const QString &start, BoxKind kind, const BoxRule &rule)
{
    return TypeIntoPrompt(m_owner, caption, prompt, start, kind, rule);
}

QString DirectPayDialogs::saveFileName(const SaveRequest &request)
{
    return saveFileChoice(request).path;
}

DirectPayPrompts::SaveChoice DirectPayDialogs::saveFileChoice(const SaveRequest &request)
{
    QString suffix = request.defaultExtension;
    if (suffix.startsWith(QLatin1Char('.')))
        suffix.remove(0, 1);
    const QStringList filters = nameFilters(request.filter);
    m_sdd->setDefaultSuffix(suffix);
    m_sdd->setNameFilters(filters);
    // Comes after setNameFilters, since only a filter in the list can be selected. value(0) gives
    // an empty string for an empty list, where at(0) would be out of range.
    m_sdd->selectNameFilter(filters.value(0));
    m_sdd->selectFile(request.fileName);
    if (m_sdd->exec() != QDialog::Accepted || m_sdd->selectedFiles().isEmpty())
        return {};
    // indexOf gives -1 when the selected filter is not in the list; max turns that into 0, the
    // first filter.
    return {m_sdd->selectedFiles().constFirst(),
            std::max(0, static_cast<int>(filters.indexOf(m_sdd->selectedNameFilter())))};
}

bool DirectPayDialogs::selectOption(const QString &caption, const QString &option1, const QString &option2,
                                    int &index)
{
    return SelectOption(caption, option1, option2, index, m_owner);
}

bool DirectPayDialogs::askMonth(const QString &caption, std::uint16_t &month, std::uint16_t &year)
{
    // Execute needs a day to fill, but only month and year go back to the caller.
    std::uint16_t day = 0;
    if (DayFrm)
        return DayFrm->Execute(caption, 6, day, month, year);
    // Without the shared DayFrm, a prompt that lives for this one question takes its place.
    TDayFrm prompt(m_owner);
    return prompt.Execute(caption, 6, day, month, year);
}

void DirectPayDialogs::checkThaiLocale()
{
    CheckThaiLocale(m_owner);
}

std::unique_ptr<DirectPayPrompts::Progress> DirectPayDialogs::progress(const QString &title, int max)
{
    return std::make_unique<WindowProgress>(m_owner, title, max);
}
