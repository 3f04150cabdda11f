#include "TestSupport.h"

#include "core/Common.h"
#include "core/Errors.h"
#include "core/Http.h"
#include "core/Transfer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QThread>
#include <QTimer>
#include <QWindow>

// Requests on the user-interface thread against a real server on loopback:
// time limits, redirects, what error texts show, the list's hand-over file.
class TestHttp : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    std::unique_ptr<CodeServer> m_server;

    QString urlOf(const QString &path) const { return m_server->baseUrl() + path; }

    QString errorOf(const std::function<void()> &call)
    {
        try {
            call();
        } catch (const CoderError &e) {
            return e.message();
        }
        return QString();
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(Http::timeout(), 30000);
        QCOMPARE(Http::deadline(), 60000);
        QCOMPARE(Http::stallWindow(), 60000);
        QCOMPARE(Http::stallBytes(), 16 * 1024);
        writeFile(m_root.path() + "/coder/res/list.txt", "a\r\nb\r\n");
        // One byte a second: never idle long enough for the idle time-out.
        writeFile(m_root.path() + "/coder/res/slow.txt", "abcdefghijklmnopqrstuvwxyz");
        writeFile(m_root.path() + "/coder/res/slow.txt.trickle", "1");
        m_server = std::make_unique<CodeServer>(m_root.path());
        QVERIFY(m_server->isRunning());
        const QString other = QStringLiteral("http://localhost:%1/coder/res/list.txt").arg(m_server->port());
        writeFile(m_root.path() + "/coder/res/away.txt", "");
        writeFile(m_root.path() + "/coder/res/away.txt.redirect", other.toUtf8());
        writeFile(m_root.path() + "/coder/res/moved.txt", "");
        writeFile(m_root.path() + "/coder/res/moved.txt.redirect", "/coder/res/list.txt");
        // Headers, then silence.
        writeFile(m_root.path() + "/coder/res/hung.txt", "x");
        writeFile(m_root.path() + "/coder/res/hung.txt.trickle", "120");
        // Twenty bytes over four seconds, one every fifth of a second.
        writeFile(m_root.path() + "/coder/res/steady.txt", "abcdefghijklmnopqrst");
        writeFile(m_root.path() + "/coder/res/steady.txt.trickle", "0.2");
        // Two bytes a second; some thirty a second for three seconds.
        writeFile(m_root.path() + "/coder/res/trickle.txt", QByteArray(40, 't'));
        writeFile(m_root.path() + "/coder/res/trickle.txt.trickle", "0.5");
        writeFile(m_root.path() + "/coder/res/brisk.txt", QByteArray(100, 'b'));
        writeFile(m_root.path() + "/coder/res/brisk.txt.trickle", "0.03");
        // The connection closes after 300 of the 1000 bytes it announces.
        writeFile(m_root.path() + "/coder/res/dropped.txt", QByteArray(1000, 'd'));
        writeFile(m_root.path() + "/coder/res/dropped.txt.drop", "300");
        writeFile(m_root.path() + "/coder/res/twice.txt", "");
        writeFile(m_root.path() + "/coder/res/twice.txt.redirect", "/coder/res/moved.txt");
        // Redirects that never reach an answer: back and forth, and ever onwards.
        writeFile(m_root.path() + "/coder/res/loop.txt", "");
        writeFile(m_root.path() + "/coder/res/loop.txt.redirect", "/coder/res/status.txt");
        for (int i = 1; i <= 60; ++i) {
            writeFile(m_root.path() + QStringLiteral("/coder/res/chain%1.txt").arg(i), "");
            writeFile(m_root.path() + QStringLiteral("/coder/res/chain%1.txt.redirect").arg(i),
                      QStringLiteral("/coder/res/chain%1.txt").arg(i + 1).toUtf8());
        }
    }

    void cleanup()
    {
        Http::setTimeout(30000);
        Http::setDeadline(60000);
        Http::setStall(60000, 16 * 1024);
    }

    // A server that trickles is held to the overall deadline, not only to the
    // idle time-out it never reaches.
    void tricklingListEndsAtTheDeadline()
    {
        ProgramFolder program;
        program.prepare();
        Http::setDeadline(1500);
        QElapsedTimer clock;
        clock.start();
        const QString error = errorOf([&] { LoadServerList("slow.txt", urlOf("\\coder")); });
        QVERIFY2(error.startsWith(QStringLiteral("请求超时：")), qPrintable(error));
        QVERIFY2(clock.elapsed() < 20000, qPrintable(QString::number(clock.elapsed())));
    }

    // The program's end (closing the main window) leaves the request at once,
    // as an error, never as an empty list.
    void programEndCancelsTheRequest()
    {
        QTimer::singleShot(500, qApp, [] { QCoreApplication::exit(0); });
        QElapsedTimer clock;
        clock.start();
        const QString error = errorOf([&] { Http::get(urlOf("/coder/res/slow.txt")); });
        QVERIFY2(error.startsWith(QStringLiteral("请求已取消：")), qPrintable(error));
        QVERIFY(clock.elapsed() < 20000);
        // The end stays asked for until a main loop has run; the tests go on.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QCoreApplication::exec();
    }

    // Typing reaches the window while a request runs on its thread.
    void windowTakesInputDuringARequest()
    {
        QLineEdit edit;
        edit.show();
        edit.activateWindow();
        edit.setFocus();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        bool inRequest = false;
        QString typedDuring;
        connect(&edit, &QLineEdit::textChanged, this, [&](const QString &text) {
            if (inRequest)
                typedDuring = text;
        });
        QTimer::singleShot(300, &edit, [&] {
            queueKeyPress(edit.windowHandle(), Qt::Key_A, QStringLiteral("a"));
        });
        Http::setDeadline(2500);
        inRequest = true;
        const QString error = errorOf([&] { Http::get(urlOf("/coder/res/slow.txt")); });
        inRequest = false;
        QVERIFY2(error.startsWith(QStringLiteral("请求超时：")), qPrintable(error));
        QCOMPARE(typedDuring, QStringLiteral("a"));
    }

    // A wait ends for the first reason that comes: the answer, no progress
    // for the idle time, the deadline (only when held to it), or the caller.
    void waitEnds_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("idle");
        QTest::addColumn<int>("deadline");
        QTest::addColumn<bool>("withDeadline");
        QTest::addColumn<bool>("endOnData");
        QTest::addColumn<Transfer::Stop>("stop");
        QTest::newRow("answered") << "list.txt" << 30000 << 30000 << true << false << Transfer::Stop::None;
        QTest::newRow("progress keeps it going") << "steady.txt" << 1500 << 30000 << false << false
                                                 << Transfer::Stop::None;
        QTest::newRow("no progress") << "hung.txt" << 500 << 30000 << true << false << Transfer::Stop::Idle;
        QTest::newRow("deadline") << "steady.txt" << 30000 << 1000 << true << false << Transfer::Stop::Deadline;
        QTest::newRow("not held to the deadline") << "hung.txt" << 1000 << 200 << false << false
                                                  << Transfer::Stop::Idle;
        QTest::newRow("ended by the caller") << "steady.txt" << 30000 << 30000 << true << true
                                             << Transfer::Stop::Ended;
    }

    void waitEnds()
    {
        QFETCH(QString, path);
        QFETCH(int, idle);
        QFETCH(int, deadline);
        QFETCH(bool, withDeadline);
        QFETCH(bool, endOnData);
        QFETCH(Transfer::Stop, stop);
        const Transfer::Limits limits(idle, deadline);
        QNetworkAccessManager manager;
        QNetworkReply *reply = manager.get(QNetworkRequest(QUrl(urlOf("/coder/res/" + path))));
        Transfer::Wait wait(reply, limits, withDeadline);
        QList<bool> ends;
        if (endOnData)
            connect(reply, &QIODevice::readyRead, wait.context(), [&] { ends << wait.end() << wait.end(); });
        QCOMPARE(wait.run(), stop);
        QCOMPARE(wait.stop(), stop);
        QVERIFY(reply->isFinished());
        QCOMPARE(reply->error() == QNetworkReply::NoError, stop == Transfer::Stop::None);
        if (endOnData)
            QCOMPARE(ends, (QList<bool>{true, false}));
        delete reply;
    }

    // A wait that excludes user input holds typing until it has ended.
    void waitExcludingInputHoldsTyping()
    {
        QLineEdit edit;
        edit.show();
        edit.activateWindow();
        edit.setFocus();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        QTimer::singleShot(300, &edit, [&] {
            queueKeyPress(edit.windowHandle(), Qt::Key_A, QStringLiteral("a"));
        });
        const Transfer::Limits limits(30000, 30000);
        QNetworkAccessManager manager;
        QNetworkReply *reply = manager.get(QNetworkRequest(QUrl(urlOf("/coder/res/steady.txt"))));
        Transfer::Wait wait(reply, limits);
        QCOMPARE(wait.run(QEventLoop::ExcludeUserInputEvents), Transfer::Stop::None);
        QCOMPARE(reply->readAll(), QByteArray("abcdefghijklmnopqrst"));
        delete reply;
        QCOMPARE(edit.text(), QString());
        QTRY_COMPARE(edit.text(), QStringLiteral("a"));
    }

    void redirects_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("refused");
        QTest::newRow("to another host") << "/coder/res/away.txt" << true;
        QTest::newRow("on the same host") << "/coder/res/moved.txt" << false;
        QTest::newRow("twice on the same host") << "/coder/res/twice.txt" << false;
    }

    void redirects()
    {
        QFETCH(QString, path);
        QFETCH(bool, refused);
        QByteArray body;
        const QString error = errorOf([&] { body = Http::get(urlOf(path)); });
        if (refused) {
            QVERIFY2(error.startsWith(QStringLiteral("拒绝重定向到其他主机：")), qPrintable(error));
        } else {
            QCOMPARE(error, QString());
            QCOMPARE(body, QByteArray("a\r\nb\r\n"));
        }
    }

    // A server that sends a byte now and then never meets the idle time-out;
    // a stall window with too few bytes ends it, on the user-interface thread
    // and off it (where no deadline holds). A slow but steady one completes.
    void stalledTransferEnds_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("onUiThread");
        QTest::addColumn<bool>("toFile");
        QTest::addColumn<bool>("stalls");
        QTest::newRow("trickle, window's thread") << "trickle.txt" << true << false << true;
        QTest::newRow("trickle, worker thread") << "trickle.txt" << false << false << true;
        QTest::newRow("trickle into a file, worker thread") << "trickle.txt" << false << true << true;
        QTest::newRow("steady, window's thread") << "brisk.txt" << true << false << false;
        QTest::newRow("steady into a file, worker thread") << "brisk.txt" << false << true << false;
    }

    void stalledTransferEnds()
    {
        QFETCH(QString, path);
        QFETCH(bool, onUiThread);
        QFETCH(bool, toFile);
        QFETCH(bool, stalls);
        Http::setStall(1000, 6);
        QTemporaryDir dir;
        const QString file = dir.path() + "/" + path;
        const QString url = urlOf("/coder/res/" + path);
        QString error;
        QByteArray body;
        auto call = [&] {
            error = errorOf([&] {
                if (toFile) {
                    Http::download(url, file, {}, 5000);
                    body = readFile(file);
                } else {
                    body = Http::get(url);
                }
            });
        };
        QElapsedTimer clock;
        clock.start();
        if (onUiThread) {
            call();
        } else {
            std::unique_ptr<QThread> worker(QThread::create(call));
            worker->start();
            QTRY_VERIFY_WITH_TIMEOUT(worker->isFinished(), 60000);
        }
        if (stalls) {
            QCOMPARE(error, QStringLiteral("下载过慢（1 秒内收到不足 6 字节）：") + url);
            QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
            QVERIFY(!QFile::exists(file));
        } else {
            QCOMPARE(error, QString());
            QCOMPARE(body, QByteArray(100, 'b'));
        }
    }

    // A connection closed before the announced length says so, with the count.
    void droppedConnectionNamesTheCause()
    {
        const QString url = urlOf("/coder/res/dropped.txt");
        const QString expected = QStringLiteral("连接在收到 300 / 1000 字节后被服务器关闭：") + url;
        QCOMPARE(errorOf([&] { Http::get(url); }), expected);
        QTemporaryDir dir;
        QCOMPARE(errorOf([&] { Http::download(url, dir.path() + "/dropped.txt", {}, 5000); }), expected);
        QVERIFY(!QFile::exists(dir.path() + "/dropped.txt"));
    }

    // Only a 2xx answer is a success; every other final status, and a chain
    // of redirects that never ends, is an error that says which.
    void onlySuccessStatusesSucceed_data()
    {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QString>("error");
        QTest::newRow("200") << QByteArray("200") << QString();
        QTest::newRow("204") << QByteArray("204") << QString();
        QTest::newRow("301 loop") << QByteArray("301\nLocation: /coder/res/status.txt") << QStringLiteral("重定向次数过多");
        QTest::newRow("302 loop of two") << QByteArray("302\nLocation: /coder/res/loop.txt") << QStringLiteral("重定向次数过多");
        QTest::newRow("endless chain") << QByteArray("302\nLocation: /coder/res/chain1.txt") << QStringLiteral("重定向次数过多");
        QTest::newRow("302 to nowhere") << QByteArray("302\nLocation: ") << QStringLiteral("(302)");
        QTest::newRow("302 to a missing file") << QByteArray("302\nLocation: /coder/res/none.txt") << QStringLiteral("(404)");
        QTest::newRow("3xx without Location") << QByteArray("301") << QStringLiteral("(301)");
        QTest::newRow("304") << QByteArray("304") << QStringLiteral("(304)");
        QTest::newRow("1xx") << QByteArray("150") << QStringLiteral("(150)");
        QTest::newRow("404") << QByteArray("404") << QStringLiteral("(404)");
        QTest::newRow("500") << QByteArray("500") << QStringLiteral("(500)");
    }

    void onlySuccessStatusesSucceed()
    {
        QFETCH(QByteArray, status);
        QFETCH(QString, error);
        writeFile(m_root.path() + "/coder/res/status.txt", "a\r\nb\r\n");
        writeFile(m_root.path() + "/coder/res/status.txt.status", status);
        QByteArray body;
        const QString got = errorOf([&] { body = Http::get(urlOf("/coder/res/status.txt")); });
        if (error.isEmpty()) {
            QCOMPARE(got, QString());
            QCOMPARE(body, QByteArray(status == "200" ? "a\r\nb\r\n" : ""));
        } else {
            QVERIFY2(got.contains(error), qPrintable(got));
            QVERIFY2(got.contains(urlOf("/coder/res/status.txt")), qPrintable(got));
        }
        // The server lists say so too, never an empty list.
        ProgramFolder program;
        program.prepare();
        QStringList list;
        const QString listed = errorOf([&] { list = LoadServerList("status.txt", urlOf("\\coder")); });
        QCOMPARE(listed, got);
        QFile::remove(m_root.path() + "/coder/res/status.txt.status");
    }

    // The user information of an address shows in no error text.
    void userInformationNeverShown_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing file") << "404";
        QTest::newRow("closed port") << "closed";
        QTest::newRow("redirect away") << "redirect";
        QTest::newRow("invalid address") << "invalid";
    }

    void userInformationNeverShown()
    {
        QFETCH(QString, kind);
        QString url = QStringLiteral("http://user:s3cret@127.0.0.1:%1/coder/res/none.txt").arg(m_server->port());
        if (kind == "closed") {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            url = QStringLiteral("http://user:s3cret@127.0.0.1:%1/x").arg(probe.serverPort());
        }
        if (kind == "redirect") {
            writeFile(m_root.path() + "/coder/res/away2.txt", "");
            writeFile(m_root.path() + "/coder/res/away2.txt.redirect",
                      QStringLiteral("http://other:pass@localhost:%1/").arg(m_server->port()).toUtf8());
            url = QStringLiteral("http://user:s3cret@127.0.0.1:%1/coder/res/away2.txt").arg(m_server->port());
        }
        if (kind == "invalid")
            url = QStringLiteral("ftp://user:s3cret@host/x");
        const QString error = errorOf([&] { Http::get(url); });
        QVERIFY(!error.isEmpty());
        QVERIFY2(!error.contains("s3cret") && !error.contains("user:") && !error.contains("pass"), qPrintable(error));
        QVERIFY2(error.contains("127.0.0.1") || error.contains("localhost") || error.contains("host/x"), qPrintable(error));
    }

    // A body beyond the limit ends the request; a list is never held whole
    // in memory whatever its size.
    void bodyAboveTheLimitFails()
    {
        {
            QFile big(m_root.path() + "/coder/res/big.txt");
            QVERIFY(big.open(QIODevice::WriteOnly));
            QVERIFY(big.resize(Http::kMemoryLimit + 1)); // sparse
        }
        const QString error = errorOf([&] { Http::get(urlOf("/coder/res/big.txt")); });
        QVERIFY2(error.startsWith(QStringLiteral("下载内容超过上限")), qPrintable(error));
        const QString small = errorOf([&] { Http::get(urlOf("/coder/res/list.txt"), {}, 3); });
        QVERIFY2(small.startsWith(QStringLiteral("下载内容超过上限")), qPrintable(small));
        // Without a length announced, the bytes are counted as they come.
        writeFile(m_root.path() + "/coder/res/unsized.txt", QByteArray(300000, 'x'));
        writeFile(m_root.path() + "/coder/res/unsized.txt.nolength", "");
        QCOMPARE(Http::get(urlOf("/coder/res/unsized.txt")).size(), 300000);
        const QString unsized = errorOf([&] { Http::get(urlOf("/coder/res/unsized.txt"), {}, 100000); });
        QVERIFY2(unsized.startsWith(QStringLiteral("下载内容超过上限")), qPrintable(unsized));
        QTemporaryDir dir;
        const QString file = dir.path() + "/unsized.txt";
        const QString streamed = errorOf([&] { Http::download(urlOf("/coder/res/unsized.txt"), file, {}, 100000); });
        QVERIFY2(streamed.startsWith(QStringLiteral("下载内容超过上限")), qPrintable(streamed));
        QVERIFY(!QFile::exists(file));
        Http::download(urlOf("/coder/res/unsized.txt"), file, {}, 300000);
        QCOMPARE(readFile(file), QByteArray(300000, 'x'));
    }

    // Each call has a hand-over file of its own: whatever stands at the old
    // fixed name (another copy's file, a folder, a link) is neither used nor touched.
    void listHandOverFileIsItsOwn()
    {
        ProgramFolder program;
        program.prepare();
        QTemporaryDir outside;
        writeFile(outside.path() + "/victim.txt", "victim");
        QVERIFY(QFile::link(outside.path() + "/victim.txt", program.file("~temp.bmp")));
        QCOMPARE(LoadServerList("list.txt", urlOf("\\coder")), QStringList({"a", "b"}));
        QCOMPARE(readFile(outside.path() + "/victim.txt"), QByteArray("victim"));
        QFile::remove(program.file("~temp.bmp"));
        QVERIFY(QDir().mkpath(program.file("~temp.bmp")));
        QCOMPARE(LoadServerList("list.txt", urlOf("\\coder")), QStringList({"a", "b"}));
        QCOMPARE(QDir(program.path()).entryList({"~temp*"}, QDir::Files | QDir::Hidden), QStringList());
    }
};

CODER_TEST_MAIN(TestHttp)
#include "tst_http.moc"
