#pragma once

#include <QByteArray>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace pdftest {

struct ToolRun
{
    int exitCode = -1;
    QString out;
};

// One of the PDF tools (qpdf, pdfinfo, pdfimages) on a file.
inline ToolRun runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    ToolRun run;
    if (!process.waitForFinished(120000))
        return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAll());
    return run;
}

// A field of pdfinfo's listing ("Title", "Page size"), without its padding.
inline QString infoField(const QString &listing, const QString &name)
{
    for (const QString &line : listing.split(QLatin1Char('\n'))) {
        if (line.startsWith(name + QLatin1Char(':')))
            return line.mid(name.size() + 1).trimmed();
    }
    return QString();
}

// The 14 digits of both dates replaced by zeros.
inline QByteArray maskDates(QByteArray pdf)
{
    static const QRegularExpression date(QStringLiteral("\\(D:\\d{14}\\)"));
    QString text = QString::fromLatin1(pdf);
    text.replace(date, QStringLiteral("(D:00000000000000)"));
    return text.toLatin1();
}

// The cross-reference table: every entry 20 bytes, every in-use entry the
// offset of "n 0 obj", the size entry one above the last object, and
// startxref the table's own position.
inline void checkXref(const QByteArray &pdf)
{
    const qsizetype xref = pdf.lastIndexOf("\nxref\n") + 1;
    ASSERT_GT(xref, 0);
    const qsizetype startxref = pdf.lastIndexOf("startxref\n");
    ASSERT_GT(startxref, xref);
    const QByteArray tail = pdf.mid(startxref + 10);
    EXPECT_EQ(tail, QByteArray::number(xref) + "\n%%EOF\n");

    const qsizetype countLine = xref + 5;
    const qsizetype countEnd = pdf.indexOf('\n', countLine);
    const QList<QByteArray> counts = pdf.mid(countLine, countEnd - countLine).split(' ');
    ASSERT_EQ(counts.size(), 2);
    EXPECT_EQ(counts[0], "0");
    const int size = counts[1].toInt();
    ASSERT_GT(size, 2);
    const qsizetype entries = countEnd + 1;
    EXPECT_EQ(pdf.mid(entries, 20), QByteArray("0000000000 65535 f \n"));
    for (int object = 1; object < size; ++object) {
        const QByteArray entry = pdf.mid(entries + 20 * object, 20);
        ASSERT_EQ(entry.size(), 20);
        EXPECT_EQ(entry.mid(10), QByteArray(" 00000 n \n")) << object;
        const qsizetype offset = entry.left(10).toLongLong();
        EXPECT_TRUE(pdf.mid(offset).startsWith(QByteArray::number(object) + " 0 obj\n"))
            << "object " << object << " at " << offset;
    }
    EXPECT_TRUE(pdf.mid(entries + 20 * size).startsWith("trailer\n<</Size " + QByteArray::number(size) + "\n"));
}

} // namespace pdftest
