#pragma once

#include <QString>

#include <cstdint>

class QWidget;

// The boxes of a batch over persons, in the words of BatchCounts: the count of
// the persons it would change read before anything is asked, nobody told in
// place of the question, and the closing message naming how many changed.

// Tells NothingChangedText(nobody) when persons is 0 and returns true: the
// batch then asks nothing and changes nothing.
bool TellNobodyToChange(QWidget *owner, std::int64_t persons, const QString &nobody);

// "<before> จำนวน N ราย<after>", answered Yes or No.
bool ConfirmPersons(QWidget *owner, const QString &before, std::int64_t persons, const QString &after);

// The closing information box: "<done> จำนวน N ราย", or nobody as such.
void TellPersonsChanged(QWidget *owner, const QString &done, std::int64_t changed, const QString &nobody);
