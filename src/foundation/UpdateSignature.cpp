/*
 * Turns base64 key text into a raw Ed25519 public key and checks the signature of a file against
 * it with OpenSSL. VerifyFileSignature calls Ed25519KeyFromText, rebuilds a key object from the
 * raw bytes, reads the file and then verifies in one call. The first step that fails decides the
 * result, and nothing is kept between calls.
 */
#include "foundation/UpdateSignature.h"

#include <QFile>

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>

namespace {

constexpr int KeyBytes = 32;
constexpr int SignatureBytes = 64;

// Lets a unique_ptr own the OpenSSL key, so that each early return frees it.
struct PkeyDeleter
{
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
};
struct MdCtxDeleter
{
    void operator()(EVP_MD_CTX *ctx) const { EVP_MD_CTX_free(ctx); }
};

} // namespace

QByteArray Ed25519KeyFromText(const QString &keyText)
{
    // Decoding stops at the first character that is not base64 instead of skipping it, so a
    // damaged key text is refused and not read as some other key.
    const auto decoded = QByteArray::fromBase64Encoding(keyText.trimmed().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return QByteArray();
    const QByteArray &bytes = *decoded;
    if (bytes.size() == KeyBytes)
        return bytes;

    // d2i_PUBKEY moves der past what it parsed. It must end exactly at the end of the bytes, which
    // refuses a valid key followed by extra data.
    const auto *der = reinterpret_cast<const unsigned char *>(bytes.constData());
    std::unique_ptr<EVP_PKEY, PkeyDeleter> key(d2i_PUBKEY(nullptr, &der, bytes.size()));
    if (!key || EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_ED25519 ||
        der != reinterpret_cast<const unsigned char *>(bytes.constData()) + bytes.size())
        return QByteArray();
    QByteArray raw(KeyBytes, Qt::Uninitialized);
    // Goes in as the room in raw and comes back as the number of bytes written.
    size_t length = static_cast<size_t>(raw.size());
    if (EVP_PKEY_get_raw_public_key(key.get(), reinterpret_cast<unsigned char *>(raw.data()), &length) != 1 ||
        length != KeyBytes)
        return QByteArray();
    return raw;
}

SignatureCheck VerifyFileSignature(const QString &path, const QByteArray &signature, const QString &keyText,
                                   qint64 maxBytes)
{
    if (keyText.trimmed().isEmpty())
        return SignatureCheck::NoKey;
    const QByteArray raw = Ed25519KeyFromText(keyText);
    if (raw.isEmpty())
        return SignatureCheck::BadKey;
    std::unique_ptr<EVP_PKEY, PkeyDeleter> key(EVP_PKEY_new_raw_public_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char *>(raw.constData()), KeyBytes));
    if (!key)
        return SignatureCheck::BadKey;

    QFile file(path);
    // The size is checked before the read, so a file over the limit is never loaded; one of
    // exactly maxBytes is accepted.
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxBytes)
        return SignatureCheck::Unreadable;
    // Ed25519 signs the message whole, so the file is read whole.
    const QByteArray content = file.readAll();
    // readAll gives back what it got when a read fails midway, so a short read shows only in the
    // size.
    if (content.size() != file.size())
        return SignatureCheck::Unreadable;
    if (signature.size() != SignatureBytes)
        return SignatureCheck::Mismatch;

    std::unique_ptr<EVP_MD_CTX, MdCtxDeleter> ctx(EVP_MD_CTX_new());
    // No digest is named because Ed25519 does its own hashing; OpenSSL expects null here.
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return SignatureCheck::Mismatch;
    const int verdict = EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char *>(signature.constData()),
                                         static_cast<size_t>(signature.size()),
                                         reinterpret_cast<const unsigned char *>(content.constData()),
                                         static_cast<size_t>(content.size()));
    // OpenSSL answers 1 for a valid signature, and 0 or a negative number otherwise, so the test
    // must be for exactly 1.
    return verdict == 1 ? SignatureCheck::Good : SignatureCheck::Mismatch;
}
