#include "TestBase.h"

#include "project/PackageSignature.h"
#include "core/Errors.h"

#include <QCoreApplication>

#include <sodium.h>

namespace {

const unsigned char *bytes(const QByteArray &a)
{
    return reinterpret_cast<const unsigned char *>(a.constData());
}

QByteArray detached(const QByteArray &message, const QByteArray &secret)
{
    QByteArray sig(crypto_sign_BYTES, Qt::Uninitialized);
    crypto_sign_detached(reinterpret_cast<unsigned char *>(sig.data()), nullptr, bytes(message),
                         quint64(message.size()), bytes(secret));
    return sig;
}

QByteArray blake2b(const QByteArray &data)
{
    QByteArray hash(crypto_generichash_BYTES_MAX, Qt::Uninitialized);
    crypto_generichash(reinterpret_cast<unsigned char *>(hash.data()), size_t(hash.size()), bytes(data),
                       quint64(data.size()), nullptr, 0);
    return hash;
}

// A minisign key made here, so each part of a signature file can be spoiled on its own.
struct Key
{
    QByteArray id = QByteArray(8, Qt::Uninitialized);
    QByteArray pub = QByteArray(crypto_sign_PUBLICKEYBYTES, Qt::Uninitialized);
    QByteArray sec = QByteArray(crypto_sign_SECRETKEYBYTES, Qt::Uninitialized);

    Key()
    {
        crypto_sign_keypair(reinterpret_cast<unsigned char *>(pub.data()), reinterpret_cast<unsigned char *>(sec.data()));
        randombytes_buf(id.data(), size_t(id.size()));
    }
    // The second line of its minisign.pub.
    QString line() const { return QString::fromLatin1(("Ed" + id + pub).toBase64()); }
};

// The parts of a signature file as a signing run writes them; a test spoils one.
struct SignatureParts
{
    QByteArray algorithm = "ED";
    QByteArray keyId;
    QByteArray signature;
    QByteArray trusted;
    QByteArray global;

    QByteArray file(const QByteArray &eol = "\n") const
    {
        return "untrusted comment: signature from minisign secret key" + eol
               + (algorithm + keyId + signature).toBase64() + eol + "trusted comment: " + trusted + eol
               + global.toBase64() + eol;
    }
};

SignatureParts sign(const Key &key, const QByteArray &data, const QByteArray &trusted, bool legacy = false)
{
    SignatureParts s;
    s.algorithm = legacy ? "Ed" : "ED";
    s.keyId = key.id;
    s.signature = detached(legacy ? data : blake2b(data), key.sec);
    s.trusted = trusted;
    s.global = detached(s.signature + trusted, key.sec);
    return s;
}

} // namespace

