/*
 * Keeps the registry of report codes: the questions each one asks, its paper, and the routine that
 * prints it. The constructor fills it from a built-in table whose entries have no routine yet.
 * provide() attaches the routine and so makes a code available, checkFirst() may then add a check,
 * and add() takes a complete entry for a code the table lacks. Wrong use throws std::logic_error
 * before any entry is changed, and a successful provide() or add() emits changed().
 */
#include "registers/ReportCodes.h"

#include <algorithm>
#include <initializer_list>
#include <stdexcept>

namespace {

using S = ReportStep;
using O = ReportOrientation;

// Without a dialogName the field stays empty, which is how the two provide() overloads tell
// whether a code needs a dialog.
ReportCodeEntry entry(int code, std::initializer_list<ReportStep> steps, O orientation = O::Portrait,
                      bool pageNumbers = true, const char *dialogName = nullptr)
{
    ReportCodeEntry e;
    e.code = code;
    e.steps = steps;
    e.orientation = orientation;
    e.pageNumbers = pageNumbers;
    if (dialogName)
        e.dialogName = QLatin1String(dialogName);
    return e;
}

constexpr bool Off = false;
constexpr bool On = true;

// Every code with its questions in the order they are asked, its paper and
// its page numbers.  Codes 208, 227 and 229 have no report.
std::vector<ReportCodeEntry> table()
{
    // Each row with a Dialog step also names its dialog, the same pairing that add() enforces for
    // entries from outside.
    std::vector<ReportCodeEntry> t{
        entry(0, {S::Confirm, S::Layout, S::Voucher, S::PayDate, S::SubUnitPaging}, O::Landscape),
        entry(1, {S::Confirm, S::Signer, S::PayDate}, O::Portrait, Off),
        entry(2, {S::Confirm, S::Voucher, S::PayDate}),
        entry(3, {S::Confirm, S::Letter, S::PayDate}),
        entry(4, {S::Confirm}, O::Portrait, Off),
        entry(5, {S::Confirm, S::Tax}, O::LandscapeForWholeYear),
        entry(6, {S::Confirm, S::TaxForms}, O::LandscapeForPnd1kAttachment, Off),
        entry(7, {S::Confirm, S::Dialog, S::Month}, O::Portrait, On, "TF09Frm"),
        entry(8, {S::Confirm}),
        entry(9, {S::Confirm}),
        // The register items are chosen before the officer confirms them.
        entry(10, {S::Dialog, S::Confirm}, O::Portrait, On, "TP10Frm"),
        entry(11, {S::Confirm}),
        entry(12, {S::Confirm, S::Voucher, S::PayDate}),
        entry(13, {S::Confirm, S::Dialog}, O::Portrait, On, "TP13Frm"),
        entry(14, {S::Confirm}, O::Landscape),
        entry(201, {S::Confirm, S::Signer, S::PayDate}),
        entry(202, {S::Confirm, S::Dialog}, O::Portrait, Off, "TP202Frm"),
        entry(203, {S::Confirm, S::Dialog}, O::Portrait, Off, "TP203Frm"),
        entry(204, {S::Confirm, S::PayDate}, O::Landscape),
        entry(205, {S::Confirm}, O::Portrait, Off),
        entry(206, {S::Confirm}),
        entry(207, {S::Confirm}, O::Landscape),
        entry(209, {S::Confirm}),
        entry(210, {S::Confirm}),
        entry(211, {S::Confirm}),
        entry(212, {S::Confirm, S::Month}, O::Landscape),
        entry(213, {S::Confirm, S::Month}, O::Landscape),
        entry(214, {S::Confirm, S::Month}),
        entry(215, {S::Confirm}),
        entry(216, {S::Confirm, S::Dialog}, O::Portrait, Off, "TP216Frm"),
        entry(217, {S::Confirm}),
        entry(218, {S::Confirm}),
        entry(219, {S::Confirm}, O::Landscape),
        entry(220, {S::Confirm}),
        entry(221, {S::Confirm}),
        entry(222, {S::Confirm, S::SubUnitPaging}),
        entry(223, {S::Confirm}),
        entry(224, {S::Confirm}),
        entry(225, {S::Confirm}),
        entry(226, {S::Confirm}),
        entry(228, {S::Confirm}),
        entry(230, {S::Confirm}),
        entry(231, {S::Confirm}, O::Portrait, Off),
        entry(232, {S::ConfirmPasswords, S::Confirm}),
    };
    // Code 3 is the only one with a Letter step, so only its page caption can depend on the letter
    // chosen.
    for (ReportCodeEntry &e : t)
        e.pageCaptionByLetter = e.code == 3;
    return t;
}

std::logic_error usage(int code, const char *what)
{
    return std::logic_error("report code " + std::to_string(code) + ": " + what);
}

} // namespace

