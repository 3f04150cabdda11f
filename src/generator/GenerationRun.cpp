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

QDate documentDate()
{
    return g_documentDate ? g_documentDate() : QDate::currentDate();
}

} // namespace

GenerationRun::GenerationRun(QObject *parent)
    : QObject(parent)
{
}

void GenerationRun::setDocumentDate(std::function<QDate()> date)
{
    g_documentDate = std::move(date);
}

void GenerationRun::reset()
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
        connect(WebForm, &TWebForm::navigateError, this, [this](const QString &url) {
            AddLog(QStringLiteral("加载模版：") + url + QStringLiteral("失败！！"), false);
        });
        connect(WebForm, &TWebForm::documentComplete, this, [this](bool ok) {
            if (m_running)
                MakeCurrentFile(ok);
        });
        connect(WebForm, &TWebForm::exchangeDone, this, &GenerationRun::exchangeFinished);
    }

    emit started();
    m_running = true;
    drive();
}

void GenerationRun::AddLog(const QString &line, bool toLogFile)
{
    emit logged(line);
    if (!toLogFile)
        return;
    try {
        WriteLog(line);
    } catch (const CoderError &) {
        // The panel still shows the line; a log that cannot be written must not stop the run.
    }
}

void GenerationRun::logFailed(int entry, const QString &target)
{
    ++m_failed;
    m_outcomes.insert(entry, TargetOutcome::Failed);
    AddLog(QStringLiteral("生成") + target + QStringLiteral("失败.."), true);
}

bool GenerationRun::BackupFile(const QString &Src, const QString &Dest)
{
    AddLog(QStringLiteral("备份") + Src + QStringLiteral("..."), false);
    return copyOverBackup(Src, Dest);
}

void GenerationRun::drive()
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
            if (!BackupFile(target, OutputEntries::backupFolder(*m_model) + m_targets.at(i).relative)) {
                logFailed(i, target);
                continue;
            }
        }
        emit entryReached(i);
        FileIndex = i;
        if (i == OutputEntries::ConditionForm && m_model->ConditionTypes.Count() == 0) {
            m_conditionFormDue = true; // at the end of the run
            continue;
        }
        WebForm->navigate(CoderPath + m_choices.templateFolder() + OutputEntries::pagePath(i));
        return;
    }
    finish();
}

void GenerationRun::settleConditionForm(bool runComplete)
{
    if (!m_conditionFormDue)
        return;
    m_conditionFormDue = false;
    const QString file = OutputEntries::targetPath(*m_model, OutputEntries::ConditionForm);
    const bool there = QFileInfo(file).isFile();
    // An old show action that this run did not replace may still import it.
    const TargetOutcome show = m_outcomes.value(OutputEntries::ShowAction, TargetOutcome::Skipped);
    const bool oldShowAction = show != TargetOutcome::Generated && show != TargetOutcome::Overwritten
        && QFileInfo(OutputEntries::targetPath(*m_model, OutputEntries::ShowAction)).isFile();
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

void GenerationRun::finish()
{
    m_running = false;
    WebForm->close();
    settleConditionForm(true);
    bool webXmlFailed = false;
    // A web.xml that lists a Struts file which is not there keeps the application from starting.
    if (QFileInfo(OutputEntries::targetPath(*m_model, OutputEntries::StrutsConfig)).isFile()) {
        try {
            addStrutsConfigToWebXmlFile(QStringLiteral("/WEB-INF/strutsconfig/struts-config-") + m_model->ModelName
                                            + QStringLiteral(".xml"),
                                        m_model->ProjectPath + QStringLiteral("/WebRoot/WEB-INF/web.xml"));
        } catch (const WebXmlUnreadable &e) {
            webXmlFailed = true;
            m_webXmlUnreadable = e.message();
        } catch (...) {
            webXmlFailed = true;
        }
    }
    emit finished(m_model, webXmlFailed);
}

void GenerationRun::endByFailure(const QString &reason)
{
    m_running = false;
    if (WebForm)
        WebForm->close();
    if (m_model)
        settleConditionForm(false);
    emit Ended(reason);
}

void GenerationRun::MakeCurrentFile(bool loaded)
{
    QString document;
    try {
        if (!m_model)
            throw CoderError(QStringLiteral("没有要生成的模块"));
        document = buildModuleDocument(FileIndex, *m_model, documentDate());
    } catch (const std::exception &e) {
        endByFailure(errorText(e));
        return;
    }
    if (!loaded) {
        exchangeFinished(false, QString(), QStringLiteral("page not loaded"));
        return;
    }
    WebForm->Exchange(document);
}

void GenerationRun::exchangeFinished(bool ok, const QString &output, const QString &error)
{
    Q_UNUSED(error);
    if (!m_running)
        return;
    const QString target = m_targets.value(FileIndex).path;
    bool saved = false;
    if (ok) {
        try {
            saveEntryOutput(FileIndex, target, output);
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
        logFailed(FileIndex, target);
    }
    continueRun();
}

void GenerationRun::continueRun()
{
    ++FileIndex;
    try {
        drive();
    } catch (const std::exception &e) {
        endByFailure(errorText(e));
    }
}
