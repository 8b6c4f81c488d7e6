#pragma once

#include <QString>

#include <optional>

// The year the text typed into a year prompt (ReportPrompts::yearPrompt) reads
// as, by the year box's reader, or nothing with refusal set to the words the
// print window's year prompt refuses it with (PromptRefusalText), so that the
// scripted officers of the tests read and refuse a prompt's year as it does.
std::optional<int> ReadPromptYear(const QString &prompt, const QString &text, QString &refusal);
