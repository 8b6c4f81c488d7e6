#pragma once

#include <QString>

#include <cstdint>

// The words a batch over persons says about how many it changes: the number
// in its question and in its closing message, and nobody said as such, so that
// "done" is never said over a batch that changed no one.

// "จำนวน 3 ราย".
QString PersonsCountText(std::int64_t persons);

// Told in place of a question, or after a batch, when nobody is (or was)
// changed: "<why> (0 ราย) ไม่มีการเปลี่ยนแปลง".
QString NothingChangedText(const QString &why);

// The closing message: "<done> จำนวน 3 ราย", or NothingChangedText(whyNone)
// when changed is 0.
QString PersonsChangedText(const QString &done, std::int64_t changed, const QString &whyNone);
