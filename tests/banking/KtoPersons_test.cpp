// The KTB Online list and the pay records on a real database: rows made from
// persons, everybody added, and e-mail and mobile written back with an export.

#include "banking/KtoContacts.h"
#include "banking/KtoRows.h"
#include "foundation/db/Dataset.h"
#include "foundation/workbook/WorkbookFile.h"

#include "KtoTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace ktotest;
using banktest::Person;

// Persons go into TB_SALARY through the base fixture, come back either as list rows through the
// shared dataset module->SalTbl or as single columns through stored(), and are compared with
// literal values. rowOf and addEverybody each load their own statement into that dataset and leave
// it open, so neither relies on what the other left there. The contact tests skip the dataset:
// they build rows by hand, pass them to ExportWithContacts together with a callback that plays the
// file writing, and then look at the records.
class KtoPersonsTest : public KtoDbTest
{
protected:
    // The person list on one person, as the window's search opens it.
    TransferRow rowOf(std::int64_t id)
    {
        // The dataset is shared with addEverybody, so it is closed and given both statement and
        // parameter before it opens. The reader then takes the record the dataset stands on, here
        // the one whose ID was bound.
        db::Dataset &persons = module->SalTbl;
        persons.close();
        persons.setSql(u("select * from TB_SALARY where ID = ?"));
        persons.setParams({db::Value(id)});
        persons.open();
        return TransferRowReader(persons).read();
    }

    // Everybody added with a choice, on the person list as the window leaves
    // it (no client-side sort); the names of the rows in order.
    QStringList addEverybody(AddEverybody choice, int *steps = nullptr)
    {
        db::Dataset &persons = module->SalTbl;
        persons.close();
        // Clearing the sort leaves the order to EverybodyStatement alone; the tests compare names
        // in sequence, so a sort left on the dataset would change what they see.
        persons.setSortedFields(QString());
        persons.setSql(EverybodyStatement());
        persons.setParams({});
        persons.open();
        // One row is in the list beforehand, so the result also shows that AppendPersons adds
        // behind existing rows instead of replacing them.
        TransferRows rows{row("006", "1", "already there", "1.00")};
        // The callback counts progress only when the caller passed a counter; with the default
        // null pointer it does nothing.
        AppendPersons(persons, choice, rows, [steps] {
            if (steps)
                ++*steps;
        });
        QStringList names;
        for (const TransferRow &r : rows)
            names << r[KtoName] + u(" ") + r[KtoAmount];
        return names;
    }

    testsupport::TempFolder out;
};

TEST_F(KtoPersonsTest, ARowOfAPersonTakesTheBankCodeAndPadsSavingsAccounts)
{
    // Bank code 034 makes this a savings account: the blanks around 123456789012 go, and its 12
    // digits get four leading zeros to make 16. The title and the name are joined without a blank,
    // and 15000 becomes 15,000.00.
    const std::int64_t savings =
        addWith({"นาย", "ออม สิน", " 123456789012 ", "15000", "3100100000011"}, "034 - GSB - ธ.ออมสิน",
                "som@example.com", "0811111111");
    // A bank code of blanks counts as none and falls back to 006. The same 12 digits then stay
    // unpadded, which shows that the padding depends on the bank and not on the length.
    const std::int64_t plain = addWith({"นาง", "ไม่มี ธนาคาร", "123456789012", "-250.5", "3100100000022"}, "   ");
    const TransferRow first = rowOf(savings);
    EXPECT_EQ(first, row("034", "0000123456789012", "นายออม สิน", "15,000.00", "3100100000011", "som@example.com",
                         "0811111111", QString::number(savings).toUtf8().constData()));
    EXPECT_EQ(first[KtoAccount].size(), 16);
    const TransferRow second = rowOf(plain);
    EXPECT_EQ(second[KtoBank], u("006"));
    EXPECT_EQ(second[KtoAccount], u("123456789012"));
    EXPECT_EQ(second[KtoAmount], u("-250.50"));
    EXPECT_EQ(second[KtoDdaRef], QString());
    EXPECT_EQ(second[KtoReference], QString());
}

TEST_F(KtoPersonsTest, EverybodyIsAddedByNameWithoutThePersonsNoTransferCarries)
{
    add({"นาย", "ค สาม", "1111111111", "300", "3100100000011"});
    add({"นาย", "ก หนึ่ง", "2222222222", "100", "3100100000022"});
    add({"นาย", "ข สอง", "3333333333", "0", "3100100000033"});
    // The last value is taken off the pay: 100 - 150 gives -50.00, which only AddEverybody::All
    // lets into the list.
    add({"นาย", "ง ติดลบ", "4444444444", "100", "3100100000044", 0, 0, "150"});
    // This person and the next differ from the others by one flag each. Both have money to
    // transfer, yet neither choice adds them.
    add({"นาง", "จ สำรองภาษี", "5555555555", "500", "3100100000055", 1});
    add({"นาง", "ฉ งดจ่าย", "6666666666", "600", "3100100000066", 0, 1});
    // Another unit: adding everybody does not follow the print window's scope.
    conn().execute(u("update TB_SALARY set DCODE = '02' where NAME = 'ข สอง'"));

    int steps = 0;
    EXPECT_EQ(addEverybody(AddEverybody::WithTransferOnly, &steps),
              QStringList({u("already there 1.00"), u("นายก หนึ่ง 100.00"), u("นายค สาม 300.00")}));
    // The callback runs for each record read, not for each row added: six persons are stepped
    // through although only two rows result.
    EXPECT_EQ(steps, 6);
    EXPECT_EQ(addEverybody(AddEverybody::All),
              QStringList({u("already there 1.00"), u("นายก หนึ่ง 100.00"), u("นายข สอง 0.00"),
                           u("นายค สาม 300.00"), u("นายง ติดลบ -50.00")}));
    // Checked after two runs, so a run that left the dataset's controls disabled would show here.
    EXPECT_FALSE(module->SalTbl.controlsDisabled());
}

