#pragma once

#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// How long a test waits for something it expects (a window, an activation, a
// file let go) before it fails: far beyond what a machine four times slower
// than a quiet one takes, and still inside the test's own time limit. Waits
// end as soon as the thing happens; only a fault waits this long.
inline constexpr int EventWaitMs = 60000;

// The folder the build puts the program and its files in.
QString binDir();

// The source tree's root, for fixtures under tests/.
QString sourceDir();

// A fresh folder deleted when the test ends.
class TempFolder
{
public:
    TempFolder();
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

} // namespace testsupport
