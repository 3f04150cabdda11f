#include "SoapPeer.h"
#include "TestSupport.h"

#include "model/ModelLib.h"
#include "services/WebService.h"
#include "core/Common.h"
#include "core/ErrorLogsUnit.h"
#include "core/Gbk.h"
#include "core/Addresses.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

namespace {

QString U(const char *s)
{
    return QString::fromUtf8(s);
}

const QByteArray config = "[server]\r\npath=\r\ndomain=example.org\r\n";

} // namespace

class TestWebService : public QObject
{
    Q_OBJECT

    ProgramFolder m_folder;
    std::unique_ptr<SoapPeer> m_peer;
    TModelCode m_model;
    QList<QUrl> m_opened;

    QString logText() { return Gbk::decode(readFile(m_folder.file("logs/2026-03-05.log"))); }

    QStringList items(QComboBox *box)
    {
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        return items;
    }

    // The operations posted since the last reset, with their parameters.
    QList<QJsonObject> Posts()
    {
        QList<QJsonObject> result;
        for (const auto &c : m_peer->posts())
            result << c.toObject();
        return result;
    }

    std::unique_ptr<TWebServiceForm> shown()
    {
        auto form = std::make_unique<TWebServiceForm>();
        form->setModel(&m_model);
        form->show();
        return form;
    }

private slots:
    void initTestCase()
    {
        m_peer = std::make_unique<SoapPeer>("example.org");
        QVERIFY(m_peer->isRunning());
        m_model.ModelName = "notice";
        m_model.ModelCNName = U("通知公告");
        setLogClock([] { return QDateTime(QDate(2026, 3, 5), QTime(9, 30)); });
        TWebServiceForm::setOpener([this](const QUrl &url) { m_opened << url; });
    }

    void cleanupTestCase()
    {
        setLogClock(nullptr);
        TWebServiceForm::setOpener(nullptr);
        setWebServiceFormShower(nullptr);
    }

    void init()
    {
        m_folder.prepare(config);
        m_peer->reset();
        BrudelAddress = m_peer->baseUrl();
        m_opened.clear();
    }

    void layout()
    {
        TWebServiceForm form;
        QCOMPARE(form.windowTitle(), U("生成完毕，保存菜单到数据库？"));
        QCOMPARE(form.size(), QSize(519, 259));
        QCOMPARE(form.bsSkinButton3->text(), U("确定"));
        QCOMPARE(form.bsSkinButton1->text(), U("取消"));
        QCOMPARE(form.findChild<QComboBox *>("apps"), form.apps);
        QCOMPARE(form.findChild<QComboBox *>("models"), form.models);
        QCOMPARE(form.findChild<QLineEdit *>("menuName"), form.menuName);
        QVERIFY(!form.apps->isEditable());
        QCOMPARE(form.apps->maxVisibleItems(), 10);
        QVERIFY(form.note->text().startsWith(U("说明：\n1：保存成功后需要手动分配资源给角色，才能访问。\n2：")));
    }

    // Showing lists the systems with none chosen and takes the module's name;
    // choosing a system lists its modules with none chosen.
    void listsSystemsAndModules()
    {
        DialogScript dialogs;
        auto form = shown();
        QCOMPARE(items(form->apps), (QStringList{"oa", "crm", "empty"}));
        QCOMPARE(form->apps->currentIndex(), -1);
        QCOMPARE(form->menuName->text(), U("通知公告"));
        QCOMPARE(AppList.size(), 3);
        QVERIFY(dialogs.asked.isEmpty());
        QCOMPARE(Posts().size(), 1);

        form->apps->setCurrentIndex(0);
        QCOMPARE(items(form->models), (QStringList{U("通知公告"), U("人事")}));
        QCOMPARE(form->models->currentIndex(), -1);
        QCOMPARE(ModuleList.size(), 2);
        QCOMPARE(Posts().last()["params"].toArray()[0].toString(),
                 "from Resources  t where t.application.appid = 'app1'");

        // A quote in the appid is doubled inside the literal.
        form->apps->setCurrentIndex(1);
        QCOMPARE(Posts().last()["params"].toArray()[0].toString(),
                 "from Resources  t where t.application.appid = 'o''neil'");
        QCOMPARE(items(form->models), QStringList{U("客户")});

        form->apps->setCurrentIndex(2);
        QVERIFY(items(form->models).isEmpty());
        QVERIFY(dialogs.asked.isEmpty());

        // A later showing keeps the modules of the system chosen last.
        form->apps->setCurrentIndex(1);
        form->hide();
        form->menuName->setText("x");
        form->show();
        QCOMPARE(form->apps->currentIndex(), -1);
        QCOMPARE(items(form->models), QStringList{U("客户")});
        QCOMPARE(form->menuName->text(), U("通知公告"));
    }

