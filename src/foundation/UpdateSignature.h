#pragma once

#include <QByteArray>
#include <QString>

// Proof that a new program file comes from its maker unchanged: an Ed25519
// signature of the whole file, checked against the maker's public key.
// The signature is the 64 bytes "openssl pkeyutl -sign -rawin" writes.

enum class SignatureCheck {
    Good,
    NoKey,          // no public key is set
    BadKey,         // the key text is not an Ed25519 public key
    Unreadable,     // the file cannot be read, or is larger than allowed
    Mismatch,       // the signature does not belong to this file and key
};

// The key from its base64 text: the raw 32-byte key, or the DER form of
// "openssl pkey -pubout -outform DER".  Empty when it is neither.
QByteArray Ed25519KeyFromText(const QString &keyText);

SignatureCheck VerifyFileSignature(const QString &path, const QByteArray &signature, const QString &keyText,
                                   qint64 maxBytes);
