#pragma once

#include <QString>

namespace db {
class Dataset;
}

// The person's address in one line, as the certificates, the PND 1k
// attachment and the web tax file print it: the eleven address columns of
// TB_SALARY, each with its label when it is filled ("หมู่บ้าน  " MOOHOME …
// "  รหัสไปรษณีย์  " POSTCODE).  A person without any gets the office's
// address (CfgAddress), so that a form never goes out without one.
QString PersonAddress(const db::Dataset &person);
// The same with another label before the postcode (the contractors' web file
// puts a single blank there).
QString PersonAddress(const db::Dataset &person, const QString &postcodeLabel);
