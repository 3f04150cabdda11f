#include "generator/CodeMakerLib.h"

#include "generator/GenerationRun.h"
#include "generator/OutputEntries.h"
#include "generator/TargetFiles.h"
#include "generator/WebXml.h"
#include "core/Dialogs.h"
#include "core/FirstUse.h"
#include "core/SafeCall.h"

#include <QButtonGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TCodeMaker *CodeMaker = nullptr;

TCodeMaker *getCodeMaker()
{
    return createOnFirstUse<TCodeMaker, CodeMaker>();
}

void TCodeMaker::AddStrutsConfigToWebXml(const QString &Entry, const QString &WebXml)
{
    addStrutsConfigToWebXmlFile(Entry, WebXml);
}

// ---- output entries -----------------------------------------------------------

QString TCodeMaker::targetPath(const TModelCode &M, int entry)
{
    return OutputEntries::targetPath(M, entry);
}

QString TCodeMaker::relativePath(const TModelCode &M, int entry)
{
    return OutputEntries::relativePath(M, entry);
}

QString TCodeMaker::pagePath(int entry)
{
    return OutputEntries::pagePath(entry);
}

QString TCodeMaker::backupFolder(const TModelCode &M)
{
    return OutputEntries::backupFolder(M);
}

// ---- the window -----------------------------------------------------------------

TCodeMaker::TCodeMaker(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CodeMaker"));
    setWindowTitle(QStringLiteral("生成代码"));
    // No caption buttons: the window closes through "关闭" only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(928, 628);

    bsSkinExPanel1 = new QGroupBox(QStringLiteral("文件确认"), this);
    bsSkinExPanel1->setObjectName(QStringLiteral("bsSkinExPanel1"));
    fileList = new QListWidget(bsSkinExPanel1);
    fileList->setObjectName(QStringLiteral("fileList"));
    auto *l1 = new QVBoxLayout(bsSkinExPanel1);
    l1->addWidget(fileList);

    bsSkinExPanel2 = new QGroupBox(QStringLiteral("日志"), this);
    bsSkinExPanel2->setObjectName(QStringLiteral("bsSkinExPanel2"));
    logMemo = new QPlainTextEdit(bsSkinExPanel2);
    logMemo->setObjectName(QStringLiteral("logMemo"));
    logMemo->setReadOnly(true);
    logMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    logMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    logMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *l2 = new QVBoxLayout(bsSkinExPanel2);
    l2->addWidget(logMemo);

    TemBan = new QGroupBox(QStringLiteral("模版版本"), this);
    TemBan->setObjectName(QStringLiteral("TemBan"));
    TemBanGroup = new QButtonGroup(TemBan);
    auto *lt = new QHBoxLayout(TemBan);
    const QStringList versions{QStringLiteral("1.x"), QStringLiteral("0.9x")};
    for (int i = 0; i < versions.size(); ++i) {
        auto *b = new QRadioButton(versions.at(i), TemBan);
        b->setObjectName(QStringLiteral("TemBan%1").arg(i));
        TemBanGroup->addButton(b, i);
        lt->addWidget(b);
    }
    TemBanGroup->button(0)->setChecked(true);

    bsSkinButton2 = new QPushButton(QStringLiteral("全选/全不选"), this);
    bsSkinButton2->setObjectName(QStringLiteral("bsSkinButton2"));
    bsSkinButton1 = new QPushButton(QStringLiteral("生成"), this);
    bsSkinButton1->setObjectName(QStringLiteral("bsSkinButton1"));
    bsSkinButton1->setAutoDefault(false);
    goBtn = new QPushButton(QStringLiteral("关闭"), this);
    goBtn->setObjectName(QStringLiteral("goBtn"));
    goBtn->setAutoDefault(false);
    bsSkinButton2->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(TemBan);
    buttons->addStretch(1);
    buttons->addWidget(bsSkinButton2);
    buttons->addWidget(bsSkinButton1);
    buttons->addWidget(goBtn);

    auto *main = new QVBoxLayout(this);
    main->addWidget(bsSkinExPanel1, 1);
    main->addWidget(bsSkinExPanel2, 1);
    main->addLayout(buttons);

    m_run = new GenerationRun(this);
    connect(m_run, &GenerationRun::started, this, [this] {
        bsSkinButton1->setEnabled(false);
        goBtn->setEnabled(false);
    });
    connect(m_run, &GenerationRun::logged, this, [this](const QString &line) { logMemo->appendPlainText(line); });
    connect(m_run, &GenerationRun::entryReached, this, [this](int entry) { fileList->setCurrentRow(entry); });
    connect(m_run, &GenerationRun::finished, this, &TCodeMaker::finishRun);
    connect(m_run, &GenerationRun::Ended, this, &TCodeMaker::endByFailure);

    connectGuarded(bsSkinButton1, &QPushButton::clicked, this, &TCodeMaker::bsSkinButton1Click);
    connect(bsSkinButton2, &QPushButton::clicked, this, [this] { bsSkinButton2Click(); });
    connect(goBtn, &QPushButton::clicked, this, [this] { goBtnClick(); });
}

