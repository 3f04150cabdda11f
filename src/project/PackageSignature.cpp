#include "project/PackageSignature.h"

#include "core/Errors.h"
#include "core/Http.h"

#include <QFile>
#include <QList>

#include <sodium.h>

namespace {

constexpr qint64 kChunk = 256 * 1024;

QByteArray decodeBase64Strict(const QByteArray &text, int expectedSize, const QString &what)
{
    const auto result = QByteArray::fromBase64Encoding(text.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result || result.decoded.size() != expectedSize)
        throw CoderError(what + QStringLiteral("格式错误"));
    return result.decoded;
}

// A signature file taken apart and checked against the configured key.
struct Minisign
{
    QByteArray algorithm;
    QByteArray signature; // over the data (or its hash)
    QByteArray trusted;   // the trusted comment
    QByteArray global;    // over signature + trusted comment
    QByteArray key;       // the public key's 32 bytes
};

Minisign parseMinisign(const QByteArray &signatureFile, const QString &publicKey)
{
    if (sodium_init() < 0)
        throw CoderError(QStringLiteral("无法初始化签名校验"));
    if (publicKey.trimmed().isEmpty())
        throw CoderError(QStringLiteral("未配置签名公钥（config.ini [server] signkey）"));
    const QByteArray key = decodeBase64Strict(publicKey.toLatin1(), 2 + 8 + crypto_sign_PUBLICKEYBYTES,
                                              QStringLiteral("签名公钥"));
    if (key.left(2) != "Ed")
        throw CoderError(QStringLiteral("签名公钥格式错误"));

    QList<QByteArray> lines = signatureFile.split('\n');
    for (QByteArray &line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    if (lines.size() < 4 || !lines.at(0).startsWith("untrusted comment:")
        || !lines.at(2).startsWith("trusted comment: "))
        throw CoderError(QStringLiteral("签名文件格式错误"));
    const QByteArray sig = decodeBase64Strict(lines.at(1), 2 + 8 + crypto_sign_BYTES, QStringLiteral("签名"));
    if (sig.mid(2, 8) != key.mid(2, 8))
        throw CoderError(QStringLiteral("签名不是用所配置的密钥做的"));
    Minisign m;
    m.algorithm = sig.left(2);
    if (m.algorithm != "ED" && m.algorithm != "Ed")
        throw CoderError(QStringLiteral("不支持的签名算法"));
    m.signature = sig.mid(10);
    m.trusted = lines.at(2).mid(int(qstrlen("trusted comment: ")));
    m.global = decodeBase64Strict(lines.at(3), crypto_sign_BYTES, QStringLiteral("签名"));
    m.key = key.mid(10);
    return m;
}

const unsigned char *bytes(const QByteArray &a)
{
    return reinterpret_cast<const unsigned char *>(a.constData());
}

// The signature over the data, or over its hash (prehashed form), then the
// one over the trusted comment; the comment is returned.
QByteArray checkMinisign(const Minisign &m, const QByteArray &signedText)
{
    if (crypto_sign_verify_detached(bytes(m.signature), bytes(signedText), quint64(signedText.size()), bytes(m.key)) != 0)
        throw CoderError(QStringLiteral("签名校验失败"));
    const QByteArray signedComment = m.signature + m.trusted;
    if (crypto_sign_verify_detached(bytes(m.global), bytes(signedComment), quint64(signedComment.size()),
                                    bytes(m.key)) != 0)
        throw CoderError(QStringLiteral("签名的可信注释校验失败"));
    return m.trusted;
}

QByteArray blake2b(const QByteArray &data)
{
    QByteArray hash(crypto_generichash_BYTES_MAX, Qt::Uninitialized);
    crypto_generichash(reinterpret_cast<unsigned char *>(hash.data()), size_t(hash.size()), bytes(data),
                       quint64(data.size()), nullptr, 0);
    return hash;
}

} // namespace

QByteArray verifyMinisign(const QByteArray &data, const QByteArray &signatureFile, const QString &publicKey)
{
    const Minisign m = parseMinisign(signatureFile, publicKey);
    return checkMinisign(m, m.algorithm == "ED" ? blake2b(data) : data);
}

QByteArray verifyMinisignFile(const QString &path, const QByteArray &signatureFile, const QString &publicKey)
{
    const Minisign m = parseMinisign(signatureFile, publicKey);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw CoderError(QStringLiteral("无法读取：") + path);
    if (m.algorithm == "Ed") {
        // The legacy form signs the data itself, which then has to be in memory.
        if (file.size() > Http::kMemoryLimit)
            throw CoderError(QStringLiteral("旧式签名只用于小文件，请用默认的签名方式"));
        return checkMinisign(m, file.readAll());
    }
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES_MAX);
    QByteArray chunk(kChunk, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(chunk.data(), chunk.size());
        if (n < 0)
            throw CoderError(QStringLiteral("无法读取：") + path);
        if (n == 0)
            break;
        crypto_generichash_update(&state, bytes(chunk), quint64(n));
    }
    QByteArray hash(crypto_generichash_BYTES_MAX, Qt::Uninitialized);
    crypto_generichash_final(&state, reinterpret_cast<unsigned char *>(hash.data()), size_t(hash.size()));
    return checkMinisign(m, hash);
}

void checkSignedFor(const QString &pakName, const QByteArray &listComment, const QByteArray &archiveComment)
{
    const QByteArray name = pakName.toUtf8();
    auto names = [&name](const QByteArray &comment) { return comment == name || comment.startsWith(name + ' '); };
    if (!names(listComment))
        throw CoderError(QStringLiteral("文件列表的签名不属于包") + pakName + QStringLiteral("：")
                         + QString::fromUtf8(listComment));
    if (!names(archiveComment))
        throw CoderError(QStringLiteral("压缩包的签名不属于包") + pakName + QStringLiteral("：")
                         + QString::fromUtf8(archiveComment));
    if (listComment != archiveComment)
        throw CoderError(QStringLiteral("文件列表与压缩包不是一同签发的"));
}

QString signingStamp(const QString &pakName, const QByteArray &comment)
{
    return QString::fromUtf8(comment.mid(pakName.toUtf8().size())).trimmed();
}

namespace {

// Other scripts' digits are text: their order by value would mix with the
// code units of ASCII ones.
bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

int compareSigningStamps(const QString &a, const QString &b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (isAsciiDigit(a.at(i)) && isAsciiDigit(b.at(j))) {
            qsizetype ei = i;
            qsizetype ej = j;
            while (ei < a.size() && isAsciiDigit(a.at(ei)))
                ++ei;
            while (ej < b.size() && isAsciiDigit(b.at(ej)))
                ++ej;
            // leading zeros do not make a number larger
            QStringView x = QStringView(a).mid(i, ei - i);
            QStringView y = QStringView(b).mid(j, ej - j);
            while (x.size() > 1 && x.front() == QLatin1Char('0'))
                x = x.mid(1);
            while (y.size() > 1 && y.front() == QLatin1Char('0'))
                y = y.mid(1);
            if (x.size() != y.size())
                return x.size() < y.size() ? -1 : 1;
            if (const int c = x.compare(y))
                return c < 0 ? -1 : 1;
            i = ei;
            j = ej;
        } else {
            if (a.at(i) != b.at(j))
                return a.at(i) < b.at(j) ? -1 : 1;
            ++i;
            ++j;
        }
    }
    if (i < a.size())
        return 1;
    return j < b.size() ? -1 : 0;
}

QString appliedSigningKey(const QString &pakName)
{
    return pakName + QStringLiteral("_signed");
}
