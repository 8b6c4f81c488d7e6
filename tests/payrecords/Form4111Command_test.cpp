// The back-pay tab's command for the form 4111 workbook, run as the officer
// runs it (its question, its progress window, its closing message) over an
// office whose staff types come in long blocks: the file it writes is, byte
// for byte, the file of the entries read first and saved after, for every
// staff type.  Long runs of entries of other types between two entries
// written are where a layout that points into entries read long ago would
// name one person with another's amounts.

#include "PersonTestSupport.h"

#include "foundation/ModalDriver.h"
#include "payrecords/Form4111Workbook.h"
#include "support/SyncWatch.h"

#include <QFileInfo>

using namespace maintest;
using persontest::PersonCommandsTest;

namespace {

class Form4111CommandTest : public PersonCommandsTest
{
protected:
    void SetUp() override
    {
        PersonCommandsTest::SetUp();
        if (HasFatalFailure())
            return;
        // Blocks of one staff type each, the types in turn, then a long run of
        // entries no tag but "all" writes after the last of every other type.
        const int blocks[] = {1, 255, 256, 257, 767, 768, 769, 5000, 10000};
        const char *const types[] = {"1", "2", "3", "4", "1", "2", "3", "4", ""};
        int first = 0;
        for (std::size_t b = 0; b < std::size(blocks); ++b) {
            addEntries(first, blocks[b], types[b]);
            first += blocks[b];
        }
        total = first;
        start();
        activate();
        module->BacTbl.refresh();
        ASSERT_EQ(module->BacTbl.recordCount(), total);
    }

    // Entries first .. first + count - 1 of one staff type, in one statement:
    // two persons of three have two entries, the third one, and each entry
    // its own amounts and period.
    void addEntries(int first, int count, const char *type)
    {
        execute(u("execute block (first_id integer = ?, n integer = ?, kind varchar(1) = ?) as "
                  "declare i integer = 0; declare k integer; declare p integer; begin "
                  "while (i < n) do begin "
                  "  k = first_id + i; p = (k * 2) / 3; "
                  "  insert into TB_BACKPAY (SAL_ID, PID, FULLNAME, POSIT, NOPOSIT, O_PATH, O_RATE, N_PATH, N_RATE, "
                  "    ST_DATE, ED_DATE, C_ORDER, C_DATE, KBKRATE, COMMENT, FLAGS) values ("
                  "    :k + 1, 3100110000000 + :p, 'บุคคลที่ ' || :p, 'ตำแหน่ง ' || mod(:p, 37), mod(:p, 900), "
                  "    'ชก', 15000 + mod(:k, 500) * 10, 'ชพ', 16000 + mod(:k, 700) * 10, "
                  "    iif(mod(:k, 2) = 0, '25661001', '25661115'), '25670331', (mod(:k, 5) + 1) || '/2567', "
                  "    '25670401', 3, :kind, 0); "
                  "  i = i + 1; "
                  "end end"),
                {std::int64_t{first}, std::int64_t{count}, u(type)});
    }

    int total = 0;
};

TEST_F(Form4111CommandTest, EveryStaffTypeSavedAsItsEntriesReadFirst)
{
    const QString chosen = folder.file(u("แบบ4111.xls"));
    const QString read = folder.file(u("read.xls"));
    window->AskForm4111File = [chosen] { return chosen; };
    for (int tag = 0; tag <= 4; ++tag) {
        SCOPED_TRACE(tag);
        QFile::remove(chosen);
        QStringList boxes;
        modal::answerBoxes(&boxes, 2);
        window->MenuItem22Click(tag);
        ASSERT_EQ(boxes.size(), 2);
        EXPECT_EQ(boxes.at(1), u("สร้างไฟล์ \"") + chosen + u("\" เสร็จแล้ว"));

        const std::vector<Form4111Entry> entries = Form4111EntriesOf(module->BacTbl);
        ASSERT_EQ(static_cast<int>(entries.size()), total);
        SaveForm4111Workbook(entries, tag, Form4111HeadOn(window->Today()), read);
        const QByteArray expected = testsupport::fileContents(read);
        ASSERT_GT(expected.size(), 4096);
        EXPECT_TRUE(testsupport::fileContents(chosen) == expected) << "the command's file differs";
    }
}

} // namespace
