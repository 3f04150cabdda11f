#include "project/UpdatePro.h"

#include "core/Common.h"
#include "core/Dialogs.h"
#include "core/ProgramDir.h"
#include "core/SafeCall.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>

TUpdateProForm::TUpdateProForm(QWidget *parent)
    : DownPage(parent)
{
    setObjectName(QStringLiteral("UpdateProForm"));
    resize(898, 551);
    parts.build(this, QStringLiteral("更新或检查项目资源"), QStringLiteral("项目所在目录"),
                QStringLiteral("开始更新"), QStringLiteral("检查项目的资源是否有更新"));

    firepath = new DirectoryEdit(parts.bsSkinExPanel1);
    firepath->setObjectName(QStringLiteral("firepath"));
    firepath->setGeometry(57, 73, 736, 18);
    firepath->setMinimumHeight(18);

    connectGuarded(parts.updatePro, &QPushButton::clicked, this, &TUpdateProForm::updateProClick);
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
        const QString backup = programFile(QStringLiteral("bak/") + stamp + QStringLiteral("更新项目备份"));
        // The copy holds the project's database password: the folder is its
        // user's alone from the start. Updating without the backup the user
        // asked for could lose their files.
        const QFile::Permissions own = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
        const bool made = QDir().mkdir(backup, own) || (QFileInfo(backup).isDir() && QFile::setPermissions(backup, own));
        if (!made || !CopyFiles(project, backup + QLatin1Char('/'))) {
            Dialogs::message(QStringLiteral("提示"), QStringLiteral("备份失败，未更新！"), Dialogs::Icon::Error,
                             Dialogs::Ok, Dialogs::Ok, this);
            return;
        }
    }

    // Throws while another download job is alive; the click ends there.
    startJob(QStringLiteral("baseweb"), project, true, [this, project](bool ok) { UpdateFinish(ok, project); });
}

void TUpdateProForm::UpdateFinish(bool ok, const QString &project)
{
    if (!ok) {
        parts.updatePro->setEnabled(true);
        Dialogs::error(templateFailedText(QStringLiteral("更新未完成")), this);
        return;
    }
    Dialogs::message(QStringLiteral("提示"), QStringLiteral("更新完毕！"), Dialogs::Icon::Information,
                     Dialogs::Ok, Dialogs::Ok, this);
    parts.updatePro->setEnabled(true);
    openFolder(project);
}

