/*
 * Turns a password into a salted PBKDF2 text and checks entries against it. The text carries its
 * own iteration count and salt, so PasswordMatches can repeat the derivation HashPassword made and
 * compare the keys. Values without the marker are compared as plain text.
 */
#include "foundation/PasswordHash.h"

#include <QByteArray>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace {

// Changing this would make values already stored count as plain text, and their passwords would
// stop matching.
const QString Marker = QStringLiteral("$pbkdf2-sha256$");
constexpr int SaltBytes = 16;
constexpr int KeyBytes = 32;
// Bounds for a value read back, so a damaged setting cannot ask for hours of work.
constexpr int MinIterations = 1000;
constexpr int MaxIterations = 10000000;

constexpr auto Base64Options = QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals;

QByteArray derive(const QString &password, const QByteArray &salt, int iterations, int length)
{
    const QByteArray utf8 = password.toUtf8();
    QByteArray key(length, '\0');
    const int ok = PKCS5_PBKDF2_HMAC(utf8.constData(), int(utf8.size()),
                                     reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()),
                                     iterations, EVP_sha256(), length, reinterpret_cast<unsigned char *>(key.data()));
    if (ok != 1)
        throw std::runtime_error("PBKDF2 failed");
    return key;
}

QByteArray decode(const QString &text)
{
    // Malformed Base64 gives an empty array, which the size checks in PasswordMatches then refuse.
    const auto result = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::Base64Encoding
                                                                        | QByteArray::AbortOnBase64DecodingErrors);
    return result ? *result : QByteArray();
}

} // namespace

// The count must lie between MinIterations and MaxIterations, or PasswordMatches will refuse the
// result.
QString HashPassword(const QString &password, int iterations)
{
    QByteArray salt(SaltBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), SaltBytes) != 1)
        throw std::runtime_error("no random bytes for the password salt");
    const QByteArray key = derive(password, salt, iterations, KeyBytes);
    return Marker + QString::number(iterations) + QLatin1Char('$')
        + QString::fromLatin1(salt.toBase64(Base64Options)) + QLatin1Char('$')
        + QString::fromLatin1(key.toBase64(Base64Options));
}

bool IsHashedPassword(const QString &stored)
{
    return stored.startsWith(Marker);
}

bool PasswordMatches(const QString &entry, const QString &stored)
{
    // Without this an empty entry would equal an empty stored value.
    if (stored.isEmpty())
        return false;
    if (!IsHashedPassword(stored))
        return entry == stored;

    // What follows the marker is count, salt and key; "$" is no Base64 letter, so a well-formed
    // value splits into exactly three.
    const QStringList parts = stored.mid(Marker.size()).split(QLatin1Char('$'));
    if (parts.size() != 3)
        return false;
    bool ok = false;
    const int iterations = parts.at(0).toInt(&ok);
    if (!ok || iterations < MinIterations || iterations > MaxIterations)
        return false;
    const QByteArray salt = decode(parts.at(1));
    const QByteArray key = decode(parts.at(2));
    // The key's exact size also keeps the comparison below within both arrays.
    if (salt.size() < SaltBytes || key.size() != KeyBytes)
        return false;
    const QByteArray derived = derive(entry, salt, iterations, int(key.size()));
    // Takes the same time wherever the first differing byte stands, unlike ==.
    return CRYPTO_memcmp(derived.constData(), key.constData(), std::size_t(key.size())) == 0;
}
