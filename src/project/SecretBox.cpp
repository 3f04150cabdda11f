#include "project/SecretBox.h"

#include <QByteArray>
#include <QEventLoop>

#include <qt6keychain/keychain.h>
#include <sodium.h>

namespace SecretBox {

namespace {

const QLatin1String kPrefix("sb1:");
const QLatin1String kKeyName("history-password-key");

struct State
{
    QString service = QStringLiteral("brudel-coder");
    QByteArray key;
    bool unavailable = false;
    QString reason;
};

State &state()
{
    static State s;
    return s;
}

void forgetKey()
{
    State &s = state();
    if (!s.key.isEmpty())
        sodium_memzero(s.key.data(), size_t(s.key.size()));
    s.key.clear();
    s.unavailable = false;
    s.reason.clear();
}

// Runs a keychain job to its end; the jobs report through the event loop.
void runJob(QKeychain::Job &job)
{
    bool done = false;
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        done = true;
        loop.quit();
    });
    job.setAutoDelete(false);
    job.setInsecureFallback(false); // never a plain-text store
    job.start();
    if (!done)
        loop.exec();
}

void markUnavailable(const QString &why)
{
    State &s = state();
    s.unavailable = true;
    s.reason = why;
}

// The per-user key; made and stored when create is set and none exists yet.
bool loadKey(bool create)
{
    State &s = state();
    if (!s.key.isEmpty())
        return true;
    if (s.unavailable)
        return false;
    if (sodium_init() < 0) {
        markUnavailable(QStringLiteral("libsodium"));
        return false;
    }

    QKeychain::ReadPasswordJob read(s.service);
    read.setKey(kKeyName);
    runJob(read);
    if (read.error() == QKeychain::NoError) {
        const QByteArray key = read.binaryData();
        if (key.size() != int(crypto_secretbox_KEYBYTES)) {
            // Someone else's entry under our name: leave it alone.
            markUnavailable(QStringLiteral("stored key has the wrong size"));
            return false;
        }
        s.key = key;
        return true;
    }
    if (read.error() != QKeychain::EntryNotFound) {
        markUnavailable(read.errorString());
        return false;
    }
    if (!create)
        return false;

    QByteArray key(int(crypto_secretbox_KEYBYTES), Qt::Uninitialized);
    randombytes_buf(key.data(), size_t(key.size()));
    QKeychain::WritePasswordJob write(s.service);
    write.setKey(kKeyName);
    write.setBinaryData(key);
    runJob(write);
    if (write.error() != QKeychain::NoError) {
        sodium_memzero(key.data(), size_t(key.size()));
        markUnavailable(write.errorString());
        return false;
    }
    s.key = key;
    return true;
}

} // namespace

bool isSealed(const QString &line)
{
    return line.startsWith(kPrefix);
}

bool seal(const QString &plain, QString &sealed)
{
    if (!loadKey(true))
        return false;
    const QByteArray message = plain.toUtf8();
    QByteArray box(int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + message.size(), Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(box.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(message.constData()), quint64(message.size()), nonce,
                          reinterpret_cast<const unsigned char *>(state().key.constData()));
    sealed = kPrefix + QString::fromLatin1(box.toBase64());
    return true;
}

bool Open(const QString &sealed, QString &plain)
{
    if (!isSealed(sealed))
        return false;
    const QByteArray box = QByteArray::fromBase64(sealed.mid(kPrefix.size()).toLatin1(),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    const int overhead = int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES);
    if (box.size() < overhead || !loadKey(false))
        return false;
    QByteArray message(box.size() - overhead, Qt::Uninitialized);
    const auto *nonce = reinterpret_cast<const unsigned char *>(box.constData());
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(message.data()),
                                   nonce + crypto_secretbox_NONCEBYTES,
                                   quint64(box.size() - int(crypto_secretbox_NONCEBYTES)), nonce,
                                   reinterpret_cast<const unsigned char *>(state().key.constData()))
        != 0)
        return false;
    plain = QString::fromUtf8(message);
    return true;
}

bool unavailable()
{
    return state().unavailable;
}

QString reason()
{
    return state().reason;
}

void setServiceName(const QString &name)
{
    forgetKey();
    state().service = name;
}

bool deleteKey()
{
    forgetKey();
    QKeychain::DeletePasswordJob job(state().service);
    job.setKey(kKeyName);
    runJob(job);
    return job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound;
}

} // namespace SecretBox
