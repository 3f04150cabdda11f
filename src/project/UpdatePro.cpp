#include "project/UpdatePro.h"

#include "project/UpdateToolForApi.h"
#include "shell/Common.h"
#include "shell/Dialogs.h"
#include "shell/ProgramDir.h"
#include "shell/SafeCall.h"
#include "shell/main.h"

#include <QAction>
#include <QDateTime>
#include <QDesktopServices>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

// ---- gauge ----

TbsSkinGauge::TbsSkinGauge(QWidget *parent)
    : QProgressBar(parent)
{
    setTextVisible(true);
    setAlignment(Qt::AlignCenter);
    Show();
}

void TbsSkinGauge::SetMaxValue(int max)
{
    m_max = max;
    Show();
}

void TbsSkinGauge::SetValue(int value)
{
    m_value = value;
    Show();
}

void TbsSkinGauge::SetProgressText(const QString &text)
{
    m_text = text;
    update();
}

int TbsSkinGauge::Percent() const
{
    if (m_max <= 0)
        return 0;
    const qint64 shown = qBound(0, m_value, m_max);
    return int(shown * 100 / m_max);
}

QString TbsSkinGauge::text() const
{
    return m_text + QString::number(Percent()) + QLatin1Char('%');
}

void TbsSkinGauge::Show()
{
    // QProgressBar ignores values outside its range and animates an empty one.
    const int max = m_max > 0 ? m_max : 1;
    setRange(0, max);
    setValue(m_max > 0 ? qBound(0, m_value, max) : 0);
    update();
}

// ---- folder field ----

