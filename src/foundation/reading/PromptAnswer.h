#pragma once

#include "foundation/reading/BoxKind.h"

#include <QString>

#include <functional>
#include <optional>

// A one-line prompt whose box holds kind under rule, asked through type until
// what the officer types is taken by the kind's reader: every prompt of the
// program (the print window's, the direct-pay window's, a window's own) and
// the tests' scripted officers read and refuse alike.
//
// type asks once, starting from the text given: what was typed, or nothing
// when the prompt was cancelled.  A text the reader refuses is told through
// tell in the prompt's words (PromptRefusalText) and asked again starting
// from what was typed.  The value read, or nothing when cancelled.
using PromptTyping = std::function<std::optional<QString>(const QString &start)>;
using PromptTelling = std::function<void(const QString &refusal)>;
std::optional<TypedValue> ReadPromptAnswer(const PromptTyping &type, const PromptTelling &tell, const QString &prompt,
                                           const QString &value, BoxKind kind, const BoxRule &rule = {});

// What a cancelled prompt leaves: the proposal as the kind's reader reads it
// (Arabic digits for a number, a code or a date), never the proposal's text
// unread; nothing when the proposal is no value of the kind, which ends what
// asked.
std::optional<TypedValue> ProposalAsRead(const QString &value, BoxKind kind, const BoxRule &rule = {});
