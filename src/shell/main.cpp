#include "shell/main.h"

#include "project/UpdatePro.h"
#include "project/UpdateTool.h"
#include "project/newFrames.h"
#include "project/newMobile.h"
#include "core/Dialogs.h"
#include "core/Errors.h"
#include "core/Gbk.h"
#include "core/Ini.h"
#include "core/Look.h"
#include "shell/MainPictures.h"
#include "core/ProgramDir.h"
#include "core/SafeCall.h"
#include "shell/index.h"
#include "wizard/newModelUni.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QShowEvent>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <QWidgetAction>

TMainForm *MainForm = nullptr;

void prepareProgramFolders()
{
    QDir dir(programDir());
    if (!dir.exists(QStringLiteral("logs")))
        dir.mkdir(QStringLiteral("logs"));
    if (!dir.exists(QStringLiteral("bak")))
        dir.mkdir(QStringLiteral("bak"));
    if (!dir.exists(QStringLiteral("res/box")))
        dir.mkpath(QStringLiteral("res/box"));
}

// ---- ImagesMenu ----

ImagesMenu::ImagesMenu(const QString &header, int columns, QWidget *parent)
    : QMenu(parent), m_columns(columns)
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("ImagesMenuPanel"));
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSpacing(6);
    auto *title = new QLabel(header, panel);
    title->setObjectName(QStringLiteral("ImagesMenuHeader"));
    layout->addWidget(title);
    m_grid = new QWidget(panel);
    auto *grid = new QGridLayout(m_grid);
    grid->setContentsMargins(8, 0, 8, 0);
    grid->setSpacing(4);
    layout->addWidget(m_grid);
    auto *action = new QWidgetAction(this);
    action->setDefaultWidget(panel);
    addAction(action);
}

QToolButton *ImagesMenu::addItem(const QString &caption, const QPixmap &picture)
{
    auto *button = new QToolButton(m_grid);
    button->setObjectName(QStringLiteral("ImagesMenuItem%1").arg(m_items.size() + 1));
    button->setText(caption);
    button->setToolTip(caption);
    button->setIcon(QIcon(picture));
    button->setIconSize(QSize(64, 64));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setFixedSize(104, 100);
    button->setCursor(Qt::PointingHandCursor);
    // Close first, so the chosen page appears with the menu gone.
    connect(button, &QToolButton::clicked, this, &QMenu::close);
    const int n = int(m_items.size());
    static_cast<QGridLayout *>(m_grid->layout())->addWidget(button, n / m_columns, n % m_columns);
    m_items << button;
    return button;
}

// ---- SkinInputDialog ----

SkinInputDialog::SkinInputDialog(QWidget *owner)
    : QObject(owner), m_owner(owner)
{
}

QString SkinInputDialog::inputBox(const QString &caption, const QString &prompt, const QString &defaultText)
{
    return Dialogs::input(caption, prompt, defaultText, m_owner);
}

// ---- TMainForm ----

TMainForm::TMainForm(QWidget *parent)
    : QMainWindow(parent)
{
    // The one main window of the process.
    MainForm = this;
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("代码生成器"));
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setStyleSheet(Look::mainWindowStyle());

    bsPngImageList = menuPictures();

    bg = new QWidget(this);
    bg->setObjectName(QStringLiteral("bg"));
    bg->setAttribute(Qt::WA_StyledBackground);
    auto *bgLayout = new QGridLayout(bg);
    bgLayout->setContentsMargins(0, 0, 0, 0);
    setCentralWidget(bg);

    Image1 = new QLabel(bg);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(backgroundPicture(QSize(1005, 674)));
    Image1->setMinimumSize(1, 1);
    Image1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // Redrawn at each size, so a maximised window gets no stretched picture.
    Image1->installEventFilter(this);
    bgLayout->addWidget(Image1, 0, 0);

    bsSkinStatusBar1 = new QStatusBar(this);
    bsSkinStatusBar1->setObjectName(QStringLiteral("bsSkinStatusBar1"));
    bsSkinStatusBar1->setFixedHeight(21);
    bsSkinStatusBar1->setSizeGripEnabled(false);
    bsSkinStatusBar1->setContentsMargins(0, 0, 0, 0);
    setStatusBar(bsSkinStatusBar1);

    bsSkinImagesMenu1 = new ImagesMenu(QStringLiteral("请选择功能"), 3, this);
    bsSkinImagesMenu1->setObjectName(QStringLiteral("bsSkinImagesMenu1"));

    bsSkinMenuSpeedButton1 = new QToolButton(bsSkinStatusBar1);
    bsSkinMenuSpeedButton1->setObjectName(QStringLiteral("bsSkinMenuSpeedButton1"));
    bsSkinMenuSpeedButton1->setText(QStringLiteral("开始"));
    bsSkinMenuSpeedButton1->setToolTip(QStringLiteral("单击这里开始"));
    bsSkinMenuSpeedButton1->setIcon(QIcon(startPicture(14)));
    bsSkinMenuSpeedButton1->setIconSize(QSize(14, 14));
    bsSkinMenuSpeedButton1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The status bar keeps a 3-pixel band above its items.
    bsSkinMenuSpeedButton1->setFixedHeight(18);
    bsSkinMenuSpeedButton1->setMenu(bsSkinImagesMenu1);
    bsSkinMenuSpeedButton1->setPopupMode(QToolButton::InstantPopup);
    bsSkinStatusBar1->addWidget(bsSkinMenuSpeedButton1);

    versi = new QLabel(bsSkinStatusBar1);
    versi->setObjectName(QStringLiteral("versi"));
    bsSkinStatusBar1->addPermanentWidget(versi);

    struct Entry
    {
        const char *caption;
        int picture;
        void (TMainForm::*handler)();
    };
    const Entry entries[] = {
        {"首页", 5, &TMainForm::goIndexClick},
        {"检查项目更新", 9, &TMainForm::updateProClick},
        {"新建项目", 1, &TMainForm::newProClick},
        {"新建模块", 2, &TMainForm::newModelClick},
        {"新建移动项目", 11, &TMainForm::bsSkinImagesMenu1ImagesItems5Click},
        {"数据库连接", 4, nullptr},
    };
    for (const Entry &e : entries) {
        QToolButton *item = bsSkinImagesMenu1->addItem(QString::fromUtf8(e.caption), bsPngImageList.at(e.picture));
        if (e.handler)
            connectGuarded(item, &QToolButton::clicked, this, e.handler);
    }

    diag = new SkinInputDialog(this);
    diag->setObjectName(QStringLiteral("diag"));

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(1000);
    connectGuarded(Timer, &QTimer::timeout, this, &TMainForm::TimerTimer);

    resize(1005, 695);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(0, 0), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }

    runGuarded([this] { FormCreate(); });
}

