// The form 4111 workbook saved straight from the back-pay list, laid out as
// the list is read: the very file of the entries read first and saved after,
// and no file when the reading or the writing fails.

#include "CardTestSupport.h"

#include "foundation/workbook/WorkbookError.h"
#include "payrecords/Form4111Workbook.h"
#include "support/SyncWatch.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <stdexcept>

using namespace cardtest;

namespace {

class Form4111SaveTest : public CardDbTest
{
protected:
    // Entries of 250 persons of every staff type, one to three each.
    void fillList()
    {
        const char *const types[] = {"1", "2", "3", "4", ""};
        int entries = 0;
        for (int p = 0; p < 250; ++p) {
            const QByteArray pid = QByteArray::number(3100100000000LL + p);
            for (int k = 0; k <= p % 3; ++k, ++entries)
                insert("TB_BACKPAY", {{"PID", u(pid.constData())},
                                      {"FULLNAME", u("นายทดสอบ ") + QString::number(p)},
                                      {"POSIT", u("นักวิชาการ")},
                                      {"NOPOSIT", QString::number(p % 40)},
                                      {"O_PATH", u("ชก")},
                                      {"N_PATH", u("ชพ")},
                                      {"O_RATE", money("20000")},
                                      {"N_RATE", Currency::baht(20500 + 100 * k)},
                                      {"ST_DATE", u(k == 2 ? "25661001" : "25661115")},
                                      {"ED_DATE", u("25670331")},
                                      {"C_DATE", u("25670401")},
                                      {"C_ORDER", p < 120 ? u("12/2567") : u("13/2567")},
                                      {"KBKRATE", money("3")},
                                      {"COMMENT", u(types[p % 5])},
                                      {"FLAGS", std::int64_t{0}},
                                      {"SAL_ID", std::int64_t{entries + 1}}});
        }
        module->BacTbl.refresh();
        ASSERT_EQ(module->BacTbl.recordCount(), entries);
    }

    Form4111Head head() const { return {u("สำนักงานเขต"), u("ขอนแก่น"), 5, 2567, u("กบข.")}; }

    QString oldFile(const char *name)
    {
        const QString path = folder.file(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old workbook");
        return path;
    }

    QStringList xlsFiles() const
    {
        return QDir(folder.path()).entryList({QStringLiteral("*.xls*"), QStringLiteral(".*.xls*")},
                                             QDir::Files | QDir::Hidden);
    }
};

TEST_F(Form4111SaveTest, SavedAsTheListIsReadIsTheFileOfItsEntries)
{
    fillList();
    db::Dataset &list = module->BacTbl;
    for (int tag = 0; tag <= 4; ++tag) {
        SCOPED_TRACE(tag);
        const QString read = folder.file(QStringLiteral("read.xls"));
        const QString piped = folder.file(QStringLiteral("piped.xls"));
        SaveForm4111Workbook(Form4111EntriesOf(list), tag, head(), read);
        list.first();
        int steps = 0;
        BatchProgress progress;
        progress.step = [&steps] { ++steps; };
        EXPECT_EQ(SaveForm4111Workbook(list, tag, head(), piped, progress), list.recordCount());
        EXPECT_EQ(steps, list.recordCount());
        EXPECT_EQ(list.recNo(), list.recordCount()) << "left on the last entry, as the list reader leaves it";
        const QByteArray expected = testsupport::fileContents(read);
        ASSERT_GT(expected.size(), 4096);
        EXPECT_TRUE(testsupport::fileContents(piped) == expected);
    }
}

// The list fails midway (here its progress window): nothing is saved of what
// was laid out, and the old file stays.
TEST_F(Form4111SaveTest, AListThatCannotBeReadToItsEndLeavesTheOldFile)
{
    fillList();
    const QString path = oldFile("form.xls");
    int steps = 0;
    BatchProgress failing;
    failing.step = [&steps] {
        if (++steps == 400)
            throw std::runtime_error("the list could not be read");
    };
    EXPECT_THROW(SaveForm4111Workbook(module->BacTbl, 0, head(), path, failing), std::runtime_error);
    EXPECT_EQ(testsupport::fileContents(path), QByteArray("old workbook"));
    EXPECT_EQ(xlsFiles(), QStringList{QStringLiteral("form.xls")});
    // The list is usable again: its controls are back on.
    EXPECT_EQ(SaveForm4111Workbook(module->BacTbl, 0, head(), path), module->BacTbl.recordCount());
}

// The writer fails (here the disk refuses the file's bytes): its error reaches
// the caller, and the old file stays.
TEST_F(Form4111SaveTest, TheWritersFailureReachesTheCaller)
{
    fillList();
    const QString path = oldFile("form.xls");
    testsupport::RefuseSyncs refuse([](filesync::SyncKind kind, const QString &) {
        return kind == filesync::SyncKind::File ? EIO : 0;
    });
    QString message;
    try {
        SaveForm4111Workbook(module->BacTbl, 0, head(), path);
    } catch (const WorkbookError &e) {
        message = e.message();
    }
    EXPECT_TRUE(message.contains(path)) << message.toStdString();
    EXPECT_EQ(testsupport::fileContents(path), QByteArray("old workbook"));
    EXPECT_EQ(xlsFiles(), QStringList{QStringLiteral("form.xls")});
}

} // namespace
