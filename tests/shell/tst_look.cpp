#include "TestSupport.h"
#include "../wizard/WizardKit.h"

#include "generator/CodeMakerLib.h"
#include "services/WebService.h"
#include "core/Look.h"
#include "shell/main.h"
#include "project/newFrames.h"
#include "wizard/CompareUnit.h"
#include "wizard/EventForms.h"
#include "wizard/MethodForms.h"
#include "wizard/RuleFormUnit.h"
#include "wizard/RulesUnit.h"
#include "wizard/TypesUnit.h"
#include "wizard/getDataLib.h"
#include "wizard/newModelUni.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QAbstractFileIconProvider>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMimeDatabase>
#include <QProcess>
#include <QGroupBox>
#include <QHash>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QToolButton>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTimer>
#include <QTreeView>

namespace {

// The pictures are kept when CODER_SCREENSHOTS names a folder.
void keep(QWidget *window, const QString &name)
{
    const QString folder = qEnvironmentVariable("CODER_SCREENSHOTS");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        window->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
}

// Where a widget draws its text, in its own coordinates.
QRect textRect(QWidget *w)
{
    if (auto *box = qobject_cast<QGroupBox *>(w)) {
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.lineWidth = 1;
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        if (box->isCheckable())
            option.subControls |= QStyle::SC_GroupBoxCheckBox;
        option.textAlignment = box->alignment();
        return box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    }
    if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w)) {
        QStyleOptionButton option;
        option.initFrom(w);
        option.text = static_cast<QAbstractButton *>(w)->text();
        const auto element = qobject_cast<QCheckBox *>(w) ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents;
        return w->style()->subElementRect(element, &option, w);
    }
    return w->contentsRect();
}

QString textOf(QWidget *w)
{
    if (auto *box = qobject_cast<QGroupBox *>(w))
        return box->title();
    if (auto *label = qobject_cast<QLabel *>(w))
        return label->pixmap().isNull() ? label->text() : QString();
    if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w) || qobject_cast<QPushButton *>(w))
        return static_cast<QAbstractButton *>(w)->text();
    return QString();
}

// The contrast a reader sees: the commonest colour of the text's area is its
// background, the colour furthest from it is the text.
double seenContrast(const QImage &picture, const QRect &area)
{
    QHash<QRgb, int> count;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++count[picture.pixel(x, y)];
    QRgb background = 0;
    int most = -1;
    for (auto it = count.cbegin(); it != count.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    double best = 1;
    for (auto it = count.cbegin(); it != count.cend(); ++it)
        best = std::max(best, Look::contrast(QColor(it.key()), QColor(background)));
    return best;
}

// Every label, group title, check box, option button and push button shown in
// the window, enabled or not, as drawn, with a contrast below 4.5:1.
QStringList Unreadable(QWidget *window)
{
    QStringList out;
    const qreal ratio = window->devicePixelRatioF();
    const QImage picture = window->grab().toImage();
    for (QWidget *w : window->findChildren<QWidget *>()) {
        const QString text = textOf(w);
        if (text.trimmed().isEmpty() || !w->isVisibleTo(window) || w->visibleRegion().isEmpty())
            continue;
        QRect area = textRect(w) & w->visibleRegion().boundingRect();
        area = QRect(w->mapTo(window, area.topLeft()) * ratio, area.size() * ratio) & picture.rect();
        if (area.width() < 4 || area.height() < 4)
            continue;
        const double seen = seenContrast(picture, area);
        if (seen < 4.5)
            out << QStringLiteral("%1 \"%2\" %3:1").arg(w->objectName(), text).arg(seen, 0, 'f', 1);
    }
    return out;
}

// Texts of a dialog's push buttons.
QStringList buttonTexts(QWidget *dialog)
{
    QStringList out;
    for (QPushButton *b : dialog->findChildren<QPushButton *>())
        if (b->isVisibleTo(dialog))
            out << b->text();
    return out;
}

bool hasChinese(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x4e00 && c.unicode() <= 0x9fff)
            return true;
    return false;
}

// The buttons of the next modal dialog, which is then closed.
QStringList buttonsOfNextDialog(const QString &name, const std::function<void()> &open)
{
    QStringList texts;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        texts = buttonTexts(dialog);
        keep(dialog, name);
        poll.stop();
        dialog->reject();
    });
    poll.start();
    open();
    return texts;
}

