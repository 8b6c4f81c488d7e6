#pragma once

#include <QString>

namespace db {

// One column of a table as the engine's catalogue describes it.
struct ColumnInfo
{
    QString name;
    // As written in SQL: "VARCHAR", "CHAR", "INTEGER", "SMALLINT", "BIGINT", "NUMERIC",
    // "DECIMAL", "DOUBLE PRECISION", "FLOAT", "DATE", "TIME", "TIMESTAMP", "BLOB", "BOOLEAN".
    QString typeName;
    int length = 0;      // characters, for CHAR and VARCHAR; 0 otherwise
    int precision = 0;   // NUMERIC/DECIMAL digits; 0 otherwise
    int scale = 0;       // decimals of NUMERIC/DECIMAL (2 for DECIMAL(8,2)); 0 otherwise
    int subType = 0;     // BLOB sub-type (1 = text)
    QString charset;     // "UTF8" for text columns; empty otherwise
    bool nullable = true;
    int position = 0;    // 0-based order in the table

    // The declaration as SQL writes it: "VARCHAR(100)", "DECIMAL(8,2)", "INTEGER",
    // "BLOB SUB_TYPE TEXT".
    QString sqlType() const;
};

} // namespace db
