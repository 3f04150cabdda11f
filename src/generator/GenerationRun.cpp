#include "generator/GenerationRun.h"

#include "generator/OutputEntries.h"
#include "generator/TargetFiles.h"
#include "generator/WebLib.h"
#include "generator/WebXml.h"
#include "core/Addresses.h"
#include "core/ErrorLogsUnit.h"
#include "core/Errors.h"

#include <QFile>
#include <QFileInfo>

namespace {

std::function<QDate()> g_documentDate;

QDate DocumentDate()
{
    return g_documentDate ? g_documentDate() : QDate::currentDate();
}

} // namespace

GenerationRun::GenerationRun(QObject *parent)
    : QObject(parent)
{
}

void GenerationRun::SetDocumentDate(std::function<QDate()> date)
{
    g_documentDate = std::move(date);
}

void GenerationRun::Reset()
{
    FileIndex = 0;
    m_failed = 0;
    m_outcomes.clear();
    m_conditionFormDue = false;
    m_webXmlUnreadable.clear();
    m_running = false;
}

void GenerationRun::Start(TModelCode *model, const QList<GenerationTarget> &targets,
                          const GenerationChoices &choices)
{
    if (!model)
        throw CoderError(QStringLiteral("没有要生成的模块"));
    m_model = model;
    m_targets = targets;
    m_choices = choices;

    if (!WebForm) {
        WebForm = new TWebForm(this);
        ::WebForm = WebForm;
        connect(WebForm, &TWebForm::NavigateError, this, [this](const QString &url) {
            AddLog(QStringLiteral("加载模版：") + url + QStringLiteral("失败！！"), false);
        });
        connect(WebForm, &TWebForm::DocumentComplete, this, [this](bool ok) {
            if (m_running)
                MakeCurrentFile(ok);
        });
        connect(WebForm, &TWebForm::ExchangeDone, this, &GenerationRun::ExchangeFinished);
    }

    emit Started();
    m_running = true;
    Drive();
}

void GenerationRun::AddLog(const QString &line, bool toLogFile)
{
    emit Logged(line);
    if (!toLogFile)
        return;
    try {
        WriteLog(line);
    } catch (const CoderError &) {
        // The panel still shows the line; a log that cannot be written must not stop the run.
    }
}

void GenerationRun::LogFailed(int entry, const QString &target)
{
    ++m_failed;
    m_outcomes.insert(entry, TargetOutcome::Failed);
    AddLog(QStringLiteral("生成") + target + QStringLiteral("失败.."), true);
}

bool GenerationRun::BackupFile(const QString &Src, const QString &Dest)
{
    AddLog(QStringLiteral("备份") + Src + QStringLiteral("..."), false);
    return CopyOverBackup(Src, Dest);
}

void GenerationRun::Drive()
{
    for (int i = FileIndex; i < m_targets.size(); ++i) {
        if (!m_choices.ticked(i))
            continue;
        Overwriting = false;
        const QString target = m_targets.at(i).path;
        if (QFileInfo(target).isFile()) {
            if (!m_choices.overwrite(target)) {
                m_outcomes.insert(i, TargetOutcome::Skipped);
                AddLog(QStringLiteral("跳过") + target, false);
                continue;
            }
            Overwriting = true;
            // No overwrite without its backup.
            if (!BackupFile(target, OutputEntries::BackupFolder(*m_model) + m_targets.at(i).relative)) {
                LogFailed(i, target);
                continue;
            }
        }
        emit EntryReached(i);
        FileIndex = i;
        if (i == OutputEntries::ConditionForm && m_model->ConditionTypes.Count() == 0) {
            m_conditionFormDue = true; // at the end of the run
            continue;
        }
        WebForm->Navigate(CoderPath + m_choices.templateFolder() + OutputEntries::PagePath(i));
        return;
    }
    Finish();
}