bool ReportCodeEntry::landscape(const ReportAnswers &answers) const
{
    switch (orientation) {
    case O::Portrait:
        return false;
    case O::Landscape:
        return true;
    case O::LandscapeForWholeYear:
        // Only answer 0 turns the paper; other tax answers print in portrait.
        return answers.tax == 0;
    case O::LandscapeForPnd1kAttachment:
        return answers.form == 1 && answers.part == 1;
    }
    // Reached only for a value outside the enumeration, which counts as portrait.
    return false;
}

QString ReportCodeEntry::pageCaption(const ReportAnswers &answers) const
{
    if (pageCaptionByLetter && answers.letter == 1)
        return QStringLiteral("Page: ");
    return QStringLiteral("หน้า");
}

ReportCodes::ReportCodes(QObject *parent)
    : QObject(parent)
{
    for (ReportCodeEntry &e : table()) {
        // Copied out before the entry is moved from in the next statement.
        const int code = e.code;
        m_entries.emplace(code, std::move(e));
    }
}

// Finds an entry still waiting for its routine. It throws for a code outside the table and for one
// that already has a routine, so neither provide() nor a code taken in by add() can be overridden
// later.
ReportCodeEntry &ReportCodes::known(int code)
{
    const auto it = m_entries.find(code);
    if (it == m_entries.end())
        throw usage(code, "not in the table of report codes; add() it whole");
    if (it->second.routine)
        throw usage(code, "provided twice");
    return it->second;
}

void ReportCodes::provide(int code, ReportRoutine routine)
{
    ReportCodeEntry &e = known(code);
    // A code with a dialog name has to come through the other overload, or its Dialog step would
    // have no dialog to run.
    if (!e.dialogName.isEmpty())
        throw usage(code, "needs its parameter dialog");
    if (!routine)
        throw usage(code, "provided without a routine");
    e.routine = std::move(routine);
    emit changed();
}

void ReportCodes::provide(int code, ReportRoutine routine, ReportDialog dialog)
{
    ReportCodeEntry &e = known(code);
    if (e.dialogName.isEmpty())
        throw usage(code, "has no parameter dialog");
    // Both are tested before either is stored, so a throw leaves the code unprovided.
    if (!routine || !dialog)
        throw usage(code, "provided without its routine or dialog");
    e.routine = std::move(routine);
    e.dialog = std::move(dialog);
    emit changed();
}

void ReportCodes::checkFirst(int code, ReportCheck check)
{
    const auto it = m_entries.find(code);
    // The routine must be in place first. A check does not alter what available() answers, and no
    // changed() is emitted for it.
    if (it == m_entries.end() || !it->second.routine || !check)
        throw usage(code, "checked before it is provided, or without a check");
    if (it->second.check)
        throw usage(code, "checked twice");
    it->second.check = std::move(check);
}

void ReportCodes::add(ReportCodeEntry entry)
{
    const int code = entry.code;
    if (m_entries.count(code))
        throw usage(code, "already in the table; provide() it");
    if (!entry.routine)
        throw usage(code, "added without a routine");
    const bool asksDialog =
        std::find(entry.steps.begin(), entry.steps.end(), ReportStep::Dialog) != entry.steps.end();
    // Step, name and dialog must be all present or all absent. A Dialog step with a name but no
    // dialog passes the first comparison and fails the second, as true != false.
    if (asksDialog == entry.dialogName.isEmpty() || asksDialog != bool(entry.dialog))
        throw usage(code, "a Dialog step goes with a dialog name and a dialog");
    m_entries.emplace(code, std::move(entry));
    emit changed();
}

bool ReportCodes::available(int code) const
{
    const ReportCodeEntry *e = find(code);
    // A table entry that has no routine yet is found but is not available.
    return e && e->routine;
}

// Null for an unknown code. Otherwise the pointer leads into the registry's own entry, so it must
// not be used after the registry is gone.
const ReportCodeEntry *ReportCodes::find(int code) const
{
    const auto it = m_entries.find(code);
    return it == m_entries.end() ? nullptr : &it->second;
}

// Lists codes still without a routine as well; available() tells them apart.
std::vector<int> ReportCodes::codes() const
{
    std::vector<int> all;
    all.reserve(m_entries.size());
    for (const auto &[code, e] : m_entries)
        all.push_back(code);
    return all;
}
