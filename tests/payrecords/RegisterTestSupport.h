#pragma once

// The register text files of tests/payrecords/data and small file helpers.

#include "PayTestSupport.h"
#include "support/TestSupport.h"

#include <QByteArray>
#include <QFile>

#include <gtest/gtest.h>

namespace registertest {

using paytest::money;
using paytest::u;

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A fixture file made by hand from the layouts (Windows-874, CR LF).
inline QByteArray fixture(const char *name)
{
    const QByteArray bytes =
        readFile(testsupport::sourceDir() + QStringLiteral("/tests/payrecords/data/") + QLatin1String(name));
    EXPECT_FALSE(bytes.isEmpty()) << name;
    return bytes;
}

} // namespace registertest
