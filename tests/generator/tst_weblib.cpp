#include "TestSupport.h"

#include "generator/WebLib.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTcpServer>

// The template browser takes a page only from the host it was asked of.
class TestWebLib : public QObject
{
    Q_OBJECT

private slots:
    void redirectsOfATemplatePage_data()
    {
        QTest::addColumn<QString>("target"); // %1: the server's port
        QTest::addColumn<bool>("loads");
        QTest::newRow("same host") << "/coder/template/page.html" << true;
        QTest::newRow("another host") << "http://localhost:%1/coder/template/page.html" << false;
        QTest::newRow("another host with user information") << "http://u:s3cret@localhost:%1/coder/template/page.html"
                                                            << false;
    }

    void redirectsOfATemplatePage()
    {
        QFETCH(QString, target);
        QFETCH(bool, loads);
        QTemporaryDir root;
        writeFile(root.path() + "/coder/template/page.html",
                  "<html><body><div id=\"json\"></div><div id=\"html\">x</div></body></html>");
        CodeServer server(root.path());
        QVERIFY(server.isRunning());
        writeFile(root.path() + "/coder/template/moved.html", "");
        writeFile(root.path() + "/coder/template/moved.html.redirect", target.arg(server.port()).toUtf8());

        TWebForm web;
        QSignalSpy loaded(&web, &TWebForm::documentComplete);
        QSignalSpy failed(&web, &TWebForm::navigateError);
        const QString asked = QStringLiteral("http://user:s3cret@127.0.0.1:%1\\coder\\template\\moved.html").arg(server.port());
        web.navigate(asked);
        QTRY_VERIFY_WITH_TIMEOUT(loaded.count() > 0, 60000);
        QCOMPARE(loaded.at(0).at(0).toBool(), loads);
        if (!loads) {
            QCOMPARE(failed.count(), 1);
            const QString shown = failed.at(0).at(0).toString();
            QVERIFY2(shown.contains("moved.html") && !shown.contains("s3cret"), qPrintable(shown));
            QVERIFY(!server.requests().contains("/coder/template/page.html"));
        }
    }

    void failedPageHidesUserInformation()
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();
        TWebForm web;
        QSignalSpy loaded(&web, &TWebForm::documentComplete);
        QSignalSpy failed(&web, &TWebForm::navigateError);
        web.navigate(QStringLiteral("http://user:s3cret@127.0.0.1:%1/coder/template/x.html").arg(port));
        QTRY_VERIFY_WITH_TIMEOUT(loaded.count() > 0, 60000);
        QCOMPARE(failed.count(), 1);
        const QString shown = failed.at(0).at(0).toString();
        QVERIFY2(shown.contains("x.html") && !shown.contains("s3cret"), qPrintable(shown));
    }

    // A code-server address typed without a scheme is an http address, as for the lists.
    void addressWithoutScheme()
    {
        QTemporaryDir root;
        writeFile(root.path() + "/coder/template/page.html",
                  "<html><body><div id=\"json\"></div><div id=\"html\">x</div></body></html>");
        CodeServer server(root.path());
        QVERIFY(server.isRunning());
        TWebForm web;
        QSignalSpy loaded(&web, &TWebForm::documentComplete);
        web.navigate(QStringLiteral("127.0.0.1:%1\\coder\\template\\page.html").arg(server.port()));
        QTRY_VERIFY_WITH_TIMEOUT(loaded.count() > 0, 60000);
        QVERIFY(loaded.at(0).at(0).toBool());
        QVERIFY(server.requests().contains("/coder/template/page.html"));
    }
};

CODER_TEST_MAIN(TestWebLib)
#include "tst_weblib.moc"
