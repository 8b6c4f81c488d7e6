// The form 4111 workbook's file, byte for byte: a short list against the file
// the form has always been saved as, and longer ones, of every staff type,
// pinned by their digest; the file saved as the sheet is laid out is the
// workbook's file, and a list too long for the format leaves the old file.

#include "foundation/workbook/WorkbookError.h"
#include "foundation/workbook/WorkbookFile.h"
#include "support/TestSupport.h"

#include "Form4111Fixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace form4111fixture;
using testsupport::TempFolder;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray sha256(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// The file SaveXls makes of the form's workbook.
QByteArray workbookFile(const TempFolder &folder, const std::vector<Form4111Entry> &entries, int tag)
{
    const QString path = folder.file(QStringLiteral("workbook.xls"));
    workbook::SaveXls(Form4111Workbook(entries, tag, head()), path);
    return readAll(path);
}

// The file saved as the sheet is laid out.
QByteArray streamedFile(const TempFolder &folder, const std::vector<Form4111Entry> &entries, int tag)
{
    const QString path = folder.file(QStringLiteral("streamed.xls"));
    SaveForm4111Workbook(entries, tag, head(), path);
    return readAll(path);
}

} // namespace

TEST(Form4111Bytes, TheShortListAsItHasAlwaysBeenSaved)
{
    TempFolder folder;
    const QByteArray golden = readAll(testsupport::sourceDir() + QStringLiteral("/tests/payrecords/data/form4111.xls"));
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_TRUE(workbookFile(folder, shortList(), 0) == golden);
}

TEST(Form4111Bytes, LongListsOfEveryStaffType)
{
    TempFolder folder;
    const struct
    {
        int tag;
        bool longList;
        const char *digest;
    } cases[] = {
        {1, false, "9b4c32e6d06b62b7ae9ad5ecc7eb38f4dafe7939053b0cf7e896e721431cb2ea"},
        {3, false, "78d727f5c3a9bd09e3b5f3822d05f0fc6e6f386188ca77f1086ca403cbed6fed"},
        {0, true, "f167d6aa63f2592761e05b80fe38f9d3dceaaa540ad85fd388c92e0ec3187c99"},
        {1, true, "d96921556af86c7f579f1194f20c91331946dec79d4c5964d8b89fef19d80bca"},
        {2, true, "00a1927b5badd399cee3b799dbe80a8e0535c3596625d16a525290259569fbde"},
        {3, true, "98ea73fc80e9d48988058bf093c17bd4dffe5255d22dbe6c8c83481531bd91c7"},
        {4, true, "8344b265bb7c1bca286b61a2597be21139771fec8c56f9cd1c2411648254f891"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "tag " << c.tag << (c.longList ? " long" : " short"));
        EXPECT_EQ(sha256(workbookFile(folder, c.longList ? longList() : shortList(), c.tag)), QByteArray(c.digest));
    }
}

TEST(Form4111Bytes, SavedAsLaidOutIsTheWorkbooksFile)
{
    TempFolder folder;
    const std::vector<Form4111Entry> lists[] = {{}, shortList(), longList()};
    for (const auto &list : lists)
        for (int tag = 0; tag <= 4; ++tag) {
            SCOPED_TRACE(testing::Message() << list.size() << " entries, tag " << tag);
            const QByteArray streamed = streamedFile(folder, list, tag);
            ASSERT_FALSE(streamed.isEmpty());
            EXPECT_TRUE(streamed == workbookFile(folder, list, tag));
        }
}

// More than 32,768 persons of one entry each take more rows than the format
// holds: refused in the words the workbook is refused in, the old file kept.
TEST(Form4111Bytes, AListTooLongForTheFormatLeavesTheOldFile)
{
    TempFolder folder;
    std::vector<Form4111Entry> list;
    for (int i = 0; i < 33000; ++i) {
        const QByteArray pid = QByteArray::number(3100500000000LL + i);
        list.push_back(entry(pid.constData(), "นายทดสอบ", "1", "100", "3"));
    }
    const QString path = folder.file(QStringLiteral("form.xls"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old workbook");
    old.close();
    QString streamed, whole;
    try {
        SaveForm4111Workbook(list, 0, head(), path);
    } catch (const WorkbookError &e) {
        streamed = e.message();
    }
    try {
        workbook::SaveXls(Form4111Workbook(list, 0, head()), path);
    } catch (const WorkbookError &e) {
        whole = e.message();
    }
    EXPECT_TRUE(streamed.contains(QStringLiteral("65536"))) << streamed.toStdString();
    EXPECT_EQ(streamed, whole);
    EXPECT_EQ(readAll(path), QByteArray("old workbook"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("form.xls")});
}