TEST_F(KtoPersonsTest, ContactsAreWrittenToTheirOwnPersonsOnlyAndNeverCleared)
{
    const std::int64_t somchai =
        addWith({"นาย", "สมชาย ใจดี", "1112333334", "100", "3100500123456"}, "006", "old@example.com", "0800000000");
    const std::int64_t malee = addWith({"นาง", "มาลี ศรีสุข", "9876543210", "100", "3100500123464"}, "006",
                                       "malee@example.com", "0822222222");
    const std::int64_t other = addWith({"นาย", "คนอื่น", "5555555555", "100", "3100500999999"}, "006",
                                       "other@example.com", "0833333333");
    const QString id1 = QString::number(somchai), id2 = QString::number(malee), id3 = QString::number(other);
    TransferRows rows{
        // The mobile edited, the e-mail as stored but for blanks; the
        // citizen ID typed with dashes.
        row("006", "1112333334", "นายสมชาย ใจดี", "100", "3-1005-00123-45-6", " old@example.com ", "0899999999",
            id1.toUtf8().constData()),
        // Both cells cleared: nothing is erased.
        row("006", "9876543210", "นางมาลี ศรีสุข", "100", "3100500123464", "", "", id2.toUtf8().constData()),
        // A list from disk whose ID is somebody else's: nothing is written.
        row("006", "5555555555", "นายผิด คน", "100", "3100500000000", "wrong@example.com", "0844444444",
            id3.toUtf8().constData()),
        // No person at all, and no ID.
        row("006", "1", "ไม่มี", "100", "1", "x@example.com", "1", "999999"),
        row("006", "1", "พิมพ์เอง", "100", "1", "y@example.com", "2"),
    };
    bool wrote = false;
    // The third argument says that contacts were edited, and the callback stands where the file is
    // written; the flag it sets proves that the export itself ran.
    const ContactWriteBack outcome = ExportWithContacts(conn(), rows, true, [&wrote] { wrote = true; });
    EXPECT_TRUE(wrote);
    // Only the first row counts. Its citizen ID matches once the dashes are dropped, and its
    // e-mail equals the stored one once trimmed, so the mobile is the one real change.
    EXPECT_EQ(outcome.updated, 1);
    EXPECT_EQ(stored(somchai, "TELPHONE"), u("0899999999"));
    EXPECT_EQ(stored(somchai, "EMAIL"), u("old@example.com"));
    EXPECT_EQ(stored(malee, "EMAIL"), u("malee@example.com"));
    EXPECT_EQ(stored(malee, "TELPHONE"), u("0822222222"));
    EXPECT_EQ(stored(other, "EMAIL"), u("other@example.com"));
    EXPECT_EQ(stored(other, "TELPHONE"), u("0833333333"));
    ASSERT_TRUE(HasSkippedRows(outcome));
    const QString why = u("เลขประชาชนไม่ตรงกับข้อมูลในโปรแกรม ไม่ได้ปรับปรุงอีเมลและโทรศัพท์");
    // Two fixed entries come first, then one per skipped row. An ID that finds no person gets the
    // same reason as a citizen ID that differs, while the row without an ID is passed over
    // silently.
    EXPECT_EQ(outcome.skipped, QStringList({u("3|20|40|40"), u("รหัส|เลขประชาชน|ข้อความผิดพลาด"),
                                            id3 + u("|3100500000000|") + why, u("999999|1|") + why}));

    // Unless a cell was edited nothing is read or written.
    rows[0][KtoTelephone] = u("0811111111");
    EXPECT_EQ(ExportWithContacts(conn(), rows, false, [] {}).updated, 0);
    EXPECT_EQ(stored(somchai, "TELPHONE"), u("0899999999"));
}

TEST_F(KtoPersonsTest, AnExportThatFailsChangesNoContact)
{
    // ID and citizen ID both match the row below and both contacts differ from it, so an export
    // that succeeded would have changed the two columns checked at the end.
    const std::int64_t id =
        addWith({"นาย", "สมชาย ใจดี", "1112333334", "100", "3100500123456"}, "006", "old@example.com", "0800000000");
    const TransferRows rows{row("006", "1112333334", "นายสมชาย ใจดี", "100", "3100500123456", "new@example.com",
                                "0899999999", QString::number(id).toUtf8().constData())};
    banktest::ReadOnlyFolder locked(out.path());
    // Where the folder stays writable the save would succeed and the expected exception would not
    // come, so the test is skipped instead of failing.
    if (!locked.unwritable())
        GTEST_SKIP() << "the folder cannot be made read-only here";
    EXPECT_ANY_THROW(ExportWithContacts(conn(), rows, true, [&] {
        workbook::SaveFileAtomically(out.file(u("01022025.txt")), QByteArrayLiteral("x"));
    }));
    EXPECT_EQ(stored(id, "EMAIL"), u("old@example.com"));
    EXPECT_EQ(stored(id, "TELPHONE"), u("0800000000"));
    // The exception must not leave a transaction open on the connection, or later statements would
    // run inside it.
    EXPECT_FALSE(conn().inTransaction());
}

} // namespace