    void addsUnderModule()
    {
        DialogScript dialogs;
        auto form = shown();
        form->apps->setCurrentIndex(0);
        form->models->setCurrentIndex(1);
        form->menuName->setText(U("菜单 A-1"));
        form->bsSkinButton3->click();

        const QJsonObject add = Posts().last();
        QCOMPARE(add["operation"].toString(), "add1");
        QCOMPARE(add["params"].toArray(), (QJsonArray{"^83dc^5355~20A~2d1", "", "app1", "r2",
                                                      "/noticeLoadAction.do?action=showList"}));
        QCOMPARE(dialogs.asked.size(), 1);
        QCOMPARE(dialogs.asked[0].text,
                 U("保存成功为：\r\n[系统]办公系统的菜单:人事的子菜单:菜单 A-1\r\n请登录系统为角色分配资源！"));
        QCOMPARE(dialogs.asked[0].icon, Dialogs::Icon::Information);
        QCOMPARE(dialogs.asked[0].caption, U("提示"));
        QVERIFY(logText().contains(U("添加菜单菜单 A-1到办公系统系统的人事模块下(09:30:00)")));
        QCOMPARE(m_opened, QList<QUrl>{QUrl(m_peer->baseUrl())});
        QVERIFY(!form->isVisible());
        QCOMPARE(form->result(), int(QDialog::Accepted));
    }

    // Without a module the menu becomes a top-level menu once the user agrees.
    void addsTopLevelMenu()
    {
        DialogScript dialogs;
        auto form = shown();
        form->apps->setCurrentIndex(2);
        QCOMPARE(form->models->count(), 0);
        form->menuName->setText("");

        dialogs.push(Dialogs::Cancel);
        form->bsSkinButton3->click();
        QCOMPARE(dialogs.asked.size(), 1);
        QCOMPARE(dialogs.asked[0].text, U("没有选择所属模块，将作为顶级菜单添加到系统下！\r\n是否继续?"));
        QCOMPARE(dialogs.asked[0].icon, Dialogs::Icon::Question);
        QCOMPARE(dialogs.asked[0].buttons, int(Dialogs::Ok | Dialogs::Cancel));
        QCOMPARE(Posts().last()["operation"].toString(), "queryHql");
        QVERIFY(form->isVisible());

        dialogs.push(Dialogs::Ok);
        form->bsSkinButton3->click();
        QCOMPARE(Posts().last()["params"].toArray(),
                 (QJsonArray{"", "", "app3", "", "/noticeLoadAction.do?action=showList"}));
        QCOMPARE(dialogs.asked.last().text, U("保存成功为：\r\n[系统]空系统的顶级菜单:\r\n请登录系统为角色分配资源！"));
        QVERIFY(logText().contains(U("添加菜单到空系统系统的模块下(09:30:00)")));
        QVERIFY(!form->isVisible());
    }

    // Adding twice adds twice.
    void addsAgain()
    {
        DialogScript dialogs;
        for (int round = 0; round < 2; ++round) {
            auto form = shown();
            form->apps->setCurrentIndex(0);
            form->models->setCurrentIndex(0);
            form->bsSkinButton3->click();
        }
        int added = 0;
        for (const auto &r : m_peer->store())
            added += r.toObject()["resourcename"].toString() == EncodeText(U("通知公告"))
                     && r.toObject()["parent"].toString() == "r1";
        QCOMPARE(added, 2);
    }

    void okWithoutSystem()
    {
        DialogScript dialogs;
        auto form = shown();
        form->bsSkinButton3->click();
        QCOMPARE(dialogs.asked.size(), 1);
        QCOMPARE(dialogs.asked[0].text, U("选择所属系统！"));
        QCOMPARE(dialogs.asked[0].icon, Dialogs::Icon::Error);
        QCOMPARE(Posts().size(), 1); // getAll only
        QVERIFY(form->isVisible());
    }

    void cancelSendsNothing()
    {
        DialogScript dialogs;
        auto form = shown();
        form->apps->setCurrentIndex(0);
        form->bsSkinButton1->click();
        QVERIFY(!form->isVisible());
        QCOMPARE(form->result(), int(QDialog::Rejected));
        QCOMPARE(Posts().size(), 2);
    }