void GenerationRun::SettleConditionForm(bool runComplete)
{
    if (!m_conditionFormDue)
        return;
    m_conditionFormDue = false;
    const QString file = OutputEntries::TargetPath(*m_model, OutputEntries::ConditionForm);
    const bool there = QFileInfo(file).isFile();
    // An old show action that this run did not replace may still import it.
    const TargetOutcome show = m_outcomes.value(OutputEntries::ShowAction, TargetOutcome::Skipped);
    const bool oldShowAction = show != TargetOutcome::Generated && show != TargetOutcome::Overwritten
        && QFileInfo(OutputEntries::TargetPath(*m_model, OutputEntries::ShowAction)).isFile();
    if (runComplete && m_failed == 0 && !oldShowAction) {
        m_outcomes.insert(OutputEntries::ConditionForm, TargetOutcome::Removed);
        if (there && QFile::remove(file))
            AddLog(QStringLiteral("删除") + file + QStringLiteral("完毕.."), true);
        return;
    }
    m_outcomes.insert(OutputEntries::ConditionForm, TargetOutcome::Kept);
    // A run ended by a failure logs nothing more.
    if (there && runComplete && m_failed > 0)
        AddLog(QStringLiteral("有文件生成失败，保留") + file, true);
    else if (there && runComplete)
        AddLog(QStringLiteral("显示Action未重新生成，保留") + file, true);
}

void GenerationRun::Finish()
{
    m_running = false;
    WebForm->Close();
    SettleConditionForm(true);
    bool webXmlFailed = false;
    // A web.xml that lists a Struts file which is not there keeps the application from starting.
    if (QFileInfo(OutputEntries::TargetPath(*m_model, OutputEntries::StrutsConfig)).isFile()) {
        try {
            AddStrutsConfigToWebXmlFile(QStringLiteral("/WEB-INF/strutsconfig/struts-config-") + m_model->ModelName
                                            + QStringLiteral(".xml"),
                                        m_model->ProjectPath + QStringLiteral("/WebRoot/WEB-INF/web.xml"));
        } catch (const WebXmlUnreadable &e) {
            webXmlFailed = true;
            m_webXmlUnreadable = e.message();
        } catch (...) {
            webXmlFailed = true;
        }
    }
    emit Finished(m_model, webXmlFailed);
}

void GenerationRun::EndByFailure(const QString &reason)
{
    m_running = false;
    if (WebForm)
        WebForm->Close();
    if (m_model)
        SettleConditionForm(false);
    emit Ended(reason);
}

void GenerationRun::MakeCurrentFile(bool loaded)
{
    QString document;
    try {
        if (!m_model)
            throw CoderError(QStringLiteral("没有要生成的模块"));
        document = BuildModuleDocument(FileIndex, *m_model, DocumentDate());
    } catch (const std::exception &e) {
        EndByFailure(ErrorText(e));
        return;
    }
    if (!loaded) {
        ExchangeFinished(false, QString(), QStringLiteral("page not loaded"));
        return;
    }
    WebForm->Exchange(document);
}

void GenerationRun::ExchangeFinished(bool ok, const QString &output, const QString &error)
{
    Q_UNUSED(error);
    if (!m_running)
        return;
    const QString target = m_targets.value(FileIndex).path;
    bool saved = false;
    if (ok) {
        try {
            SaveEntryOutput(FileIndex, target, output);
            saved = true;
        } catch (const CoderError &) {
            saved = false;
        }
    }
    if (saved) {
        m_outcomes.insert(FileIndex, Overwriting ? TargetOutcome::Overwritten : TargetOutcome::Generated);
        AddLog((Overwriting ? QStringLiteral("覆盖生成") : QStringLiteral("生成")) + target
                   + QStringLiteral("完毕.."),
               true);
    } else {
        LogFailed(FileIndex, target);
    }
    Continue();
}

void GenerationRun::Continue()
{
    ++FileIndex;
    try {
        Drive();
    } catch (const std::exception &e) {
        EndByFailure(ErrorText(e));
    }
}
