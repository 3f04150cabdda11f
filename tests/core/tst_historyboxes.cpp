#include "TestSupport.h"

#include "core/Errors.h"
#include "core/HistoryBoxes.h"

#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>

namespace {

QString U(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

// The drop-down and list boxes filled from history files.
class TestHistoryBoxes : public QObject
{
    Q_OBJECT

private slots:
    void historyFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("empty lines dropped") << QByteArray("x\r\n\r\n\r\ny\r\n\r\n") << QStringList({"x", "y"});
        QTest::newRow("only empty lines") << QByteArray("\r\n\r\n") << QStringList();
        QTest::newRow("empty file") << QByteArray() << QStringList();
        QTest::newRow("blanks stay") << QByteArray("  \r\nz") << QStringList({"  ", "z"});
        QTest::newRow("mixed line ends and GBK")
            << QByteArray("\xd5\xc5\xc8\xfd\rb\nc\r\n\n") << QStringList({U("张三"), "b", "c"});
    }

    void historyFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, items);
        QTemporaryDir dir;
        const QString file = dir.filePath("author.txt");
        writeFile(file, content);

        QComboBox combo;
        combo.setEditable(true);
        combo.addItems({"old1", "old2"});
        combo.setCurrentIndex(1);
        LoadComboItems(&combo, file);
        QStringList got;
        for (int i = 0; i < combo.count(); ++i)
            got << combo.itemText(i);
        QCOMPARE(got, items);
        QCOMPARE(combo.currentIndex(), items.isEmpty() ? -1 : 0);
        QCOMPARE(combo.currentText(), items.value(0));

        QListWidget list;
        list.addItems({"old1", "old2"});
        list.setCurrentRow(1);
        LoadListItems(&list, file);
        got.clear();
        for (int i = 0; i < list.count(); ++i)
            got << list.item(i)->text();
        QCOMPARE(got, items);
        QCOMPARE(list.currentRow(), items.isEmpty() ? -1 : 0);
    }

    void historyFileMissingLeavesBox()
    {
        QComboBox combo;
        combo.addItems({"a", "b"});
        combo.setCurrentIndex(1);
        LoadComboItems(&combo, "/nonexistent/author.txt");
        QCOMPARE(combo.count(), 2);
        QCOMPARE(combo.currentIndex(), 1);

        QListWidget list;
        list.addItems({"a", "b"});
        list.setCurrentRow(1);
        LoadListItems(&list, "/nonexistent/events.txt");
        QCOMPARE(list.count(), 2);
        QCOMPARE(list.currentRow(), 1);
    }

    // A box shown again gets its refreshed list; what the user changed since
    // the last load stays, an untouched box shows the first remembered value.
    void reloadKeepsWhatWasTyped_data()
    {
        QTest::addColumn<QString>("typed"); // empty: the box is left as loaded
        QTest::addColumn<bool>("fileStays");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("items");
        const QStringList refreshed{"new", "first", "second"};
        QTest::newRow("untouched") << QString() << true << "new" << refreshed;
        QTest::newRow("typed") << "typed by hand" << true << "typed by hand" << refreshed;
        QTest::newRow("another entry chosen") << "second" << true << "second" << refreshed;
        QTest::newRow("typed, then the loaded text again") << "first" << true << "new" << refreshed;
        QTest::newRow("typed, file gone") << "typed by hand" << false << "typed by hand"
                                          << QStringList{"first", "second"};
    }

    void reloadKeepsWhatWasTyped()
    {
        QFETCH(QString, typed);
        QFETCH(bool, fileStays);
        QFETCH(QString, shown);
        QFETCH(QStringList, items);
        QTemporaryDir dir;
        const QString file = dir.filePath("url.txt");
        writeFile(file, "first\r\nsecond\r\n");
        QComboBox combo;
        combo.setEditable(true);
        reloadComboItems(&combo, file);
        QCOMPARE(combo.currentText(), QStringLiteral("first"));
        if (!typed.isEmpty())
            combo.setEditText(typed);
        if (fileStays)
            writeFile(file, "new\r\nfirst\r\nsecond\r\n");
        else
            QFile::remove(file);
        reloadComboItems(&combo, file);
        QCOMPARE(combo.currentText(), shown);
        QStringList got;
        for (int i = 0; i < combo.count(); ++i)
            got << combo.itemText(i);
        QCOMPARE(got, items);

        // What a reload leaves counts as loaded: the next one refreshes it.
        if (fileStays) {
            writeFile(file, "newer\r\n");
            reloadComboItems(&combo, file);
            QCOMPARE(combo.currentText(), typed.isEmpty() || typed == "first" ? QStringLiteral("newer") : shown);
        }
    }

    // A file too large for the decoder is an error, and the box keeps its items.
    void tooLargeTextLeavesTheBox()
    {
        QTemporaryDir dir;
        const QString file = dir.path() + "/author.txt";
        QVERIFY(writeTooLargeTextFile(file, "first\r\n"));
        QComboBox box;
        box.addItems({"kept"});
        QVERIFY_THROWS_EXCEPTION(CoderError, LoadComboItems(&box, file));
        QCOMPARE(box.count(), 1);
        QCOMPARE(box.itemText(0), QStringLiteral("kept"));
    }
};

CODER_TEST_MAIN(TestHistoryBoxes)
#include "tst_historyboxes.moc"
