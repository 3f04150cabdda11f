#include "TestSupport.h"

#include "project/UpdatePro.h"
#include "project/UpdateTool.h"
#include "project/newFrames.h"
#include "project/newMobile.h"
#include "core/Gbk.h"
#include "core/ProgramDir.h"
#include "shell/index.h"
#include "shell/main.h"
#include "wizard/newModelUni.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QLabel>
#include <QGridLayout>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QWebEngineView>

namespace {

const QString kAsk = QString::fromUtf8("请输入服务器路径！");
const QString kPrompt = QString::fromUtf8("路径：");
const QString kHomePath = QStringLiteral("/coder/doc/index.html");

void resetAddresses()
{
    ServerPath.clear();
    CoderPath.clear();
    BrudelAddress.clear();
}

QToolButton *menuItem(TMainForm &w, const QString &caption)
{
    for (QToolButton *b : w.bsSkinImagesMenu1->items())
        if (b->text() == caption)
            return b;
    return nullptr;
}

// Chooses a picture-menu entry as the user does.
void choose(TMainForm &w, const char *caption)
{
    QToolButton *item = menuItem(w, QString::fromUtf8(caption));
    QVERIFY2(item, caption);
    item->click();
}

QByteArray configWithPath(const QString &path)
{
    return "[server]\r\npath=" + path.toUtf8() + "\r\n";
}

// The sample server lists version 1.0 for the update check: with this version
// the check finds nothing newer.
QByteArray currentConfig(const QString &path)
{
    return configWithPath(path) + "version=1.0\r\n";
}

int countOf(const QStringList &list, const QString &item)
{
    return int(list.count(item));
}

// Lays the window out as showing it would, without starting the start-up timer.
void layOut(TMainForm &w)
{
    w.layout()->activate();
    w.bg->layout()->activate();
}

QList<bool> visibility(const TMainForm &w)
{
    QList<bool> v;
    for (QWidget *f : w.FrameList)
        v << f->isVisibleTo(w.bg);
    return v;
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<CodeServer> server;
    int programEnds = 0;

private slots:
    void initTestCase()
    {
        server = std::make_unique<CodeServer>(sourceDir() + QStringLiteral("/codeserver"));
        QVERIFY(server->isRunning());
    }

    void init()
    {
        resetAddresses();
        programEnds = 0;
        setProgramEndHook([this] { ++programEnds; });
    }

    void cleanup()
    {
        setProgramEndHook(nullptr);
        resetAddresses();
        QCOMPARE(programEnds, 0);
    }

    void windowAndMenu()
    {
        ProgramFolder folder;
        folder.prepare();
        TMainForm w;
        QCOMPARE(MainForm, &w);
        QCOMPARE(w.windowTitle(), QString::fromUtf8("代码生成器"));
        QCOMPARE(w.centralWidget(), w.bg);
        QCOMPARE(w.Image1->parentWidget(), w.bg);
        QCOMPARE(w.statusBar(), w.bsSkinStatusBar1);
        QCOMPARE(w.bsSkinStatusBar1->height(), 21);
        QCOMPARE(w.bsSkinMenuSpeedButton1->text(), QString::fromUtf8("开始"));
        QCOMPARE(w.bsSkinMenuSpeedButton1->toolTip(), QString::fromUtf8("单击这里开始"));
        QCOMPARE(w.bsSkinMenuSpeedButton1->menu(), w.bsSkinImagesMenu1);
        QCOMPARE(w.findChild<QObject *>("diag"), static_cast<QObject *>(w.diag));
        QCOMPARE(w.Timer->interval(), 1000);
        QVERIFY(!w.Timer->isActive());
        QVERIFY(w.findChild<QLabel *>("ImagesMenuHeader"));
        QCOMPARE(w.findChild<QLabel *>("ImagesMenuHeader")->text(), QString::fromUtf8("请选择功能"));

        const QStringList captions = {"首页", "检查项目更新", "新建项目", "新建模块", "新建移动项目", "数据库连接"};
        const auto items = w.bsSkinImagesMenu1->items();
        QCOMPARE(items.size(), captions.size());
        for (int i = 0; i < items.size(); ++i) {
            QCOMPARE(items[i]->text(), captions[i]);
            QCOMPARE(items[i]->toolTip(), captions[i]);
            QCOMPARE(items[i]->iconSize(), QSize(64, 64));
            QVERIFY(!items[i]->icon().isNull());
        }
        QCOMPARE(w.bsPngImageList.size(), 12);
        // Three pictures to a row.
        auto *grid = qobject_cast<QGridLayout *>(items[0]->parentWidget()->layout());
        QVERIFY(grid);
        for (int i = 0; i < items.size(); ++i) {
            int row, column, rows, columns;
            grid->getItemPosition(grid->indexOf(items[i]), &row, &column, &rows, &columns);
            QCOMPARE(QPoint(column, row), QPoint(i % 3, i / 3));
        }
    }

    void versionLabel_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("label");
        QTest::newRow("version") << QByteArray("[server]\r\npath=\r\nversion=1.2\r\n") << QString::fromUtf8("当前版本：1.2");
        QTest::newRow("blanks around") << QByteArray("[server]\r\nversion=  2.0.1 \r\n") << QString::fromUtf8("当前版本：2.0.1");
        QTest::newRow("no version") << QByteArray("[server]\r\npath=\r\n") << QString();
        QTest::newRow("empty version") << QByteArray("[server]\r\nversion=\r\n") << QString();
    }