    void noAddress()
    {
        DialogScript dialogs;
        BrudelAddress.clear();
        auto form = shown();
        QCOMPARE(dialogs.asked.size(), 1);
        QCOMPARE(dialogs.asked[0].text, U("config.ini中没有设置brudel地址！"));
        QCOMPARE(dialogs.asked[0].icon, Dialogs::Icon::Error);
        QCOMPARE(m_peer->calls().size(), 0);
    }

    // A failed call logs its fixed line, says "连接不到webservice！" and leaves
    // the lists and entries as they were.
    void failedCalls()
    {
        DialogScript dialogs;
        auto form = shown();
        form->apps->setCurrentIndex(0);
        form->models->setCurrentIndex(1);
        form->menuName->setText("m");
        m_peer->setMode("fault");

        form->apps->setCurrentIndex(1);
        QCOMPARE(items(form->models), (QStringList{U("通知公告"), U("人事")}));
        QCOMPARE(ModuleList.size(), 2);
        QCOMPARE(dialogs.asked.size(), 1);
        QCOMPARE(dialogs.asked[0].text, U("连接不到webservice！"));
        QCOMPARE(dialogs.asked[0].icon, Dialogs::Icon::Error);
        QVERIFY(logText().contains(U("读取模块列表时发生异常！(09:30:00)")));

        form->apps->setCurrentIndex(0); // fails again, the modules stay
        form->models->setCurrentIndex(1);
        form->bsSkinButton3->click();
        QCOMPARE(dialogs.asked.last().text, U("连接不到webservice！"));
        QVERIFY(logText().contains(U("添加菜单时发生异常！(09:30:00)")));
        QVERIFY(!logText().contains(U("添加菜单m")));
        QVERIFY(form->isVisible());
        QCOMPARE(form->menuName->text(), "m");
        QVERIFY(m_opened.isEmpty());

        form->hide();
        form->show();
        QCOMPARE(dialogs.asked.last().text, U("连接不到webservice！"));
        QVERIFY(logText().contains(U("读取系统列表时发生异常！(09:30:00)")));
        QCOMPARE(items(form->apps), (QStringList{"oa", "crm", "empty"}));
        QCOMPARE(form->menuName->text(), "m");
        QCOMPARE(AppList.size(), 3);
        // The log carries the fixed lines only.
        QVERIFY(!logText().contains(U("服务端出错")));
    }

    void unreachableServer()
    {
        DialogScript dialogs;
        BrudelAddress = "http://127.0.0.1:1";
        auto form = shown();
        QCOMPARE(dialogs.asked.size(), 1);
        QCOMPARE(dialogs.asked[0].text, U("连接不到webservice！"));
        QVERIFY(logText().contains(U("读取系统列表时发生异常！")));
    }