TCodeMaker::~TCodeMaker()
{
    if (CodeMaker == this)
        CodeMaker = nullptr;
}

void TCodeMaker::setModel(TModelCode *model)
{
    m_model = model;
}

TModelCode *TCodeMaker::Model() const
{
    return m_model;
}

void TCodeMaker::setDocumentDate(std::function<QDate()> date)
{
    GenerationRun::setDocumentDate(std::move(date));
}

bool TCodeMaker::running() const
{
    return m_run->running();
}

int TCodeMaker::temBanIndex() const
{
    return TemBanGroup->checkedId();
}

void TCodeMaker::setTemBanIndex(int index)
{
    if (QAbstractButton *b = TemBanGroup->button(index))
        b->setChecked(true);
}

QString TCodeMaker::templateFolder() const
{
    return OutputEntries::templateFolder(temBanIndex());
}

void TCodeMaker::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TCodeMaker::closeEvent(QCloseEvent *event)
{
    // A run under way keeps the window open.
    if (running()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TCodeMaker::reject()
{
    if (running())
        return;
    QDialog::reject();
}

void TCodeMaker::FormShow()
{
    m_run->reset();
    bsSkinButton1->setEnabled(true);
    goBtn->setEnabled(true);
    logMemo->clear();
    RelativeFiles.clear();
    fileList->clear();
    const TModelCode *M = Model();
    if (!M)
        return;
    const int count = OutputEntries::listedCount(*M);
    for (int i = 0; i < count; ++i) {
        auto *item = new QListWidgetItem(targetPath(*M, i), fileList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
        RelativeFiles.append(relativePath(*M, i));
    }
}

void TCodeMaker::bsSkinButton2Click()
{
    const Qt::CheckState state = m_buttonTag == 1 ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < fileList->count(); ++i)
        fileList->item(i)->setCheckState(state);
    m_buttonTag = m_buttonTag == 1 ? 0 : 1;
}

void TCodeMaker::goBtnClick()
{
    if (!running())
        QDialog::reject();
}

bool TCodeMaker::ticked(int entry) const
{
    return fileList->item(entry) && fileList->item(entry)->checkState() == Qt::Checked;
}

void TCodeMaker::ForceFileDir(const QString &Path)
{
    ::ForceFileDir(Path);
}

bool TCodeMaker::BackupFile(const QString &Src, const QString &Dest)
{
    return m_run->BackupFile(Src, Dest);
}

GenerationChoices TCodeMaker::choices()
{
    GenerationChoices c;
    c.ticked = [this](int entry) { return ticked(entry); };
    c.templateFolder = [this] { return templateFolder(); };
    c.overwrite = [this](const QString &target) {
        return Dialogs::confirm(target + QStringLiteral("已经存在\r\r是否覆盖？？"), Dialogs::Icon::Question, this);
    };
    return c;
}

void TCodeMaker::bsSkinButton1Click()
{
    bool any = false;
    for (int i = 0; i < fileList->count(); ++i)
        any = any || ticked(i);
    if (!any) {
        Dialogs::info(QStringLiteral("没有要生成的文件！\r\n请在文件列表中勾选要生成的文件！"), this);
        return;
    }
    QList<GenerationTarget> targets;
    for (int i = 0; i < fileList->count(); ++i)
        targets.append({fileList->item(i)->text(), RelativeFiles.value(i)});
    m_run->Start(Model(), targets, choices());
}

void TCodeMaker::finishRun(TModelCode *M, bool webXmlFailed)
{
    goBtn->setEnabled(true);
    // A file that cannot be read is no sign of a missing Struts list.
    if (webXmlFailed && !m_run->webXmlReadError().isEmpty())
        Dialogs::error(QStringLiteral("修改web.xml时发生错误\r\n") + m_run->webXmlReadError(), this);
    else if (webXmlFailed)
        Dialogs::error(QStringLiteral("修改web.xml时发生错误\r\nweb.xml是不是没有Struts Action 配置？"), this);
    QGuiApplication::clipboard()->setText(QStringLiteral("/") + M->ModelName
                                          + QStringLiteral("LoadAction.do?action=showList"));
    const QString question = QStringLiteral("菜单地址已经复制到了剪贴板\r\n是否调用webserveice将此地址配置到平台？");
    const int failed = m_run->failedCount();
    const bool wantsMenu =
        failed == 0
            ? Dialogs::confirm(QStringLiteral("生成完毕！") + question, Dialogs::Icon::Information, this)
            : Dialogs::confirm(QStringLiteral("生成完毕，但有%1个文件生成失败，详见日志面板和logs目录中当天的日志文件！\r\n")
                                       .arg(failed)
                                   + question,
                               Dialogs::Icon::Warning, this);
    if (wantsMenu)
        emit menuRegistrationWanted(M);
}

void TCodeMaker::endByFailure(const QString &reason)
{
    goBtn->setEnabled(true);
    if (!reason.isEmpty())
        Dialogs::error(reason, this);
}

void TCodeMaker::MakeCurrentFile(bool loaded)
{
    m_run->MakeCurrentFile(loaded);
}