    void versionLabel()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, label);
        ProgramFolder folder;
        folder.prepare(ini);
        DialogScript dialogs;
        TMainForm w;
        QCOMPARE(w.versi->text(), label);
        QVERIFY(dialogs.asked.isEmpty());
    }

    // The first start in an empty folder, in the program entry's order.
    void firstStartInEmptyFolder()
    {
        ProgramFolder folder;
        DialogScript dialogs;
        prepareProgramFolders();
        TMainForm w;
        QVERIFY(dialogs.asked.isEmpty());
        QCOMPARE(w.versi->text(), QString());
        // The window's version read found no settings file and could log it.
        QDir logs(folder.file("logs"));
        const QStringList logFiles = logs.entryList(QDir::Files);
        QCOMPARE(logFiles.size(), 1);
        QVERIFY(Gbk::decode(readFile(logs.filePath(logFiles.first())))
                    .startsWith(QString::fromUtf8("找不到文件：") + folder.file("config.ini") + "("));

        w.TimerTimer();
        QVERIFY(QFileInfo(folder.file("logs")).isDir());
        QVERIFY(QFileInfo(folder.file("bak")).isDir());
        QVERIFY(QFileInfo(folder.file("res/box")).isDir());
        QCOMPARE(readFile(folder.file("config.ini")), QByteArray("[server]\r\npath=\r\n"));
        QCOMPARE(dialogs.asked.size(), 1);
        const Dialogs::Request &r = dialogs.asked.first();
        QCOMPARE(int(r.kind), int(Dialogs::Kind::Input));
        QCOMPARE(r.caption, kAsk);
        QCOMPARE(r.text, kPrompt);
        QCOMPARE(r.defaultText, QString());
        // No answer: the question is due again and nothing else happened.
        QVERIFY(w.Timer->isActive());
        QCOMPARE(w.Timer->interval(), 1000);
        QCOMPARE(ServerPath, QString());
        QCOMPARE(CoderPath, QStringLiteral("\\coder"));
        QVERIFY(w.Image1->isVisibleTo(&w));
        QVERIFY(w.FrameList.isEmpty());
        QCOMPARE(readFile(folder.file("config.ini")), QByteArray("[server]\r\npath=\r\n"));
    }

    // The program itself on an empty folder: the folders exist before the
    // window reads its settings, so that read is in the log.
    void programFirstStart()
    {
        const QString program = QStringLiteral(QT_TESTCASE_BUILDDIR "/../brudel-coder");
        if (!QFileInfo::exists(program))
            QSKIP("brudel-coder is not built");
        ProgramFolder folder;
        QProcess tool;
        tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        tool.start(program, QStringList());
        QVERIFY(tool.waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(folder.file("config.ini")), 15000);
        QTRY_COMPARE_WITH_TIMEOUT(readFile(folder.file("config.ini")), QByteArray("[server]\r\npath=\r\n"), 5000);
        QVERIFY(QFileInfo(folder.file("bak")).isDir());
        QVERIFY(QFileInfo(folder.file("res/box")).isDir());
        const QStringList logFiles = QDir(folder.file("logs")).entryList(QDir::Files);
        QCOMPARE(logFiles.size(), 1);
        const QStringList lines = Gbk::splitLines(Gbk::decode(readFile(folder.file("logs/" + logFiles.first()))));
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().startsWith(QString::fromUtf8("找不到文件：") + folder.file("config.ini") + "("));
        // It now waits in the address question.
        QCOMPARE(tool.state(), QProcess::Running);
        tool.kill();
        tool.waitForFinished(5000);
    }

    // A stored address: the missing folders are made, nothing is asked, the
    // address is written back, and the home page is shown.
    void storedAddressIsUsed()
    {
        ProgramFolder folder;
        writeFile(folder.file("config.ini"),
                  "[server]\r\npath=  " + server->baseUrl().toUtf8() + "  \r\nbrudel= http://fw:8080/brudel \r\nversion=1.0\r\n");
        DialogScript dialogs;
        TMainForm w;
        QCOMPARE(w.versi->text(), QString::fromUtf8("当前版本：1.0"));
        w.TimerTimer();
        QVERIFY(dialogs.asked.isEmpty());
        QVERIFY(QFileInfo(folder.file("logs")).isDir());
        QVERIFY(QFileInfo(folder.file("bak")).isDir());
        QVERIFY(QFileInfo(folder.file("res/box")).isDir());
        QCOMPARE(ServerPath, server->baseUrl());
        QCOMPARE(CoderPath, server->baseUrl() + "\\coder");
        QCOMPARE(BrudelAddress, QStringLiteral("http://fw:8080/brudel"));
        QCOMPARE(readFile(folder.file("config.ini")),
                 "[server]\r\npath=" + server->baseUrl().toUtf8() + "\r\nbrudel= http://fw:8080/brudel \r\nversion=1.0\r\n");
        QVERIFY(!w.Timer->isActive());
        QVERIFY(!w.Image1->isVisibleTo(&w));
        QVERIFY(w.IndexFrame);
        QCOMPARE(w.FrameList, QList<QWidget *>{w.IndexFrame});
        QVERIFY(w.IndexFrame->isVisibleTo(&w));
    }

    // A newer version on the server: the check ends the program, and the tick
    // still finishes (home page shown) before the loop stops.
    void updateCheckRunsBeforeHomePage()
    {
        ProgramFolder folder;
        folder.prepare(configWithPath(server->baseUrl()) + "version=0.9\r\n");
        DialogScript dialogs;
        TMainForm w;
        server->clearRequests();
        w.TimerTimer();
        const QStringList requests = server->requests();
        QVERIFY(requests.contains("/coder/WilkUpdate/updateList.txt"));
        QCOMPARE(programEnds, 1);
        programEnds = 0;
        // No updater beside the program: the check says so.
        QCOMPARE(dialogs.asked.size(), 1);
        QCOMPARE(int(dialogs.asked[0].icon), int(Dialogs::Icon::Warning));
        QVERIFY(!w.Image1->isVisibleTo(&w));
        QVERIFY(w.IndexFrame);
        QCOMPARE(w.IndexFrame->WebBrowser->url(), QUrl(server->baseUrl() + kHomePath));
    }

    void answerIsStoredUnchanged_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("askedAtNextStart");
        QTest::newRow("address") << QStringLiteral("http://127.0.0.1:9") << false;
        QTest::newRow("address with blanks") << QStringLiteral(" http://127.0.0.1:9 ") << false;
        QTest::newRow("blanks only") << QStringLiteral("   ") << true;
    }

    void answerIsStoredUnchanged()
    {
        QFETCH(QString, answer);
        QFETCH(bool, askedAtNextStart);
        ProgramFolder folder;
        folder.prepare();
        DialogScript dialogs;
        {
            TMainForm w;
            dialogs.push(Dialogs::Ok, answer);
            w.TimerTimer();
            QCOMPARE(dialogs.asked.size(), 1);
            QCOMPARE(ServerPath, answer);
            QCOMPARE(CoderPath, answer + "\\coder");
            QCOMPARE(readFile(folder.file("config.ini")), configWithPath(answer));
            QVERIFY(!w.Timer->isActive());
            QVERIFY(!w.Image1->isVisibleTo(&w));
            QVERIFY(w.IndexFrame);
            QCOMPARE(w.IndexFrame->WebBrowser->url(),
                     QUrl(toUrlText(answer + "\\coder/doc/index.html")));
        }
        // The next start reads the stored value back trimmed.
        resetAddresses();
        TMainForm next;
        dialogs.push(Dialogs::Cancel);
        next.TimerTimer();
        QCOMPARE(dialogs.asked.size(), askedAtNextStart ? 2 : 1);
        QCOMPARE(ServerPath, askedAtNextStart ? QString() : answer.trimmed());
        QCOMPARE(next.Timer->isActive(), askedAtNextStart);
    }

    // The real timer: the first showing arms it, an empty answer brings the
    // question back a second later, an address ends the start-up for good.
    void questionRepeatsEverySecond()
    {
        ProgramFolder folder;
        folder.prepare("[server]\r\npath=\r\nversion=1.0\r\n");
        DialogScript dialogs;
        dialogs.push(Dialogs::Ok, QString());
        dialogs.push(Dialogs::Cancel, QStringLiteral("ignored"));
        dialogs.push(Dialogs::Ok, server->baseUrl());
        TMainForm w;
        QVERIFY(!w.Timer->isActive());
        QElapsedTimer clock;
        clock.start();
        w.show();
        QVERIFY(w.Timer->isActive());
        QTRY_COMPARE_WITH_TIMEOUT(dialogs.asked.size(), 1, 5000);
        const qint64 first = clock.elapsed();
        QVERIFY2(first >= 900, qPrintable(QString::number(first)));
        QVERIFY(w.Timer->isActive());
        QCOMPARE(CoderPath, QStringLiteral("\\coder"));
        QTRY_COMPARE_WITH_TIMEOUT(dialogs.asked.size(), 3, 8000);
        const qint64 third = clock.elapsed();
        QVERIFY2(third - first >= 1800, qPrintable(QString::number(third - first)));
        for (const Dialogs::Request &r : dialogs.asked)
            QCOMPARE(r.caption, kAsk);
        QCOMPARE(ServerPath, server->baseUrl());
        QCOMPARE(CoderPath, server->baseUrl() + "\\coder");
        QVERIFY(!w.Timer->isActive());
        QVERIFY(w.IndexFrame);

        // Never again in this run, not even when the window is shown anew.
        w.hide();
        w.show();
        QVERIFY(!w.Timer->isActive());
        QTest::qWait(1300); // no fourth question within more than the timer's second
        QCOMPARE(dialogs.asked.size(), 3);
    }

    // A failing tick is shown in the error box and leaves the timer off.
    void failingTickIsShownAndStops()
    {
        ProgramFolder folder;
        folder.prepare();
        DialogScript dialogs;
        TMainForm w;
        QFile::remove(folder.file("config.ini"));
        QDir().mkpath(folder.file("config.ini")); // exists, but cannot be read
        w.Timer->start();
        QTRY_COMPARE_WITH_TIMEOUT(dialogs.asked.size(), 1, 5000);
        QCOMPARE(dialogs.asked[0].caption, QString::fromUtf8("提示"));
        QCOMPARE(int(dialogs.asked[0].icon), int(Dialogs::Icon::Error));
        QVERIFY(dialogs.asked[0].text.contains(folder.file("config.ini")));
        QVERIFY(!w.Timer->isActive());
        QTest::qWait(1300); // no second tick, and so no second message, within more than a second
        QCOMPARE(dialogs.asked.size(), 1);
    }

    void pagesAreCreatedOnce()
    {
        ProgramFolder folder;
        folder.prepare(currentConfig(server->baseUrl()));
        DialogScript dialogs;
        TMainForm w;
        w.TimerTimer();
        QVERIFY(w.IndexFrame);

        struct Step
        {
            const char *caption;
            std::function<QWidget *()> field;
        };
        const QList<Step> steps = {
            {"检查项目更新", [&] { return static_cast<QWidget *>(w.UpdateProFrame); }},
            {"新建项目", [&] { return static_cast<QWidget *>(w.NewProFrame); }},
            {"新建模块", [&] { return static_cast<QWidget *>(w.NewModelFrame); }},
            {"新建移动项目", [&] { return static_cast<QWidget *>(w.MobileFrame); }},
            {"首页", [&] { return static_cast<QWidget *>(w.IndexFrame); }},
        };
        QList<QWidget *> created = {w.IndexFrame};
        for (int round = 0; round < 2; ++round) {
            for (const Step &step : steps) {
                choose(w, step.caption);
                QWidget *page = step.field();
                QVERIFY2(page, step.caption);
                if (!created.contains(page))
                    created << page;
                QCOMPARE(w.FrameList, created);
                QCOMPARE(page->parentWidget(), w.bg);
                layOut(w);
                QCOMPARE(page->geometry(), w.bg->rect());
                for (QWidget *f : w.FrameList)
                    QCOMPARE(f->isVisibleTo(&w), f == page);
            }
        }
        QCOMPARE(w.FrameList.size(), 5);
        QVERIFY(w.NewModelFrame->ModelCode);
        QVERIFY(dialogs.asked.isEmpty());
    }

    // A text typed into a history box stays when the user looks at another
    // page and comes back; the lists are refreshed, and a box left alone
    // shows the first remembered value.
    void typedTextStaysWhenThePageIsShownAgain_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("typedBox");
        QTest::addColumn<QString>("typedFile");
        QTest::addColumn<QString>("untouchedBox");
        QTest::addColumn<QString>("untouchedFile");
        QTest::newRow("new project") << "新建项目" << "url" << "url.txt" << "drivers" << "driver.txt";
        QTest::newRow("new project, password") << "新建项目" << "password" << "password.txt" << "username"
                                               << "username.txt";
        QTest::newRow("new mobile project") << "新建移动项目" << "loginUrlW" << "loginUrlW.txt" << "loginUrlN"
                                            << "loginUrlN.txt";
    }

    void typedTextStaysWhenThePageIsShownAgain()
    {
        QFETCH(QString, caption);
        QFETCH(QString, typedBox);
        QFETCH(QString, typedFile);
        QFETCH(QString, untouchedBox);
        QFETCH(QString, untouchedFile);
        ProgramFolder folder;
        folder.prepare(currentConfig(server->baseUrl()));
        writeFile(folder.file("res/box/" + typedFile), "remembered1\r\nremembered2\r\n");
        writeFile(folder.file("res/box/" + untouchedFile), "first\r\nsecond\r\n");
        DialogScript dialogs;
        TMainForm w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.TimerTimer();
        choose(w, caption.toUtf8().constData());
        auto *typed = w.findChild<QComboBox *>(typedBox);
        auto *untouched = w.findChild<QComboBox *>(untouchedBox);
        QVERIFY(typed && untouched);
        QCOMPARE(typed->currentText(), QStringLiteral("remembered1"));
        QCOMPARE(untouched->currentText(), QStringLiteral("first"));

        typed->lineEdit()->setFocus();
        QTRY_VERIFY(typed->lineEdit()->hasFocus());
        QTest::keyClick(typed->lineEdit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(typed->lineEdit(), QStringLiteral("typed-by-user"));
        QCOMPARE(typed->currentText(), QStringLiteral("typed-by-user"));

        // Meanwhile the histories grew.
        writeFile(folder.file("res/box/" + typedFile), "newest\r\nremembered1\r\nremembered2\r\n");
        writeFile(folder.file("res/box/" + untouchedFile), "newer\r\nfirst\r\nsecond\r\n");
        for (int round = 0; round < 2; ++round) {
            choose(w, "首页");
            choose(w, caption.toUtf8().constData());
            QCOMPARE(typed->currentText(), QStringLiteral("typed-by-user"));
            QCOMPARE(typed->count(), 3);
            QCOMPARE(typed->itemText(0), QStringLiteral("newest"));
            QCOMPARE(untouched->currentText(), QStringLiteral("newer"));
            QCOMPARE(untouched->count(), 3);
        }
        QVERIFY(dialogs.asked.isEmpty());
    }

    void homeNavigatesEveryTime()
    {
        ProgramFolder folder;
        folder.prepare(currentConfig(server->baseUrl()));
        DialogScript dialogs;
        TMainForm w;
        server->clearRequests();
        w.TimerTimer();
        QVERIFY(w.IndexFrame);
        QWebEngineView *view = w.IndexFrame->WebBrowser;
        const QUrl home(server->baseUrl() + kHomePath);
        QCOMPARE(view->url(), home);
        QTRY_COMPARE_WITH_TIMEOUT(view->title(), QString::fromUtf8("代码生成器 - 首页"), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(countOf(server->requests(), kHomePath), 1, 5000);

        QSignalSpy loads(view, &QWebEngineView::loadFinished);
        choose(w, "新建项目");
        choose(w, "首页");
        QCOMPARE(view->url(), home);
        QVERIFY(w.IndexFrame->isVisibleTo(&w));
        QVERIFY(!w.NewProFrame->isVisibleTo(&w));
        QTRY_COMPARE_WITH_TIMEOUT(loads.size(), 1, 30000);
        QCOMPARE(loads[0][0].toBool(), true);
        choose(w, "首页");
        QTRY_COMPARE_WITH_TIMEOUT(loads.size(), 2, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(countOf(server->requests(), kHomePath), 3, 5000);
        QCOMPARE(w.FrameList.size(), 2);
        QVERIFY(dialogs.asked.isEmpty());
    }

    void databaseEntryDoesNothing()
    {
        ProgramFolder folder;
        folder.prepare(currentConfig(server->baseUrl()));
        DialogScript dialogs;
        TMainForm w;
        w.TimerTimer();
        choose(w, "新建模块");
        choose(w, "首页");
        QTRY_COMPARE_WITH_TIMEOUT(w.IndexFrame->WebBrowser->title(), QString::fromUtf8("代码生成器 - 首页"), 30000);
        server->clearRequests();
        const QList<QWidget *> frames = w.FrameList;
        const QList<bool> visible = visibility(w);
        const QByteArray config = readFile(folder.file("config.ini"));
        const QString server0 = ServerPath, coder0 = CoderPath;

        choose(w, "数据库连接");
        QTest::qWait(300); // nothing changes, nothing is asked or fetched within 300 ms
        QCOMPARE(w.FrameList, frames);
        QCOMPARE(visibility(w), visible);
        QCOMPARE(ServerPath, server0);
        QCOMPARE(CoderPath, coder0);
        QCOMPARE(readFile(folder.file("config.ini")), config);
        QVERIFY(dialogs.asked.isEmpty());
        QVERIFY(server->requests().isEmpty());
        QVERIFY(!w.bsSkinImagesMenu1->isVisible());
    }

    // The menu can be used while the address is still being asked for.
    void menuWorksWithoutAddress()
    {
        ProgramFolder folder;
        folder.prepare();
        DialogScript dialogs;
        TMainForm w;
        w.TimerTimer();
        QCOMPARE(dialogs.asked.size(), 1);
        choose(w, "新建项目");
        QVERIFY(w.NewProFrame);
        QVERIFY(w.NewProFrame->isVisibleTo(&w));
        layOut(w);
        QCOMPARE(w.NewProFrame->geometry(), w.bg->rect());
        QVERIFY(w.Timer->isActive());
        QCOMPARE(dialogs.asked.size(), 1);
    }

    // An address typed without a scheme is taken as http, as for the lists.
    void homeWithoutScheme()
    {
        ProgramFolder folder;
        const QString bare = server->baseUrl().mid(QStringLiteral("http://").size());
        folder.prepare(currentConfig(bare));
        DialogScript dialogs;
        TMainForm w;
        server->clearRequests();
        w.TimerTimer();
        QVERIFY(w.IndexFrame);
        QCOMPARE(w.IndexFrame->WebBrowser->url(), QUrl(server->baseUrl() + kHomePath));
        QTRY_COMPARE_WITH_TIMEOUT(w.IndexFrame->WebBrowser->title(), QString::fromUtf8("代码生成器 - 首页"), 30000);
        QCOMPARE(ServerPath, bare);
        QVERIFY(dialogs.asked.isEmpty());
    }

    void addressesWithoutScheme_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("url");
        QTest::newRow("address and port") << "127.0.0.1:8741\\coder/doc/index.html" << "http://127.0.0.1:8741/coder/doc/index.html";
        QTest::newRow("host name and port") << "localhost:8741\\coder" << "http://localhost:8741/coder";
        QTest::newRow("host name") << "codeserver\\coder" << "http://codeserver/coder";
        QTest::newRow("http") << "http://127.0.0.1:8741\\coder" << "http://127.0.0.1:8741/coder";
        QTest::newRow("https") << "https://codeserver.example/base\\coder" << "https://codeserver.example/base/coder";
    }

    void addressesWithoutScheme()
    {
        QFETCH(QString, address);
        QFETCH(QString, url);
        QCOMPARE(toUrl(address), QUrl(url));
    }

    // A hung update-list server holds neither the menu nor the program's end:
    // a page opens meanwhile, and the end leaves the check at once as no
    // update, never as an update read from half a list.
    void slowUpdateCheckHoldsNothing()
    {
        QTemporaryDir root;
        writeFile(root.path() + "/coder/WilkUpdate/updateList.txt", "9.9\r\n");
        writeFile(root.path() + "/coder/WilkUpdate/updateList.txt.trickle", "0.3");
        CodeServer slow(root.path());
        QVERIFY(slow.isRunning());
        ProgramFolder folder;
        folder.prepare(currentConfig(slow.baseUrl()));
        DialogScript dialogs;
        TMainForm w;
        bool pageDuringCheck = false;
        QTimer::singleShot(300, &w, [&] {
            choose(w, "新建项目");
            pageDuringCheck = w.NewProFrame && w.NewProFrame->isVisibleTo(&w);
        });
        QTimer::singleShot(1300, &w, [] { QCoreApplication::exit(0); });
        QElapsedTimer clock;
        clock.start();
        w.TimerTimer();
        QVERIFY(clock.elapsed() < 20000);
        QVERIFY(pageDuringCheck);
        QCOMPARE(programEnds, 0);
        QVERIFY(dialogs.asked.isEmpty());
        QVERIFY(!QFile::exists(folder.file("update_temp")));
        // The end stays asked for until a main loop has run; the tests go on.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QCoreApplication::exec();
    }
};

CODER_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
