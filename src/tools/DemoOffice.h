#pragma once

// A small ordinary office: units, sub-units, plans, positions, the captions an
// office commonly types and persons with ordinary Thai names.  mkdemo fills a
// program folder with it; the reports' tests print on it to see that an
// ordinary office prints whole words.

class TConfig;

namespace db {
class Connection;
}

namespace demo {

// The units, sub-units, plans, positions and captions.
void AddOffice(db::Connection &connection, TConfig &config);

// persons persons, going round the sub-units, or all into the first unit's
// first sub-unit with oneScope; in one transaction.
void AddPersons(db::Connection &connection, int persons, bool oneScope);

} // namespace demo