TMainForm::~TMainForm()
{
    if (MainForm == this)
        MainForm = nullptr;
}

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Only the first showing starts the start-up sequence.
    if (!m_shown && !event->spontaneous()) {
        m_shown = true;
        runGuarded([this] { FormShow(); });
    }
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Image1 && event->type() == QEvent::Resize && !Image1->size().isEmpty())
        Image1->setPixmap(backgroundPicture(Image1->size()));
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::FormCreate()
{
    const QString Version = ReadIniValue(QStringLiteral("server"), QStringLiteral("version"));
    if (!Version.isEmpty())
        versi->setText(QStringLiteral("当前版本：") + Version);
}

void TMainForm::FormShow()
{
    Timer->start(1000);
}

void TMainForm::TimerTimer()
{
    Timer->stop();
    prepareProgramFolders();
    const QString config = programFile(QStringLiteral("config.ini"));
    if (!QFileInfo::exists(config))
        Gbk::writeFileAtomically(config, QByteArrayLiteral("[server]\r\npath=\r\n"));

    ServerPath = ReadIniValue(QStringLiteral("server"), QStringLiteral("path"));
    BrudelAddress = ReadIniValue(QStringLiteral("server"), QStringLiteral("brudel"));
    CoderPath = ServerPath + QStringLiteral("\\coder");
    if (ServerPath.isEmpty())
        ServerPath = diag->inputBox(QStringLiteral("请输入服务器路径！"), QStringLiteral("路径："), QString());
    if (ServerPath.isEmpty()) {
        // Ask again on the next tick.
        Timer->start();
        return;
    }
    WriteIniValue(QStringLiteral("server"), QStringLiteral("path"), ServerPath);
    CoderPath = ServerPath + QStringLiteral("\\coder");
    const QString Version = ReadIniValue(QStringLiteral("server"), QStringLiteral("version"));
    CheckUpdate(CoderPath, Version, QStringLiteral("config.ini"), QStringLiteral("server"));
    Image1->hide();
    goIndexClick();
}

void TMainForm::addFrame(QWidget *frame)
{
    // A margin inside the page, so its group titles keep off the window's edge.
    frame->setContentsMargins(8, 6, 8, 4);
    static_cast<QGridLayout *>(bg->layout())->addWidget(frame, 0, 0);
    FrameList << frame;
}

void TMainForm::HideAllFrames()
{
    for (QWidget *frame : FrameList)
        frame->setVisible(false);
}

template <typename Page>
void TMainForm::showPage(Page *&page, const std::function<void(Page *)> &prepare)
{
    if (!page) {
        page = new Page(bg);
        addFrame(page);
    }
    // Prepared before the switch, so a page that fails to load leaves the
    // current one in view.
    if (prepare)
        prepare(page);
    HideAllFrames();
    page->setVisible(true);
}

void TMainForm::goIndexClick()
{
    showPage<TIndexForm>(IndexFrame, [](TIndexForm *page) {
        page->WebBrowser->setUrl(toUrl(CoderPath + QStringLiteral("/doc/index.html")));
    });
}

void TMainForm::updateProClick()
{
    showPage<TUpdateProForm>(UpdateProFrame);
}

void TMainForm::newProClick()
{
    showPage<TNewProForm>(NewProFrame, [](TNewProForm *page) { page->LoadHistory(); });
}

void TMainForm::newModelClick()
{
    showPage<TNewModelForm>(NewModelFrame, [](TNewModelForm *page) { page->ShowWizard(); });
}

void TMainForm::bsSkinImagesMenu1ImagesItems5Click()
{
    showPage<TMobileFream>(MobileFrame, [](TMobileFream *page) { page->LoadHistory(); });
}
