#pragma once

// The KTB Online list in tests: rows as the officer types them, the two rows
// of the golden files and persons with a bank code, e-mail and mobile.

#include "banking/KtbOnlineFile.h"
#include "banking/KtoRows.h"

#include "BankTestSupport.h"

namespace ktotest {

using banktest::u;

// A list row; the cells not given stay empty.
inline TransferRow row(const char *bank, const char *account, const char *name, const char *amount,
                       const char *pid = "", const char *email = "", const char *mobile = "", const char *code = "")
{
    TransferRow r;
    r[KtoBank] = u(bank);
    r[KtoAccount] = u(account);
    r[KtoName] = u(name);
    r[KtoAmount] = u(amount);
    r[KtoPid] = u(pid);
    r[KtoEmail] = u(email);
    r[KtoTelephone] = u(mobile);
    r[KtoCode] = u(code);
    return r;
}

// The rows of 01022025.txt and POST_LIST.TRF.
inline TransferRows goldenRows()
{
    return {row("006", "111-2-33333-4", "นายสมชาย ใจดี", "12,345.67", "3100500123456", "somchai@example.com",
                "0812345678"),
            row("006", "9876543210", "นางสาวมาลี ศรีสุข", "1.00", "3100500123464")};
}

// The window's controls of the golden file: 1 February 2568, the first kind.
inline KtbOnlineRequest goldenRequest()
{
    return {u("123-4-56789-0"), u("เงินใน งบปม.สพป.ทดสอบ"), banktest::dateBE(2568, 2, 1), 0};
}

// Bank persons with the columns the list reads besides those of BankDbTest.
class KtoDbTest : public banktest::BankDbTest
{
protected:
    std::int64_t addWith(const banktest::Person &p, const char *bankCode, const char *email = "",
                         const char *telephone = "")
    {
        const std::int64_t id = add(p);
        conn().execute(u("update TB_SALARY set BANKCODE = ?, EMAIL = ?, TELPHONE = ? where ID = ?"),
                       {u(bankCode), u(email), u(telephone), db::Value(id)});
        return id;
    }

    // A column of a person as stored, as text.
    QString stored(std::int64_t id, const char *column)
    {
        const db::Value v = conn().scalar(u("select ") + u(column) + u(" from TB_SALARY where ID = ?"), {db::Value(id)});
        return db::isNull(v) ? u("<null>") : std::get<QString>(v);
    }
};

} // namespace ktotest
