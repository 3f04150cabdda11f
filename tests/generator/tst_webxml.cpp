#include "TestBase.h"

#include "generator/WebXml.h"
#include "core/Errors.h"

#include <QStringEncoder>
#include <QTemporaryDir>

namespace {
const QString Entry = QStringLiteral("/WEB-INF/strutsconfig/struts-config-notice.xml");
const QByteArray head = "<web-app>\r\n  <init-param>\r\n    <param-name>config</param-name>\r\n";
const QByteArray tail = "  </init-param>\r\n</web-app>\r\n";
}

class TestWebXml : public QObject
{
    Q_OBJECT

private slots:
    void updatesList_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");

        // Every byte stays; only the comma after the last path and the entry's line are added,
        // in the list's own indentation and line ending.
        QTest::newRow("indented list gains the entry")
            << head + "    <param-value>\r\n      /WEB-INF/struts-config.xml,\r\n"
                      "      /WEB-INF/strutsconfig/struts-config-dept.xml\r\n    </param-value>\r\n" + tail
            << head + "    <param-value>\r\n      /WEB-INF/struts-config.xml,\r\n"
                      "      /WEB-INF/strutsconfig/struts-config-dept.xml,\r\n"
                      "      /WEB-INF/strutsconfig/struts-config-notice.xml\r\n    </param-value>\r\n" + tail;
        QTest::newRow("marker on the param-value line")
            << head + "    <param-value>/WEB-INF/struts-config.xml\r\n    </param-value>\r\n" + tail
            << head + "    <param-value>/WEB-INF/struts-config.xml,\r\n"
                      "    /WEB-INF/strutsconfig/struts-config-notice.xml\r\n    </param-value>\r\n" + tail;
        QTest::newRow("already listed in another letter case")
            << head + "<param-value>\r\n  /WEB-INF/struts-config.xml,\r\n  /web-inf/strutsconfig/STRUTS-config-notice.xml\r\n</param-value>\r\n" + tail
            << head + "<param-value>\r\n  /WEB-INF/struts-config.xml,\r\n  /web-inf/strutsconfig/STRUTS-config-notice.xml\r\n</param-value>\r\n" + tail;
        QTest::newRow("already listed with its comma")
            << head + "<param-value>\r\n /WEB-INF/struts-config.xml,\r\n /WEB-INF/strutsconfig/struts-config-notice.xml,\r\n"
                      " /WEB-INF/strutsconfig/struts-config-dept.xml\r\n</param-value>\r\n" + tail
            << head + "<param-value>\r\n /WEB-INF/struts-config.xml,\r\n /WEB-INF/strutsconfig/struts-config-notice.xml,\r\n"
                      " /WEB-INF/strutsconfig/struts-config-dept.xml\r\n</param-value>\r\n" + tail;
        QTest::newRow("last line already ends in a comma")
            << head + "<param-value>\r\n/WEB-INF/struts-config.xml,\r\n/WEB-INF/strutsconfig/struts-config-a.xml,\r\n</param-value>\r\n" + tail
            << head + "<param-value>\r\n/WEB-INF/struts-config.xml,\r\n/WEB-INF/strutsconfig/struts-config-a.xml,\r\n"
                      "/WEB-INF/strutsconfig/struts-config-notice.xml\r\n</param-value>\r\n" + tail;
        QTest::newRow("LF only stays LF")
            << QByteArray("<web-app>\n<param-value>\n  /WEB-INF/struts-config.xml\n  </param-value>\n</web-app>")
            << QByteArray("<web-app>\n<param-value>\n  /WEB-INF/struts-config.xml,\n"
                          "  /WEB-INF/strutsconfig/struts-config-notice.xml\n  </param-value>\n</web-app>");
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
            << QByteArray("<param-value>/WEB-INF/struts-config.xml,\r\n    /WEB-INF/strutsconfig/struts-config-a.xml,\r\n"
                          "    /WEB-INF/strutsconfig/struts-config-notice.xml</param-value>\r\n");
        QTest::newRow("entry on the closing line already")
            << QByteArray("<param-value>/WEB-INF/struts-config.xml,\r\n  /WEB-INF/strutsconfig/struts-config-notice.xml</param-value>\r\n")
            << QByteArray("<param-value>/WEB-INF/struts-config.xml,\r\n  /WEB-INF/strutsconfig/struts-config-notice.xml</param-value>\r\n");