class TestPackageSignature : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(sodium_init() >= 0); }

    // Each part of the signature file counts; the reason says which one failed.
    void verify_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("failure"); // empty: verified
        const auto row = [](const char *kind, const char *failure) {
            QTest::newRow(kind) << QString::fromLatin1(kind) << QString::fromUtf8(failure);
        };
        row("prehashed", "");
        row("legacy", "");
        row("CR LF line ends", "");
        row("data changed", "签名校验失败");
        row("legacy, data changed", "签名校验失败");
        row("trusted comment changed", "签名的可信注释校验失败");
        row("comment signature of another signing", "签名的可信注释校验失败");
        row("another key's id", "签名不是用所配置的密钥做的");
        row("another key under our id", "签名校验失败");
        row("unknown algorithm", "不支持的签名算法");
        row("signature not base64", "签名格式错误");
        row("signature too short", "签名格式错误");
        row("comment signature too short", "签名格式错误");
        row("no trusted comment line", "签名文件格式错误");
        row("empty signature file", "签名文件格式错误");
        row("no key configured", "未配置签名公钥（config.ini [server] signkey）");
        row("key not base64", "签名公钥格式错误");
        row("key of another kind", "签名公钥格式错误");
    }

    void verify()
    {
        QFETCH(QString, kind);
        QFETCH(QString, failure);
        const Key key;
        const Key other;
        const QByteArray data("<files><f action=\"u\">a.txt</f></files>");
        const QByteArray trusted("baseweb 2026-12-01");
        SignatureParts s = sign(key, data, trusted, kind.startsWith("legacy"));
        QByteArray signed_ = data;
        QString keyLine = key.line();
        QByteArray file;

        if (kind.endsWith("data changed"))
            signed_ += ' ';
        if (kind == "trusted comment changed")
            s.trusted = "baseweb 2026-12-02";
        if (kind == "comment signature of another signing")
            s.global = sign(key, data, "baseweb 2026-12-02").global;
        if (kind == "another key's id")
            s.keyId = other.id;
        if (kind == "another key under our id") {
            s = sign(other, data, trusted);
            s.keyId = key.id;
        }
        if (kind == "unknown algorithm")
            s.algorithm = "EX";
        if (kind == "signature too short")
            s.signature.chop(1);
        if (kind == "comment signature too short")
            s.global.chop(1);
        file = s.file(kind == "CR LF line ends" ? "\r\n" : "\n");
        if (kind == "signature not base64") {
            QList<QByteArray> lines = file.split('\n');
            lines[1] = "not base64!";
            file = lines.join('\n');
        }
        if (kind == "no trusted comment line")
            file.replace("trusted comment: ", "comment: ");
        if (kind == "empty signature file")
            file.clear();
        if (kind == "no key configured")
            keyLine = "  ";
        if (kind == "key not base64")
            keyLine = "not base64!";
        if (kind == "key of another kind")
            keyLine = QString::fromLatin1(("EX" + key.id + key.pub).toBase64());

        QTemporaryDir dir;
        const QString path = dir.path() + "/baseweb.pak";
        writeFile(path, signed_);
        try {
            QCOMPARE(verifyMinisign(signed_, file, keyLine), trusted);
            QVERIFY2(failure.isEmpty(), "verified");
        } catch (const CoderError &e) {
            QCOMPARE(errorText(e), failure);
        }
        // A file, read piece by piece, holds as the same bytes do.
        try {
            QCOMPARE(verifyMinisignFile(path, file, keyLine), trusted);
            QVERIFY2(failure.isEmpty(), "verified");
        } catch (const CoderError &e) {
            QCOMPARE(errorText(e), failure);
        }
    }

    void missingFileIsAnError()
    {
        const Key key;
        QTemporaryDir dir;
        const QString path = dir.path() + "/missing.pak";
        try {
            verifyMinisignFile(path, sign(key, "x", "baseweb").file(), key.line());
            QFAIL("verified");
        } catch (const CoderError &e) {
            QCOMPARE(errorText(e), QString::fromUtf8("无法读取：") + path);
        }
    }

    // The list and the archive are signed for their package, by one signing run.
    void signedFor_data()
    {
        QTest::addColumn<QString>("pakName");
        QTest::addColumn<QByteArray>("listComment");
        QTest::addColumn<QByteArray>("archiveComment");
        QTest::addColumn<QString>("failure"); // empty: holds
        QTest::newRow("name and stamp") << "baseweb" << QByteArray("baseweb 2026-12-01") << QByteArray("baseweb 2026-12-01")
                                        << QString();
        QTest::newRow("the name alone") << "baseweb" << QByteArray("baseweb") << QByteArray("baseweb") << QString();
        QTest::newRow("Chinese stamp") << "baseMobile" << QString::fromUtf8("baseMobile 第2版").toUtf8()
                                       << QString::fromUtf8("baseMobile 第2版").toUtf8() << QString();
        QTest::newRow("a longer name") << "baseweb" << QByteArray("basewebx 1") << QByteArray("basewebx 1")
                                       << QString::fromUtf8("文件列表的签名不属于包baseweb：basewebx 1");
        QTest::newRow("name in another case") << "baseweb" << QByteArray("BaseWeb 1") << QByteArray("BaseWeb 1")
                                              << QString::fromUtf8("文件列表的签名不属于包baseweb：BaseWeb 1");
        QTest::newRow("a blank first") << "baseweb" << QByteArray(" baseweb 1") << QByteArray(" baseweb 1")
                                       << QString::fromUtf8("文件列表的签名不属于包baseweb： baseweb 1");
        QTest::newRow("empty comment") << "baseweb" << QByteArray() << QByteArray()
                                       << QString::fromUtf8("文件列表的签名不属于包baseweb：");
        QTest::newRow("archive of another package") << "baseweb" << QByteArray("baseweb 1") << QByteArray("baseMobile 1")
                                                     << QString::fromUtf8("压缩包的签名不属于包baseweb：baseMobile 1");
        QTest::newRow("not one signing run") << "baseweb" << QByteArray("baseweb 2026-12-01")
                                             << QByteArray("baseweb 2026-01-01")
                                             << QString::fromUtf8("文件列表与压缩包不是一同签发的");
        QTest::newRow("a blank more") << "baseweb" << QByteArray("baseweb 1") << QByteArray("baseweb 1 ")
                                      << QString::fromUtf8("文件列表与压缩包不是一同签发的");
    }

    void signedFor()
    {
        QFETCH(QString, pakName);
        QFETCH(QByteArray, listComment);
        QFETCH(QByteArray, archiveComment);
        QFETCH(QString, failure);
        try {
            checkSignedFor(pakName, listComment, archiveComment);
            QVERIFY2(failure.isEmpty(), "holds");
        } catch (const CoderError &e) {
            QCOMPARE(errorText(e), failure);
        }
    }

    void signingStamp_data()
    {
        QTest::addColumn<QString>("pakName");
        QTest::addColumn<QByteArray>("comment");
        QTest::addColumn<QString>("stamp");
        QTest::newRow("date") << "baseweb" << QByteArray("baseweb 2026-12-01") << "2026-12-01";
        QTest::newRow("name alone") << "baseweb" << QByteArray("baseweb") << "";
        QTest::newRow("blanks around") << "baseweb" << QByteArray("baseweb   1.2  ") << "1.2";
        QTest::newRow("words") << "baseMobile" << QByteArray("baseMobile test package") << "test package";
        QTest::newRow("Chinese") << "baseweb" << QString::fromUtf8("baseweb 第2版").toUtf8()
                                 << QString::fromUtf8("第2版");
    }

    void signingStamp()
    {
        QFETCH(QString, pakName);
        QFETCH(QByteArray, comment);
        QFETCH(QString, stamp);
        QCOMPARE(::signingStamp(pakName, comment), stamp);
    }

    // Only ASCII digits make numbers; every other character, a digit of
    // another script too, is text and orders by its code unit.
    void signingOrder_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("order");
        const auto row = [](const char *name, const char *a, const char *b, int order) {
            QTest::newRow(name) << QString::fromUtf8(a) << QString::fromUtf8(b) << order;
        };
        row("ASCII numbers by value", "2026-12-9", "2026-12-10", -1);
        row("ASCII leading zeros", "2026-012", "2026-12", 0);
        row("fullwidth digits are text", "１０", "９", -1);
        row("fullwidth zero is no leading zero", "０９", "９", -1);
        row("Arabic-Indic digits are text", "٩", "١٠", 1);
        row("a number ends at a fullwidth digit", "1２", "13", -1);
        row("a fullwidth stamp after an ASCII one", "２０２６", "2027", 1);
        row("the same fullwidth stamp", "２０２６-１２", "２０２６-１２", 0);
    }

    void signingOrder()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, order);
        QCOMPARE(compareSigningStamps(a, b), order);
        QCOMPARE(compareSigningStamps(b, a), -order);
    }

    void appliedSigningKey()
    {
        QCOMPARE(::appliedSigningKey("baseweb"), QStringLiteral("baseweb_signed"));
        QCOMPARE(::appliedSigningKey("baseMobile"), QStringLiteral("baseMobile_signed"));
    }
};

CODER_LOGIC_TEST_MAIN(TestPackageSignature)
#include "tst_packagesignature.moc"