TDirectoryEdit::TDirectoryEdit(QWidget *parent)
    : QLineEdit(parent)
{
    QAction *browse = addAction(style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
    browse->setObjectName(QStringLiteral("browse"));
    connect(browse, &QAction::triggered, this, [this] {
        const QString folder = Dialogs::chooseFolder(QString(), text(), this);
        if (!folder.isEmpty())
            setText(folder);
    });
}

namespace {

FolderOpener &folderOpener()
{
    static FolderOpener o;
    return o;
}

} // namespace

void SetFolderOpener(FolderOpener opener)
{
    folderOpener() = std::move(opener);
}

void OpenFolder(const QString &folder)
{
    if (folderOpener()) {
        folderOpener()(folder);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

// ---- page parts ----

void TDownPageParts::Build(QWidget *page, const QString &groupCaption, const QString &panelCaption,
                           const QString &buttonTitle, const QString &buttonHint)
{
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    bsSkinGroupBox1 = new QGroupBox(groupCaption, page);
    bsSkinGroupBox1->setObjectName(QStringLiteral("bsSkinGroupBox1"));
    auto *group = new QVBoxLayout(bsSkinGroupBox1);

    bsSkinExPanel1 = new QGroupBox(panelCaption, bsSkinGroupBox1);
    bsSkinExPanel1->setObjectName(QStringLiteral("bsSkinExPanel1"));
    bsSkinExPanel1->setFixedHeight(160);
    group->addWidget(bsSkinExPanel1);

    bsSkinExPanel4 = new QGroupBox(QStringLiteral("日志"), bsSkinGroupBox1);
    bsSkinExPanel4->setObjectName(QStringLiteral("bsSkinExPanel4"));
    auto *logLayout = new QVBoxLayout(bsSkinExPanel4);
    TbsSkinMemo2 = new QPlainTextEdit(bsSkinExPanel4);
    TbsSkinMemo2->setObjectName(QStringLiteral("TbsSkinMemo2"));
    TbsSkinMemo2->setReadOnly(true);
    TbsSkinMemo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TbsSkinMemo2->verticalScrollBar()->setObjectName(QStringLiteral("bsSkinScrollBar18"));
    logLayout->addWidget(TbsSkinMemo2);
    group->addWidget(bsSkinExPanel4, 1);

    bsSkinGauge1 = new TbsSkinGauge(bsSkinGroupBox1);
    bsSkinGauge1->setObjectName(QStringLiteral("bsSkinGauge1"));
    bsSkinGauge1->setFixedHeight(20);
    bsSkinGauge1->SetProgressText(QStringLiteral("进度..."));
    group->addWidget(bsSkinGauge1);

    layout->addWidget(bsSkinGroupBox1, 1);

    updatePro = new QPushButton(buttonTitle + QLatin1Char('\n') + buttonHint, page);
    updatePro->setObjectName(QStringLiteral("updatePro"));
    updatePro->setToolTip(buttonHint);
    updatePro->setFixedHeight(89);
    layout->addWidget(updatePro);
}

void TDownPageParts::AppendLog(const QString &msg)
{
    TbsSkinMemo2->appendPlainText(msg);
}

// ---- project update page ----

TUpdateProForm::TUpdateProForm(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("UpdateProForm"));
    resize(898, 551);
    parts.Build(this, QStringLiteral("更新或检查项目资源"), QStringLiteral("项目所在目录"),
                QStringLiteral("开始更新"), QStringLiteral("检查项目的资源是否有更新"));

    firepath = new TDirectoryEdit(parts.bsSkinExPanel1);
    firepath->setObjectName(QStringLiteral("firepath"));
    firepath->setGeometry(57, 73, 736, 18);
    firepath->setMinimumHeight(18);

    connect(parts.updatePro, &QPushButton::clicked, this, [this] { RunGuarded([this] { updateProClick(); }); });
}

void TUpdateProForm::updateProClick()
{
    const QString project = firepath->text();
    QString Msg;
    if (!CheckWebProject(project, Msg)) {
        Dialogs::message(QStringLiteral("提示"), QStringLiteral("目录错误,") + Msg, Dialogs::Icon::Error,
                         Dialogs::Ok, Dialogs::Ok, this);
        return;
    }
    if (Dialogs::message(QStringLiteral("提示"), QStringLiteral("是否备份？"), Dialogs::Icon::Question,
                         Dialogs::Ok | Dialogs::Cancel, Dialogs::Ok, this)
        == Dialogs::Ok) {
        const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddHHmmss"));
        // Updating without the backup the user asked for could lose their files.
        if (!CopyFiles(project, ProgramFile(QStringLiteral("bak/") + stamp + QStringLiteral("更新项目备份/")))) {
            Dialogs::message(QStringLiteral("提示"), QStringLiteral("备份失败，未更新！"), Dialogs::Icon::Error,
                             Dialogs::Ok, Dialogs::Ok, this);
            return;
        }
    }

    // Throws while another download job is alive; the click ends there.
    auto *tool = new TDownTool;
    tool->pakName = QStringLiteral("baseweb");
    tool->projectPath = project;
    tool->serverUrl = CoderPath;
    tool->isUpdate = true;
    connect(tool, &TDownTool::OnDownBegin, this, &TUpdateProForm::DownBegin);
    connect(tool, &TDownTool::OnDownWork, this, &TUpdateProForm::DownWork);
    connect(tool, &TDownTool::OnUnzipBegin, this, &TUpdateProForm::UnzipBegin);
    connect(tool, &TDownTool::OnFileWork, this, &TUpdateProForm::FileWork);
    connect(tool, &TDownTool::OnLog, this, &TUpdateProForm::AddLog);
    connect(tool, &TDownTool::OnFinish, this, [this] {
        if (!RunGuarded([this] { UpdateFinish(); }))
            parts.updatePro->setEnabled(true);
    });
    parts.updatePro->setEnabled(false);
    tool->Start();
}

void TUpdateProForm::UpdateFinish()
{
    Dialogs::message(QStringLiteral("提示"), QStringLiteral("更新完毕！"), Dialogs::Icon::Information,
                     Dialogs::Ok, Dialogs::Ok, this);
    parts.updatePro->setEnabled(true);
    OpenFolder(firepath->text());
}

void TUpdateProForm::DownBegin()
{
    parts.bsSkinGauge1->SetMaxValue(100);
    parts.bsSkinGauge1->SetValue(0);
    parts.bsSkinGauge1->SetProgressText(QStringLiteral("下载中..."));
}

void TUpdateProForm::DownWork(int count)
{
    parts.bsSkinGauge1->SetValue(count);
}

void TUpdateProForm::UnzipBegin(int count)
{
    parts.bsSkinGauge1->SetMaxValue(count);
    parts.bsSkinGauge1->SetValue(0);
    parts.bsSkinGauge1->SetProgressText(QStringLiteral("解压中..."));
}

void TUpdateProForm::FileWork(int index)
{
    parts.bsSkinGauge1->SetValue(index);
}

void TUpdateProForm::AddLog(const QString &msg)
{
    parts.AppendLog(msg);
}