    // The generator's offer shows one dialog, created once, with its module.
    void shownOnceCreated()
    {
        QList<TWebServiceForm *> shown;
        setWebServiceFormShower([&](TWebServiceForm &f) { shown << &f; });
        TModelCode other;
        showWebServiceForm(&m_model);
        showWebServiceForm(&other);
        setWebServiceFormShower(nullptr);
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0], shown[1]);
        QCOMPARE(shown[0], WebServiceForm);
        QCOMPARE(WebServiceForm->Model(), &other);

        // Shown modally: the call returns once the dialog is closed.
        DialogScript dialogs;
        bool modal = false;
        QStringList listed;
        QTimer closer;
        // Waits for the system list: a timer may also fire inside the call's own loop.
        connect(&closer, &QTimer::timeout, this, [&] {
            if (WebServiceForm->apps->count() < 3)
                return;
            closer.stop();
            modal = WebServiceForm->isModal() && WebServiceForm->isVisible();
            listed = items(WebServiceForm->apps);
            WebServiceForm->bsSkinButton1->click();
        });
        WebServiceForm->apps->clear();
        closer.start(10);
        showWebServiceForm(&m_model);
        QVERIFY(modal);
        QCOMPARE(listed, (QStringList{"oa", "crm", "empty"}));
        QCOMPARE(WebServiceForm->menuName->text(), U("通知公告"));
        QVERIFY(dialogs.asked.isEmpty());
    }

    // After a failed module read the menu goes below a module of the system
    // it is sent for, never below one of the system chosen before.
    void failedModuleReadKeepsSystemAndModulesTogether()
    {
        DialogScript dialogs;
        auto form = shown();
        form->apps->setCurrentIndex(0); // oa, with its two modules
        m_peer->setMode("fault");
        form->apps->setCurrentIndex(1); // crm: its modules cannot be read
        m_peer->setMode("none");
        form->models->setCurrentIndex(form->models->count() - 1);
        form->bsSkinButton3->click();

        QHash<QString, QString> systemOf; // resourceid -> appid
        for (const auto &r : m_peer->store())
            systemOf.insert(r.toObject()["resourceid"].toString(), r.toObject()["appid"].toString());
        for (const QJsonObject &post : Posts()) {
            if (post["operation"].toString() != "add1")
                continue;
            const QJsonArray p = post["params"].toArray();
            if (!p[3].toString().isEmpty())
                QCOMPARE(systemOf.value(p[3].toString()), p[2].toString());
        }
        const QString shown = form->apps->currentIndex() < 0 ? QString() : AppList.at(form->apps->currentIndex())->appid;
        for (int i = 0; i < form->models->count(); ++i)
            QCOMPARE(systemOf.value(ModuleList.at(i)->resourceid), shown);
    }

    // A missing domain is reported as such, by each of the three calls.
    void noDomain()
    {
        DialogScript dialogs;
        m_folder.prepare("[server]\r\npath=\r\n");
        auto form = shown();
        QCOMPARE(dialogs.asked.size(), 1);
        QCOMPARE(dialogs.asked[0].text, U("config.ini中没有设置domain！"));
        QCOMPARE(dialogs.asked[0].icon, Dialogs::Icon::Error);
        QCOMPARE(m_peer->calls().size(), 0);

        m_folder.prepare(config);
        form->hide();
        form->show();
        form->apps->setCurrentIndex(0);
        form->models->setCurrentIndex(0);
        m_folder.prepare("[server]\r\npath=\r\n");
        form->apps->setCurrentIndex(1);
        QCOMPARE(dialogs.asked.last().text, U("config.ini中没有设置domain！"));
        form->apps->setCurrentIndex(0);
        form->models->setCurrentIndex(0);
        form->bsSkinButton3->click();
        QCOMPARE(dialogs.asked.size(), 3);
        QCOMPARE(dialogs.asked.last().text, U("config.ini中没有设置domain！"));
        QVERIFY(form->isVisible());
    }

    // Once the menu is stored, a log that cannot be written does not report
    // the call as failed (the user would add the menu a second time).
    void unwritableLogStillReportsTheMenuStored()
    {
        QVERIFY(QDir(m_folder.file("logs")).removeRecursively());
        writeFile(m_folder.file("logs"), "a file where the log folder belongs");
        DialogScript dialogs;
        auto form = shown();
        form->apps->setCurrentIndex(0);
        form->models->setCurrentIndex(1);
        form->menuName->setText(U("菜单"));
        form->bsSkinButton3->click();
        QFile::remove(m_folder.file("logs"));
        QCOMPARE(Posts().last()["operation"].toString(), "add1");
        QCOMPARE(dialogs.asked.size(), 1);
        QCOMPARE(dialogs.asked[0].icon, Dialogs::Icon::Information);
        QVERIFY(dialogs.asked[0].text.startsWith(U("保存成功为：")));
        QCOMPARE(m_opened, QList<QUrl>{QUrl(m_peer->baseUrl())});
        QCOMPARE(form->result(), int(QDialog::Accepted));
    }

    // While a menu is being added the dialog takes no input: a second press of
    // OK during the call cannot start a second addition inside the first.
    void secondPressDuringTheCallAddsNothing()
    {
        DialogScript dialogs;
        auto form = shown();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        form->apps->setCurrentIndex(0);
        form->models->setCurrentIndex(1);
        form->bsSkinButton3->setFocus();
        m_peer->setMode("slow"); // each call is answered after three seconds
        QTimer::singleShot(500, form.get(), [&] {
            queueKeyPress(form->windowHandle(), Qt::Key_Space, QStringLiteral(" "));
        });
        form->bsSkinButton3->click();
        // Read before any other loop runs: the press still waiting must find no dialog.
        const int reported = int(dialogs.asked.size());
        form.reset();
        QCoreApplication::processEvents();
        QCOMPARE(reported, 1);
        int added = 0;
        for (const QJsonObject &post : Posts())
            added += post["operation"].toString() == "add1";
        QCOMPARE(added, 1);
    }
};

CODER_TEST_MAIN(TestWebService)
#include "tst_webservice.moc"
