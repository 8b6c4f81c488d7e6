#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Fields of a line cut at one separator character, as spreadsheet programs and
// our own lists write them: a field that begins with a double quote is its
// content up to the closing quote, a doubled quote inside being one quote and
// the separator inside being text ("21,474,836.48" with its thousands commas);
// a quote never closed is read as it stands.  A separator that ends the line
// opens a last, empty field.  quoted, when given, receives per field whether
// it was written between quotes.
QStringList SplitDelimitedFields(const QString &line, QChar separator, QList<bool> *quoted = nullptr);

// A field written so that SplitDelimitedFields reads it back: between double
// quotes, its quotes doubled, when it holds the separator or begins with a
// quote or with U+FEFF (which, opening a file, a reader takes for a byte-order
// mark); as it is otherwise, so that a line of plain fields stays as readers
// without quotes have always read it.
QString DelimitedField(const QString &field, QChar separator);