        // Only the text of the Struts servlet's config parameter counts: not a comment,
        // not the DOCTYPE, not another parameter's value.
        const QByteArray struts = "<servlet>\r\n  <servlet-name>action</servlet-name>\r\n  <init-param>\r\n"
                                  "    <param-name>config</param-name>\r\n    <param-value>\r\n"
                                  "      /WEB-INF/struts-config.xml\r\n";
        const QByteArray strutsAdded = "      /WEB-INF/struts-config.xml,\r\n"
                                       "      /WEB-INF/strutsconfig/struts-config-notice.xml\r\n";
        const QByteArray strutsEnd = "    </param-value>\r\n  </init-param>\r\n</servlet>\r\n</web-app>\r\n";
        const QByteArray spring = "<context-param>\r\n  <param-name>contextConfigLocation</param-name>\r\n"
                                  "  <param-value>\r\n    /WEB-INF/classes/applicationContext.xml\r\n  </param-value>\r\n"
                                  "</context-param>\r\n";
        const QByteArray strutsHead = struts.left(struts.indexOf("      /WEB-INF/struts-config.xml"));
        QTest::newRow("marker in a comment before Spring's list")
            << "<web-app>\r\n<!-- Struts reads /WEB-INF/struts-config.xml -->\r\n" + spring + struts + strutsEnd
            << "<web-app>\r\n<!-- Struts reads /WEB-INF/struts-config.xml -->\r\n" + spring + strutsHead + strutsAdded + strutsEnd;
        QTest::newRow("marker in the DOCTYPE")
            << "<!DOCTYPE web-app [\r\n<!ENTITY s \"/WEB-INF/struts-config.xml\">\r\n<!-- </param-value> -->\r\n]>\r\n<web-app>\r\n"
                   + spring + struts + strutsEnd
            << "<!DOCTYPE web-app [\r\n<!ENTITY s \"/WEB-INF/struts-config.xml\">\r\n<!-- </param-value> -->\r\n]>\r\n<web-app>\r\n"
                   + spring + strutsHead + strutsAdded + strutsEnd;
        QTest::newRow("marker in another parameter's value")
            << "<web-app>\r\n<context-param>\r\n<param-name>note</param-name>\r\n<param-value>/WEB-INF/struts-config.xml\r\n"
               "</param-value>\r\n</context-param>\r\n" + struts + strutsEnd
            << "<web-app>\r\n<context-param>\r\n<param-name>note</param-name>\r\n<param-value>/WEB-INF/struts-config.xml\r\n"
               "</param-value>\r\n</context-param>\r\n" + strutsHead + strutsAdded + strutsEnd;
        QTest::newRow("marker in the application's own config parameter")
            << "<web-app>\r\n<context-param>\r\n<param-name>config</param-name>\r\n<param-value>/WEB-INF/struts-config.xml\r\n"
               "</param-value>\r\n</context-param>\r\n" + struts + strutsEnd
            << "<web-app>\r\n<context-param>\r\n<param-name>config</param-name>\r\n<param-value>/WEB-INF/struts-config.xml\r\n"
               "</param-value>\r\n</context-param>\r\n" + strutsHead + strutsAdded + strutsEnd;
        QTest::newRow("commented-out entry is not listed")
            << strutsHead + "      /WEB-INF/struts-config.xml\r\n      <!-- /WEB-INF/strutsconfig/struts-config-notice.xml, </param-value> -->\r\n" + strutsEnd
            << strutsHead + strutsAdded + "      <!-- /WEB-INF/strutsconfig/struts-config-notice.xml, </param-value> -->\r\n" + strutsEnd;
        QTest::newRow("entry listed on the marker's one line")
            << QByteArray("<param-value>/WEB-INF/struts-config.xml,/WEB-INF/strutsconfig/struts-config-notice.xml</param-value>\r\n")
            << QByteArray("<param-value>/WEB-INF/struts-config.xml,/WEB-INF/strutsconfig/struts-config-notice.xml</param-value>\r\n");
        // Struts keeps a module's list in the parameter "config/" + the module.
        QTest::newRow("list of a module's config parameter")
            << QByteArray("<servlet>\r\n  <init-param>\r\n    <param-name>config/oa</param-name>\r\n"
                          "    <param-value>\r\n      /WEB-INF/struts-config.xml\r\n    </param-value>\r\n"
                          "  </init-param>\r\n</servlet>\r\n")
            << QByteArray("<servlet>\r\n  <init-param>\r\n    <param-name>config/oa</param-name>\r\n"
                          "    <param-value>\r\n      /WEB-INF/struts-config.xml,\r\n"
                          "      /WEB-INF/strutsconfig/struts-config-notice.xml\r\n    </param-value>\r\n"
                          "  </init-param>\r\n</servlet>\r\n");
        QTest::newRow("entry listed before the marker")
            << QByteArray("<param-value>\n /WEB-INF/strutsconfig/struts-config-notice.xml,\n /WEB-INF/struts-config.xml\n</param-value>\n")
            << QByteArray("<param-value>\n /WEB-INF/strutsconfig/struts-config-notice.xml,\n /WEB-INF/struts-config.xml\n</param-value>\n");
    }


    void updatesList()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QCOMPARE(addStrutsConfigToWebXmlText(before, Entry), after);
        // A second run adds nothing more.
        QCOMPARE(addStrutsConfigToWebXmlText(after, Entry), after);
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
        QTest::newRow("marker only in a comment")
            << QByteArray("<web-app>\r\n<!--\r\n<param-value>\r\n/WEB-INF/struts-config.xml\r\n</param-value>\r\n-->\r\n"
                          "<context-param>\r\n<param-name>contextConfigLocation</param-name>\r\n<param-value>\r\n"
                          "/WEB-INF/classes/applicationContext.xml\r\n</param-value>\r\n</context-param>\r\n</web-app>\r\n");
        QTest::newRow("marker only in the DOCTYPE")
            << QByteArray("<!DOCTYPE web-app SYSTEM \"/WEB-INF/struts-config.xml\">\r\n<web-app>\r\n<param-value>\r\n"
                          "/x.xml\r\n</param-value>\r\n</web-app>\r\n");
        QTest::newRow("list never closed outside a comment")
            << QByteArray("<param-value>\r\n/WEB-INF/struts-config.xml\r\n<!-- </param-value> -->\r\n</web-app>\r\n");
    }

    void errorsLeaveFileUnchanged()
    {
        QFETCH(QByteArray, before);
        QTemporaryDir dir;
        const QString file = dir.filePath("WebRoot/WEB-INF/web.xml");
        writeFile(file, before);
        QVERIFY_THROWS_EXCEPTION(CoderError, addStrutsConfigToWebXmlFile(Entry, file));
        QCOMPARE(readFile(file), before);
    }

    // A file whose text cannot be read says so, not that it has no Struts list;
    // one that reads well and has none says that.
    void unreadableFileSaysSo_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<bool>("unreadable");
        const QString list = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<web-app>\r\n<init-param>\r\n"
                                            "<param-name>config</param-name>\r\n<param-value>\r\n"
                                            "/WEB-INF/struts-config.xml\r\n</param-value>\r\n</init-param>\r\n</web-app>\r\n");
        auto utf16 = [&list](QStringConverter::Encoding e, bool bom) {
            QStringEncoder encoder(e, bom ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
            return QByteArray(encoder.encode(list));
        };
        QTest::newRow("UTF-16LE with its mark") << utf16(QStringConverter::Utf16LE, true) << true;
        QTest::newRow("UTF-16BE with its mark") << utf16(QStringConverter::Utf16BE, true) << true;
        QTest::newRow("UTF-16LE without a mark") << utf16(QStringConverter::Utf16LE, false) << true;
        QTest::newRow("declared GBK, bytes GBK lacks")
            << QByteArray("<?xml version=\"1.0\" encoding=\"GBK\"?>\r\n<web-app>\r\n<param-value>\x81\x20\x81\r\n"
                          "/x.xml\r\n</param-value>\r\n</web-app>\r\n")
            << true;
        QTest::newRow("declared UTF-8, bytes cut off")
            << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<web-app>\r\n<!-- \xe4\xb8 -->\r\n</web-app>\r\n")
            << true;
        QTest::newRow("UTF-8 without a list")
            << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<web-app>\r\n<!-- \xe4\xb8\xad -->\r\n"
                          "<param-value>\r\n/x.xml\r\n</param-value>\r\n</web-app>\r\n")
            << false;
    }

    void unreadableFileSaysSo()
    {
        QFETCH(QByteArray, before);
        QFETCH(bool, unreadable);
        QTemporaryDir dir;
        const QString file = dir.filePath("web.xml");
        writeFile(file, before);
        QString message;
        bool saidUnreadable = false;
        try {
            addStrutsConfigToWebXmlFile(Entry, file);
        } catch (const WebXmlUnreadable &e) {
            saidUnreadable = true;
            message = e.message();
        } catch (const CoderError &e) {
            message = e.message();
        }
        QCOMPARE(saidUnreadable, unreadable);
        QCOMPARE(message.startsWith(QString::fromUtf8("无法读取web.xml")), unreadable);
        QCOMPARE(message.contains(QString::fromUtf8("没有Struts Action配置")), !unreadable);
        QCOMPARE(readFile(file), before);
    }

    void missingFileFails()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("web.xml");
        QVERIFY_THROWS_EXCEPTION(CoderError, addStrutsConfigToWebXmlFile(Entry, file));
        QVERIFY(!QFile::exists(file));
    }

    void rewritesFile()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("web.xml");
        writeFile(file, "<param-value>\n/WEB-INF/struts-config.xml\n</param-value>\n");
        addStrutsConfigToWebXmlFile(Entry, file);
        QCOMPARE(readFile(file), QByteArray("<param-value>\n/WEB-INF/struts-config.xml,\n"
                                            "/WEB-INF/strutsconfig/struts-config-notice.xml\n</param-value>\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"web.xml"});
    }

    // A listed entry is no reason to write the file at all.
    void listedEntryLeavesFileAlone()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("web.xml");
        const QByteArray text = "<param-value>\n  /WEB-INF/struts-config.xml,\n  /WEB-INF/strutsconfig/struts-config-notice.xml\n</param-value>\n";
        writeFile(file, text);
        const QDateTime old(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY(f.setFileTime(old, QFileDevice::FileModificationTime));
        }
        addStrutsConfigToWebXmlFile(Entry, file);
        QCOMPARE(readFile(file), text);
        QCOMPARE(QFileInfo(file).lastModified().toUTC(), old);
    }

    // An entry GBK cannot hold is an error, never a "?" in the list.
    void entryGbkCannotHoldIsAnError()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("web.xml");
        const QByteArray before = "<param-value>\r\n/WEB-INF/struts-config.xml\r\n</param-value>\r\n";
        writeFile(file, before);
        const QString entry = QString::fromUtf8("/WEB-INF/strutsconfig/struts-config-\U0001F600.xml");
        QVERIFY_THROWS_EXCEPTION(CoderError, addStrutsConfigToWebXmlText(before, entry));
        QVERIFY_THROWS_EXCEPTION(CoderError, addStrutsConfigToWebXmlFile(entry, file));
        QCOMPARE(readFile(file), before);
    }
};

CODER_LOGIC_TEST_MAIN(TestWebXml)
#include "tst_webxml.moc"
