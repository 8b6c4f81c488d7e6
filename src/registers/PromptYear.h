#pragma once

#include <QString>

#include <optional>

// The year the text typed into a year prompt (ReportPrompts::yearPrompt) reads
// as, by ReadBuddhistYear, or nothing with refusal set to YearPromptRefusal's
// words naming the prompt.  The print window and the scripted officers of the
// tests read a prompt's year alike.
std::optional<int> ReadPromptYear(const QString &prompt, const QString &text, QString &refusal);
