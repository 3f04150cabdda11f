#pragma once

// Shared set-up of the wizard tests: a web project (the bundled package's
// tree with the fixture over it), a program folder, scripted dialogs and the
// wizard shown offscreen.

#include "CheckKit.h"
#include "TestSupport.h"

#include "generator/CodeMakerLib.h"
#include "wizard/OneUnit.h"
#include "wizard/newModelUni.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QPointer>
#include <QDialog>

#include <functional>
#include <memory>

// Fails the running test function at once, naming what was missing. It
// does not return from the test function (it may run inside a step of a
// modal window); the drivers close their windows once the test has failed.
inline void failNow(const QString &what)
{
    QTest::qFail(qPrintable(what), __FILE__, __LINE__);
}

class WizardKit
{
public:
    WizardKit()
    {
        program.prepare();
        // The bundled web package's project with the fixture's entities and
        // configuration files in it, as a user's project made by the tool. The
        // package's web.xml and base Spring file stay its own, so the modules
        // generated here meet what a new project holds.
        project = work.path() + QStringLiteral("/webproject");
        copyWebProject(project);
        mobileProject = work.path() + QStringLiteral("/mobileproject");
        copyFolder(fixturePath(QStringLiteral("mobileproject")), mobileProject);
    }

    // History files page 3 needs to pass: a check function and one event.
    // Write before show().
    void prepareFormPage()
    {
        writeFile(program.file(QStringLiteral("res/box/onCheck.txt")), "checkForm>\r\n");
        writeFile(program.file(QStringLiteral("res/box/events.txt")), "onblur>\r\n");
    }

    // Shows the wizard as the main window does; history files written before
    // this are loaded into page 1.
    void show()
    {
        form = std::make_unique<TNewModelForm>();
        form->resize(1000, 700);
        form->ShowWizard();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        one = form->OneModel;
    }

    QString path(const QString &relative) const { return project + QLatin1Char('/') + relative; }

    template <typename W>
    W *child(const QString &name) const
    {
        W *w = form->findChild<W *>(name);
        if (!w)
            failNow(QStringLiteral("no widget ") + name);
        return w;
    }

    void click(const QString &button)
    {
        QPushButton *b = child<QPushButton>(button);
        QVERIFY(b);
        QVERIFY(b->isEnabled());
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // A click on a check box's indicator.
    void tick(const QString &box)
    {
        QCheckBox *b = child<QCheckBox>(box);
        QVERIFY(b);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }

    void setText(const QString &edit, const QString &text) { child<QLineEdit>(edit)->setText(text); }
    QString text(const QString &edit) const { return child<QLineEdit>(edit)->text(); }
    void setBox(const QString &box, const QString &text) { child<QComboBox>(box)->setEditText(text); }

    // Chooses the web project in the folder edit.
    void chooseProject(const QString &dir) { setText(QStringLiteral("firepath"), dir); }

    // The tree node of a folder below the tree's root, opening its parents.
    QTreeWidgetItem *treeItem(const QString &relative) const
    {
        QTreeWidget *tree = child<QTreeWidget>(QStringLiteral("treeshell"));
        QTreeWidgetItem *item = tree->topLevelItem(0);
        if (!item)
            return nullptr;
        const QString target = QDir::cleanPath(path(relative));
        while (item && item->data(0, Qt::UserRole).toString() != target) {
            item->setExpanded(true);
            QTreeWidgetItem *next = nullptr;
            for (int i = 0; i < item->childCount(); ++i) {
                const QString p = item->child(i)->data(0, Qt::UserRole).toString();
                if (target == p || target.startsWith(p + QLatin1Char('/')))
                    next = item->child(i);
            }
            item = next;
        }
        return item;
    }

    // A click on a folder of the tree: select it and run the click's handler.
    void clickFolder(const QString &relative)
    {
        QTreeWidgetItem *item = treeItem(relative);
        QVERIFY2(item, qPrintable(relative));
        QTreeWidget *tree = child<QTreeWidget>(QStringLiteral("treeshell"));
        tree->setCurrentItem(item);
        one->treeshellClick();
    }

    // Page 1 filled for the notice module, ready for "下一步".
    void fillNotice(const QString &oneToMany = QString(), const QString &manyToOne = QString())
    {
        chooseProject(project);
        clickFolder(QStringLiteral("src/com/acme/oa/notice/domain"));
        setBox(QStringLiteral("author"), QStringLiteral("张三"));
        setBox(QStringLiteral("Company"), QStringLiteral("某公司"));
        setBox(QStringLiteral("OneToMany"), oneToMany);
        setBox(QStringLiteral("ManyToOne"), manyToOne);
    }

    // Page 2's question when it has no query conditions.
    static QString noConditions() { return QString::fromUtf8("没有一个查询条件，是否继续？"); }

    QTemporaryDir work;
    ProgramFolder program;
    DialogScript dialogs;
    QString project;
    QString mobileProject;
    std::unique_ptr<TNewModelForm> form;
    TOneModel *one = nullptr;
};

// Drives a window shown modally (its exec() runs inside the call that opens
// it): Step is called every 50 ms while a window of type W is the active modal
// one, until it returns true. The driver fails the test, naming the window,
// when the window is still open after Limit ms (even after its step was done)
// and when it never appeared (checked when the driver goes, or earlier
// with Verify). Once the test has failed, here or in a step, the window and
// the windows opened above it are closed, so the call that opened it returns.
// With MustNotShow the window must not appear at all.
template <typename W>
class ModalDriver
{
public:
    using Step = std::function<bool(W *)>;
    enum Showing { MustShow, MustNotShow };
    explicit ModalDriver(Step step, int limitMs = 240000, Showing showing = MustShow)
        : m_step(std::move(step)), m_limit(limitMs), m_showing(showing)
    {
        m_clock.start();
        m_timer.setInterval(50);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_timer.start();
    }
    ModalDriver(const ModalDriver &) = delete;
    ModalDriver &operator=(const ModalDriver &) = delete;
    ~ModalDriver() { verify(); }

