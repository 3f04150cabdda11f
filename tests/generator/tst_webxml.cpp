#include "TestSupport.h"

#include "generator/CodeMakerLib.h"
#include "shell/Errors.h"

#include <QApplication>
#include <QTemporaryDir>

namespace {
const QString Entry = QStringLiteral("/WEB-INF/strutsconfig/struts-config-notice.xml");
const QByteArray Head = "<web-app>\r\n  <init-param>\r\n    <param-name>config</param-name>\r\n";
const QByteArray Tail = "  </init-param>\r\n</web-app>\r\n";
}

class TestWebXml : public QObject
{
    Q_OBJECT

private slots:
    void updatesList_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");

        QTest::newRow("indented list gains the entry")
            << Head + "    <param-value>\r\n      /WEB-INF/struts-config.xml,\r\n"
                      "      /WEB-INF/strutsconfig/struts-config-dept.xml\r\n    </param-value>\r\n" + Tail
            << Head + "    <param-value>\r\n/WEB-INF/struts-config.xml,\r\n"
                      "/WEB-INF/strutsconfig/struts-config-dept.xml,\r\n"
                      "/WEB-INF/strutsconfig/struts-config-notice.xml\r\n    </param-value>\r\n" + Tail;
        QTest::newRow("marker on the param-value line")
            << Head + "    <param-value>/WEB-INF/struts-config.xml\r\n    </param-value>\r\n" + Tail
            << Head + "<param-value>/WEB-INF/struts-config.xml,\r\n"
                      "/WEB-INF/strutsconfig/struts-config-notice.xml\r\n    </param-value>\r\n" + Tail;
        QTest::newRow("already listed in another letter case")
            << Head + "<param-value>\r\n  /WEB-INF/struts-config.xml,\r\n  /web-inf/strutsconfig/STRUTS-config-notice.xml\r\n</param-value>\r\n" + Tail
            << Head + "<param-value>\r\n/WEB-INF/struts-config.xml,\r\n/web-inf/strutsconfig/STRUTS-config-notice.xml\r\n</param-value>\r\n" + Tail;
        QTest::newRow("already listed with its comma")
            << Head + "<param-value>\r\n /WEB-INF/struts-config.xml,\r\n /WEB-INF/strutsconfig/struts-config-notice.xml,\r\n"
                      " /WEB-INF/strutsconfig/struts-config-dept.xml\r\n</param-value>\r\n" + Tail
            << Head + "<param-value>\r\n/WEB-INF/struts-config.xml,\r\n/WEB-INF/strutsconfig/struts-config-notice.xml,\r\n"
                      "/WEB-INF/strutsconfig/struts-config-dept.xml\r\n</param-value>\r\n" + Tail;
        QTest::newRow("last line already ends in a comma")
            << Head + "<param-value>\r\n/WEB-INF/struts-config.xml,\r\n/WEB-INF/strutsconfig/struts-config-a.xml,\r\n</param-value>\r\n" + Tail
            << Head + "<param-value>\r\n/WEB-INF/struts-config.xml,\r\n/WEB-INF/strutsconfig/struts-config-a.xml,\r\n"
                      "/WEB-INF/strutsconfig/struts-config-notice.xml\r\n</param-value>\r\n" + Tail;
        QTest::newRow("LF only becomes CR LF")
            << QByteArray("<web-app>\n<param-value>\n  /WEB-INF/struts-config.xml\n  </param-value>\n</web-app>")
            << QByteArray("<web-app>\r\n<param-value>\r\n/WEB-INF/struts-config.xml,\r\n"
                          "/WEB-INF/strutsconfig/struts-config-notice.xml\r\n  </param-value>\r\n</web-app>\r\n");
        QTest::newRow("GBK bytes pass through")
            << QByteArray("<!-- \xd6\xd0\xce\xc4 -->\r\n<param-value>\r\n/WEB-INF/struts-config.xml, \xb1\xb8\r\n</param-value> \xd7\xa2\r\n")
            << QByteArray("<!-- \xd6\xd0\xce\xc4 -->\r\n<param-value>\r\n/WEB-INF/struts-config.xml, \xb1\xb8,\r\n"
                          "/WEB-INF/strutsconfig/struts-config-notice.xml\r\n</param-value> \xd7\xa2\r\n");
        QTest::newRow("only the first marker's region")
            << QByteArray("<param-value>\r\n/WEB-INF/struts-config.xml\r\n</param-value>\r\n"
                          "<param-value>\r\n   /WEB-INF/struts-config.xml\r\n   /x.xml\r\n</param-value>\r\n")
            << QByteArray("<param-value>\r\n/WEB-INF/struts-config.xml,\r\n/WEB-INF/strutsconfig/struts-config-notice.xml\r\n</param-value>\r\n"
                          "<param-value>\r\n   /WEB-INF/struts-config.xml\r\n   /x.xml\r\n</param-value>\r\n");
        QTest::newRow("last path on the closing line")
            << QByteArray("<param-value>/WEB-INF/struts-config.xml,\r\n    /WEB-INF/strutsconfig/struts-config-a.xml</param-value>\r\n")
            << QByteArray("<param-value>/WEB-INF/struts-config.xml,\r\n/WEB-INF/strutsconfig/struts-config-a.xml,\r\n"
                          "    /WEB-INF/strutsconfig/struts-config-notice.xml</param-value>\r\n");
        QTest::newRow("entry on the closing line already")
            << QByteArray("<param-value>/WEB-INF/struts-config.xml,\r\n  /WEB-INF/strutsconfig/struts-config-notice.xml</param-value>\r\n")
            << QByteArray("<param-value>/WEB-INF/struts-config.xml,\r\n  /WEB-INF/strutsconfig/struts-config-notice.xml</param-value>\r\n");
    }


    void updatesList()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QCOMPARE(AddStrutsConfigToWebXmlText(before, Entry), after);
        // A second run adds nothing more.
        QCOMPARE(AddStrutsConfigToWebXmlText(after, Entry), after);
    }

    void errorsLeaveFileUnchanged_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::newRow("no marker") << QByteArray("<web-app>\r\n<param-value>\r\n/x.xml\r\n</param-value>\r\n</web-app>\r\n");
        QTest::newRow("marker and end on one line")
            << QByteArray("<param-value>/WEB-INF/struts-config.xml</param-value>\r\n");
        QTest::newRow("marker without end")
            << QByteArray("<param-value>\r\n/WEB-INF/struts-config.xml\r\n<!-- \xd6\xd0 -->\r\n</web-app>\n");
        QTest::newRow("empty file") << QByteArray();
    }

    void errorsLeaveFileUnchanged()
    {
        QFETCH(QByteArray, before);
        QTemporaryDir dir;
        const QString file = dir.filePath("WebRoot/WEB-INF/web.xml");
        WriteFile(file, before);
        QVERIFY_THROWS_EXCEPTION(CoderError, TCodeMaker::AddStrutsConfigToWebXml(Entry, file));
        QCOMPARE(ReadFile(file), before);
    }

    void missingFileFails()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("web.xml");
        QVERIFY_THROWS_EXCEPTION(CoderError, TCodeMaker::AddStrutsConfigToWebXml(Entry, file));
        QVERIFY(!QFile::exists(file));
    }

    void rewritesFile()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("web.xml");
        WriteFile(file, "<param-value>\n/WEB-INF/struts-config.xml\n</param-value>\n");
        TCodeMaker::AddStrutsConfigToWebXml(Entry, file);
        QCOMPARE(ReadFile(file), QByteArray("<param-value>\r\n/WEB-INF/struts-config.xml,\r\n"
                                            "/WEB-INF/strutsconfig/struts-config-notice.xml\r\n</param-value>\r\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"web.xml"});
    }
};

CODER_TEST_MAIN(TestWebXml)
#include "tst_webxml.moc"
