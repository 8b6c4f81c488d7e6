#pragma once

#include "foundation/reading/BoxKind.h"

#include <QString>

#include <optional>

class QWidget;

// One asking of a one-line prompt whose box is declared to hold kind
// (DeclareBox, named by the prompt's text), starting from start: the text
// typed, or nothing when the prompt was cancelled.  The reading is the
// caller's, through ReadPromptAnswer.
std::optional<QString> TypeIntoPrompt(QWidget *parent, const QString &caption, const QString &prompt,
                                      const QString &start, BoxKind kind, const BoxRule &rule = {});

// A one-line prompt whose box is declared to hold kind: what the officer types
// is read by that kind's reader, and a text it refuses is told in words naming
// the prompt and asked again, never taken as typed.  The value read
// (TypedValue::text: Arabic digits for a number, a code or a date), or nothing
// when the prompt was cancelled.
std::optional<TypedValue> AskTypedText(QWidget *parent, const QString &caption, const QString &prompt,
                                       const QString &value, BoxKind kind, const BoxRule &rule = {});