    // Fails the test when the window did not do what was expected of it;
    // returns whether all went well. Reports once.
    bool verify()
    {
        const QString failure = failureText();
        if (!failure.isEmpty() && !m_reported && !QTest::currentTestFailed())
            failNow(failure);
        m_reported = m_reported || !failure.isEmpty();
        return failure.isEmpty();
    }

    int calls = 0;        // steps run
    bool timedOut = false;

private:
    QString Name() const { return QString::fromLatin1(W::staticMetaObject.className()); }

    QString failureText() const
    {
        if (timedOut)
            return Name() + QStringLiteral(" still open after %1 ms").arg(m_limit);
        if (m_showing == MustNotShow)
            return m_appeared ? Name() + QStringLiteral(" appeared") : QString();
        if (!m_appeared)
            return Name() + QStringLiteral(" never appeared");
        return QString();
    }

    // Closes the modal windows down to and including ours.
    void closeWindows()
    {
        m_timer.stop();
        while (m_window && m_window->isVisible()) {
            QWidget *top = QApplication::activeModalWidget();
            if (auto *dialog = qobject_cast<QDialog *>(top))
                dialog->done(0);
            else if (top)
                top->close();
            if (top == nullptr || top == m_window || top->isVisible())
                break;
        }
        if (m_window && m_window->isVisible())
            m_window->done(0);
    }

    void tick()
    {
        W *active = qobject_cast<W *>(QApplication::activeModalWidget());
        if (active && active->isVisible() && (!m_window || !m_window->isVisible())) {
            m_window = active; // its first or next showing
            m_appeared = true;
        }
        if (!m_window || !m_window->isVisible()) {
            if (m_done)
                m_timer.stop();
            return;
        }
        if (m_showing == MustNotShow) {
            verify();
            closeWindows();
            return;
        }
        if (QTest::currentTestFailed()) {
            closeWindows();
            return;
        }
        if (m_clock.elapsed() > m_limit) {
            timedOut = true;
            verify();
            closeWindows();
            return;
        }
        if (m_done || QApplication::activeModalWidget() != m_window)
            return; // done, or a window opened above ours has its own driver
        ++calls;
        m_done = m_step(m_window.data());
        if (!m_done && QTest::currentTestFailed())
            closeWindows();
    }

    Step m_step;
    int m_limit;
    Showing m_showing;
    QPointer<W> m_window; // gone when a window made for one showing is deleted
    bool m_appeared = false;
    bool m_done = false;
    bool m_reported = false;
    QElapsedTimer m_clock;
    QTimer m_timer;
};

// The generator window's step for a ModalDriver: choose() may untick entries,
// then "生成" runs every ticked file; once the run has ended its log is kept
// in log and the window is closed.
inline std::function<bool(TCodeMaker *)> generateAndClose(QString &log, bool &started,
                                                          std::function<void(TCodeMaker *)> choose = {})
{
    return [&log, &started, choose](TCodeMaker *maker) {
        if (!started) {
            if (choose)
                choose(maker);
            QTest::mouseClick(maker->bsSkinButton1, Qt::LeftButton);
            started = true;
            return false;
        }
        if (maker->running() || !maker->goBtn->isEnabled())
            return false;
        log = maker->logMemo->toPlainText();
        QTest::mouseClick(maker->goBtn, Qt::LeftButton);
        return true;
    };
}
