/*
 * Checks the one-way password form and the login decisions taken from it. HashPassword makes a
 * salted text, PasswordMatches compares an entry with such a text or with an old plain value, and
 * CheckLogin and OldPasswordAccepted are run over combinations of stored and recovery passwords.
 */
#include "foundation/PasswordCheck.h"
#include "foundation/PasswordHash.h"

#include <gtest/gtest.h>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

TEST(PasswordHash, OneWayFormFitsASettingAndHoldsNoPassword)
{
    const QString password = u("รหัสลับ2567");
    const QString stored = HashPassword(password);
    EXPECT_TRUE(IsHashedPassword(stored));
    EXPECT_TRUE(stored.startsWith(u("$pbkdf2-sha256$600000$")));
    EXPECT_LE(stored.size(), 150);
    EXPECT_FALSE(stored.contains(password));
    EXPECT_NE(HashPassword(password), stored) << "each hash has its own salt";

    EXPECT_TRUE(PasswordMatches(password, stored));
    EXPECT_FALSE(PasswordMatches(u("รหัสลับ2568"), stored));
    EXPECT_FALSE(PasswordMatches(QString(), stored));
}

TEST(PasswordHash, PlainAndDamagedValues)
{
    // A low round count keeps the test quick; the count is part of the stored text, so the entry
    // still matches without being told about it.
    const QString light = HashPassword(u("abc"), 1000);
    EXPECT_TRUE(PasswordMatches(u("abc"), light));

    struct Case
    {
        const char *entry;
        QString stored;
        bool matches;
    };
    // Damaged hashes must give a plain false, whether they are cut short, carry an extra field, or
    // hold a count that is not a number or is far too large.
    const Case cases[] = {
        {"abc", u("abc"), true}, // old plain form
        {"ABC", u("abc"), false},
        {"abc ", u("abc"), false},
        {"", u(""), false},       // nothing stored matches nothing
        {"abc", light.left(light.size() - 4), false},
        {"abc", light + u("$x"), false},
        {"abc", u("$pbkdf2-sha256$"), false},
        {"abc", u("$pbkdf2-sha256$abc$AAAAAAAAAAAAAAAAAAAAAA$AAAAAAAAAAAAAAAAAAAAAA"), false},
        {"abc", u("$pbkdf2-sha256$999999999$AAAAAAAAAAAAAAAAAAAAAA$AAAAAAAAAAAAAAAAAAAAAA"), false},
        {"abc", u("$pbkdf2-sha256$1000$!!!$AAAAAAAAAAAAAAAAAAAAAA"), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PasswordMatches(u(c.entry), c.stored), c.matches) << c.entry << " / " << c.stored.toStdString();
}

TEST(PasswordCheck, LoginRules)
{
    const QString office = HashPassword(u("office"), 1000);
    const QString recovery = HashPassword(u("rescue"), 1000);
    struct Case
    {
        const char *entry;
        QString stored;
        QString recovery;
        LoginMatch match;
    };
    // An empty entry gives NoPassword only while no stored password is set, even when a recovery
    // hash exists. With a stored password the same entry is just a wrong one, None.
    const Case cases[] = {
        {"", QString(), QString(), LoginMatch::NoPassword},
        {"x", QString(), QString(), LoginMatch::None},
        {"rescue", QString(), recovery, LoginMatch::Recovery},
        {"", QString(), recovery, LoginMatch::NoPassword},
        {"office", office, recovery, LoginMatch::Stored},
        {"rescue", office, recovery, LoginMatch::Recovery},
        {"", office, recovery, LoginMatch::None},
        {"", office, QString(), LoginMatch::None},
        {"wrong", office, recovery, LoginMatch::None},
        {"plain", u("plain"), QString(), LoginMatch::StoredPlain},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CheckLogin(u(c.entry), c.stored, c.recovery), c.match) << c.entry;

    // With neither password set there is nothing to prove, so the entry passes.
    EXPECT_TRUE(OldPasswordAccepted(u("anything"), QString(), QString()));
    EXPECT_TRUE(OldPasswordAccepted(u("office"), office, recovery));
    EXPECT_TRUE(OldPasswordAccepted(u("rescue"), office, recovery));
    EXPECT_FALSE(OldPasswordAccepted(u("wrong"), office, recovery));
    EXPECT_FALSE(OldPasswordAccepted(QString(), office, QString()));
}

} // namespace
