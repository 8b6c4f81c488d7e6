#pragma once

// A maker's site for the update tests: a fresh Ed25519 key pair, a program, its
// zlib package and signature served from a local server, and a program folder.

#include "LocalHttpServer.h"

#include "foundation/Internet.h"
#include "foundation/ProgramUpdate.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <openssl/evp.h>
#include <openssl/x509.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include <memory>

namespace updatetest {

inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
}

// Bytes that do not compress, so that a package's size is known.
inline QByteArray programBytes(int count, int seed)
{
    QByteArray data(count, Qt::Uninitialized);
    quint32 x = 2463534242u + static_cast<quint32>(seed);
    for (int i = 0; i < count; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        data[i] = static_cast<char>(x & 0xff);
    }
    return data;
}

// A zlib stream with its header; level 0 stores the bytes, so a program of
// n < 65535 bytes gives a package of n + 11.
inline QByteArray zlibPackage(const QByteArray &program, int level = 9)
{
    uLongf size = compressBound(static_cast<uLong>(program.size()));
    QByteArray out(static_cast<qsizetype>(size), Qt::Uninitialized);
    compress2(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(program.constData()),
              static_cast<uLong>(program.size()), level);
    out.resize(static_cast<qsizetype>(size));
    return out;
}

class SigningKey
{
public:
    SigningKey() : m_key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519")) {}
    ~SigningKey() { EVP_PKEY_free(m_key); }

    // The raw 32-byte public key in base64.
    QString publicKeyText() const
    {
        QByteArray raw(32, Qt::Uninitialized);
        size_t length = 32;
        EVP_PKEY_get_raw_public_key(m_key, reinterpret_cast<unsigned char *>(raw.data()), &length);
        return QString::fromLatin1(raw.toBase64());
    }

    // The DER SubjectPublicKeyInfo in base64, as "openssl pkey -pubout" holds it.
    QString publicKeyDerText() const
    {
        unsigned char *der = nullptr;
        const int length = i2d_PUBKEY(m_key, &der);
        const QByteArray bytes(reinterpret_cast<const char *>(der), length);
        OPENSSL_free(der);
        return QString::fromLatin1(bytes.toBase64());
    }

    QByteArray sign(const QByteArray &message) const
    {
        EVP_MD_CTX *ctx = EVP_MD_CTX_new();
        EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, m_key);
        QByteArray signature(64, Qt::Uninitialized);
        size_t length = 64;
        EVP_DigestSign(ctx, reinterpret_cast<unsigned char *>(signature.data()), &length,
                       reinterpret_cast<const unsigned char *>(message.constData()), static_cast<size_t>(message.size()));
        EVP_MD_CTX_free(ctx);
        return signature;
    }

private:
    EVP_PKEY *m_key;
};

const QString PackageName = QStringLiteral("Pyx32B.mz");

class UpdateSite : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CfgDownloadSite = server.base();
        CfgUpdateKey = key.publicKeyText();
        program = folder.file(QStringLiteral("Pyx32B"));
        writeFile(program, oldProgram);
        QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                           QFileDevice::ReadGroup | QFileDevice::ExeGroup);
        hooks.programPath = program;
        hooks.startProgram = [this](const QString &p) { started.append(p); };
        hooks.quit = [this] { ++quits; };
    }
    void TearDown() override
    {
        CfgDownloadSite.clear();
        CfgUpdateKey.clear();
    }

    // Puts a package of newProgram on the site, signed by key over signedBytes.
    void publish(const QByteArray &newProgram, const QByteArray &signedBytes, int level = 9)
    {
        server.set(QStringLiteral("downloads/") + PackageName, testhttp::Reply{200, zlibPackage(newProgram, level), -1, {}});
        server.set(QStringLiteral("downloads/") + PackageName + QStringLiteral(".sig"),
                   testhttp::Reply{200, key.sign(signedBytes), -1, {}});
    }

    QString unpacked() const { return UnpackedUpdatePath(folder.path(), PackageName); }
    QString package() const { return folder.file(PackageName); }

    QStringList entries() const
    {
        return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    testhttp::LocalHttpServer server;
    testsupport::TempFolder folder;
    SigningKey key;
    QString program;
    const QByteArray oldProgram = programBytes(3000, 1);
    const QByteArray newProgram = programBytes(9989, 2);
    UpdateHooks hooks;
    QStringList started;
    int quits = 0;
};

} // namespace updatetest
