#pragma once

#include <QString>
#include <QTemporaryDir>

namespace testsupport {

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
