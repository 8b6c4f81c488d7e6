#pragma once

namespace db {

enum class DatasetState {
    Inactive,
    Browse,
    Edit,
    Insert,
    CalcFields,   // while OnCalcFields runs
};

} // namespace db
