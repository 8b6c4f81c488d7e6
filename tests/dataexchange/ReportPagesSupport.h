#pragma once

// Recorded report pages as text, compared with golden files of
// tests/dataexchange/data; PAYMORA_UPDATE_GOLDEN=1 rewrites them.

#include "printengine/MetaFile.h"

#include "../registers/RegisterTestSupport.h"

#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

namespace reportpages {

using registertest::u;

// Compares text with tests/dataexchange/data/<name>; see registertest::expectGolden.
inline void expectGolden(const QString &name, const QString &text)
{
    const QString path = testsupport::sourceDir() + u("/tests/dataexchange/data/") + name;
    QFile f(path);
    if (!qEnvironmentVariableIsEmpty("PAYMORA_UPDATE_GOLDEN")) {
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
        return;
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    EXPECT_EQ(QString::fromUtf8(f.readAll()).toStdString(), text.toStdString()) << name.toStdString();
}

// Table cells are text boxes, which the registers' page texts leave out: here every text and box of a page in
// drawing order, and the lines.
inline QString pagesText(const std::vector<TMetaFile> &pages)
{
    QString out;
    QTextStream s(&out);
    for (std::size_t p = 0; p < pages.size(); ++p) {
        s << "== page " << p + 1 << '\n';
        for (const TDrawOp &op : pages[p].Ops()) {
            if (op.kind == TDrawOp::Text || op.kind == TDrawOp::TextRect)
                s << (op.kind == TDrawOp::Text ? "T " : "B ") << op.p1.x() << ' ' << op.p1.y() << ' ' << op.p2.x()
                  << ' ' << op.font.pixelSize() << ' ' << (op.font.bold() ? 'b' : 'r') << " |" << op.text << "|\n";
            else if (op.kind == TDrawOp::Line)
                s << "L " << op.p1.x() << ' ' << op.p1.y() << ' ' << op.p2.x() << ' ' << op.p2.y() << '\n';
        }
    }
    return out;
}

} // namespace reportpages