// Lets the kit's helpers drive the main window's wizard for a while.
class BorrowedWizard
{
public:
    BorrowedWizard(WizardKit &kit, TNewModelForm *wizard) : m_kit(kit)
    {
        m_kit.form.reset(wizard);
        m_kit.one = wizard->OneModel;
    }
    ~BorrowedWizard() { (void)m_kit.form.release(); }

private:
    WizardKit &m_kit;
};

QToolButton *menuEntry(TMainForm &w, const QString &caption)
{
    for (QToolButton *b : w.bsSkinImagesMenu1->items())
        if (b->text() == caption)
            return b;
    return nullptr;
}

} // namespace

class TestLook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { setUpApplication(); }

    void paletteContrast_data()
    {
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("background");
        for (const Look::ColourPair &p : Look::pairs())
            QTest::newRow(qPrintable(p.what)) << p.text << p.background;
        // the application's palette as the widgets get it
        const QPalette palette = QApplication::palette();
        const struct
        {
            const char *what;
            QPalette::ColorRole text, background;
        } roles[] = {
            {"window text", QPalette::WindowText, QPalette::Window},
            {"text", QPalette::Text, QPalette::Base},
            {"alternate row", QPalette::Text, QPalette::AlternateBase},
            {"place holder", QPalette::PlaceholderText, QPalette::Base},
            {"button text", QPalette::ButtonText, QPalette::Button},
            {"selection", QPalette::HighlightedText, QPalette::Highlight},
            {"tool tip", QPalette::ToolTipText, QPalette::ToolTipBase},
        };
        for (const auto &r : roles)
            for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
                QTest::newRow(qPrintable(QStringLiteral("palette %1, group %2").arg(QLatin1String(r.what)).arg(int(group))))
                    << palette.color(group, r.text) << palette.color(group, r.background);
    }

    void paletteContrast()
    {
        QFETCH(QColor, text);
        QFETCH(QColor, background);
        const double ratio = Look::contrast(text, background);
        QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1 on %2: %3:1").arg(text.name(), background.name()).arg(ratio)));
    }

    // The system's captions stand alone: nothing is appended to window titles.
    void captionsAreTheSystemText()
    {
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("代码生成器"));
        QCoreApplication::setApplicationName(QStringLiteral("probe"));
        const QString shown = QGuiApplication::applicationDisplayName();
        QCoreApplication::setApplicationName(QStringLiteral("代码生成器"));
        // a display name of its own would be appended to "提示"
        QCOMPARE(shown, QStringLiteral("probe"));
    }

    void qtDialogsSpeakChinese()
    {
        Dialogs::setHandler(nullptr);
        const QStringList box = buttonsOfNextDialog(QStringLiteral("messagebox"), [] {
            Dialogs::confirm(QStringLiteral("确定删除？"));
        });
        QCOMPARE(box, QStringList({QStringLiteral("确定"), QStringLiteral("取消")}));
        const QStringList input = buttonsOfNextDialog(QStringLiteral("inputbox"), [] {
            Dialogs::input(QStringLiteral("请输入服务器路径！"), QStringLiteral("路径："), QString());
        });
        QCOMPARE(input, QStringList({QStringLiteral("确定"), QStringLiteral("取消")}));
        QTemporaryDir start;
        const QStringList folder = buttonsOfNextDialog(QStringLiteral("folderchooser"), [&] {
            Dialogs::chooseFolder(QStringLiteral("选择目录"), start.path());
        });
        QVERIFY(!folder.isEmpty());
        for (const QString &text : folder)
            QVERIFY2(hasChinese(text), qPrintable(folder.join(QLatin1Char('|'))));
    }

    // On "新建项目" Tab from the last field reaches the page's own start
    // button before the status bar's; the focused button carries a clear
    // mark, gone again once the focus moves on.
    void focusedButtonIsMarked()
    {
        CodeServer server(sourceDir() + QStringLiteral("/codeserver"));
        QVERIFY(server.isRunning());
        ProgramFolder program;
        program.prepare("[server]\r\npath=" + server.baseUrl().toUtf8() + "\r\nversion=1.0\r\n");
        DialogScript dialogs;
        TMainForm w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.TimerTimer();
        QToolButton *entry = menuEntry(w, QStringLiteral("新建项目"));
        QVERIFY(entry);
        entry->click();
        TNewProForm *page = w.NewProFrame;
        QVERIFY(page && page->isVisible());
        QPushButton *start = page->parts.updatePro;
        QApplication::processEvents();
        const QImage unfocused = start->grab().toImage();

        page->webservice->setFocus();
        QTRY_VERIFY(page->webservice->hasFocus());
        QTest::keyClick(w.windowHandle(), Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(start));
        QApplication::processEvents();
        keep(&w, QStringLiteral("newpro-focus"));
        const QImage focused = start->grab().toImage();

        // The mark: a ring of the selection colour around the button's text,
        // which only a focused button has.
        const QColor mark = QApplication::palette().color(QPalette::Highlight);
        const auto marked = [&](const QImage &picture) {
            int n = 0;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    n += QColor(picture.pixel(x, y)) == mark;
            return n;
        };
        QCOMPARE(marked(unfocused), 0);
        const int ring = 2 * (start->width() + start->height()); // one pixel all round
        QVERIFY2(marked(focused) >= ring, qPrintable(QString::number(marked(focused))));
        QVERIFY(Look::contrast(mark, QApplication::palette().color(QPalette::Button)) >= 3);

        // Next comes the status bar's start button; the page's loses its mark.
        QTest::keyClick(w.windowHandle(), Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.bsSkinMenuSpeedButton1));
        QApplication::processEvents();
        QCOMPARE(start->grab().toImage(), unfocused);
    }

    // Under the C locale of a system without a language setting, dates and
    // Qt's own texts (the folder chooser's) are Chinese all the same.
    void chineseWhateverTheSystemLanguage()
    {
        if (!qEnvironmentVariableIsSet("LOOK_UNDER_C_LOCALE")) {
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("LOOK_UNDER_C_LOCALE", "1");
            for (const char *name : {"LANG", "LC_ALL", "LC_MESSAGES", "LC_TIME"})
                env.insert(QString::fromLatin1(name), "C");
            env.remove("LANGUAGE");
            child.setProcessEnvironment(env);
            child.setProcessChannelMode(QProcess::MergedChannels);
            child.start(QCoreApplication::applicationFilePath(), {"chineseWhateverTheSystemLanguage"});
            QVERIFY(child.waitForFinished(120000));
            const QByteArray out = child.readAll();
            QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, out.constData());
            QVERIFY2(out.contains("PASS   : TestLook::chineseWhateverTheSystemLanguage()"), out.constData());
            return;
        }
        // (initTestCase ran the start-up routine.)
        QCOMPARE(QLocale().language(), QLocale::Chinese);
        QCOMPARE(QLocale().territory(), QLocale::China);
        QCOMPARE(QLocale().toString(QDate(2026, 12, 30), QLocale::LongFormat), QStringLiteral("2026年12月30日星期三"));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Directory:"), QStringLiteral("目录："));
        // The programs the tool starts keep the user's setting.
        QCOMPARE(qgetenv("LC_ALL"), QByteArray("C"));

        // The folder chooser's columns: type and date of a folder.
        QTemporaryDir start;
        QVERIFY(QDir(start.path()).mkdir(QStringLiteral("sub")));
        const QDateTime modified = QFileInfo(start.path() + QStringLiteral("/sub")).lastModified();
        Dialogs::setHandler(nullptr);
        QStringList columns;
        QTimer poll;
        poll.setInterval(50);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            auto *view = dialog ? dialog->findChild<QTreeView *>() : nullptr;
            if (!view || !view->model())
                return;
            const QModelIndex root = view->rootIndex();
            for (int row = 0; row < view->model()->rowCount(root); ++row) {
                const QModelIndex name = view->model()->index(row, 0, root);
                if (name.data().toString() != QLatin1String("sub"))
                    continue;
                for (int column = 0; column < view->model()->columnCount(root); ++column)
                    columns << name.siblingAtColumn(column).data().toString();
                poll.stop();
                keep(dialog, QStringLiteral("folderchooser-c-locale"));
                dialog->reject();
                return;
            }
        });
        poll.start();
        Dialogs::chooseFolder(QStringLiteral("选择目录"), start.path());
        QCOMPARE(columns.size(), 4);
        QCOMPARE(columns.at(2), QStringLiteral("文件夹"));
        QCOMPARE(columns.at(3), QLocale(QLocale::Chinese, QLocale::China).toString(modified, QLocale::ShortFormat));
    }

    // Every page of the main window is shown at 1005 pixels wide, the window
    // never grows, it fits a 1024x768 screen, and every text on it reads.
    void pagesKeepTheWindowSizeAndRead()
    {
        CodeServer server(sourceDir() + QStringLiteral("/codeserver"));
        QVERIFY(server.isRunning());
        WizardKit kit;
        kit.prepareFormPage();
        writeFile(kit.program.file(QStringLiteral("config.ini")),
                  "[server]\r\npath=" + server.baseUrl().toUtf8() + "\r\nversion=1.0\r\n");
        kit.dialogs.setDefault(Dialogs::Ok);
        TMainForm w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.TimerTimer();
        const QSize size(1005, 695);
        QCOMPARE(w.size(), size);

        QStringList faults;
        const auto look = [&](const QString &name) {
            QApplication::processEvents();
            w.layout()->activate();
            if (w.size() != size || w.minimumSizeHint().width() > size.width()
                || w.minimumSizeHint().height() > size.height())
                faults << QStringLiteral("%1: %2x%3, at least %4x%5").arg(name).arg(w.width()).arg(w.height())
                              .arg(w.minimumSizeHint().width()).arg(w.minimumSizeHint().height());
            for (const QString &text : Unreadable(&w))
                faults << name + QStringLiteral(": ") + text;
            for (QGroupBox *box : w.findChildren<QGroupBox *>()) {
                const QRect title(box->mapTo(&w, textRect(box).topLeft()), textRect(box).size());
                if (box->isVisibleTo(&w) && (title.left() < 6 || title.top() < 4))
                    faults << QStringLiteral("%1: the title \"%2\" touches the window's edge").arg(name, box->title());
            }
            keep(&w, name);
        };
        look(QStringLiteral("home"));
        w.bsSkinImagesMenu1->popup(w.mapToGlobal(QPoint(0, 200)));
        QVERIFY(QTest::qWaitForWindowExposed(w.bsSkinImagesMenu1));
        for (const QString &text : Unreadable(w.bsSkinImagesMenu1))
            faults << QStringLiteral("menu: ") + text;
        keep(w.bsSkinImagesMenu1, QStringLiteral("menu"));
        w.bsSkinImagesMenu1->close();
        const struct
        {
            const char *caption, *name;
        } pages[] = {
            {"检查项目更新", "updatepro"}, {"新建项目", "newpro"}, {"新建移动项目", "newmobile"}, {"新建模块", "wizard1"},
        };
        for (const auto &page : pages) {
            QToolButton *entry = menuEntry(w, QString::fromUtf8(page.caption));
            QVERIFY(entry);
            entry->click();
            look(QString::fromLatin1(page.name));
        }
        BorrowedWizard borrowed(kit, w.NewModelFrame);
        kit.fillNotice();
        look(QStringLiteral("wizard1-filled"));
        for (int page = 2; page <= 4; ++page) {
            kit.click(QStringLiteral("nextBtn"));
            QCOMPARE(w.NewModelFrame->CurrentPage, page - 1);
            look(QStringLiteral("wizard%1").arg(page));
        }

        // the wizard's dialogs and the generator over the filled module
        TModelCode *model = w.NewModelFrame->ModelCode.get();
        getCodeMaker()->setModel(model);
        TWebServiceForm webService;
        webService.setModel(model);
        const QList<QPair<QDialog *, QString>> dialogs = {
            {getGetData(), QStringLiteral("getdata")},     {getRuleFactory(), QStringLiteral("ruleform")},
            {getRulesChoose(), QStringLiteral("ruleschoose")}, {getTypesForm(), QStringLiteral("types")},
            {getCompareForm(), QStringLiteral("compare")},  {getEventForm(), QStringLiteral("events")},
            {getMethodForm(), QStringLiteral("methods")},   {getCodeMaker(), QStringLiteral("codemaker")},
            {&webService, QStringLiteral("webservice")},
        };
        for (const auto &d : dialogs) {
            d.first->show();
            QVERIFY(QTest::qWaitForWindowExposed(d.first));
            QApplication::processEvents();
            if (d.first->width() > 1024 || d.first->height() > 740)
                faults << QStringLiteral("%1: %2x%3").arg(d.second).arg(d.first->width()).arg(d.first->height());
            for (const QString &text : Unreadable(d.first))
                faults << d.second + QStringLiteral(": ") + text;
            keep(d.first, d.second);
            d.first->hide();
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

CODER_TEST_MAIN(TestLook)
#include "tst_look.moc"
