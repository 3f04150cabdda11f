#pragma once

#include "model/ModelLib.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <functional>

class TWebForm;

// What the user decides. Each is asked when the run reaches it, so a tick
// changed while a page loads still counts.
struct GenerationChoices
{
    std::function<bool(int entry)> ticked;
    // The template folder of the chosen version ("\template", "\template09x").
    std::function<QString()> templateFolder;
    // Whether the existing file target may be replaced (after its backup).
    std::function<bool(const QString &target)> overwrite;
};

// A listed output file: where it goes and its path below the backup folder.
struct GenerationTarget
{
    QString path;
    QString relative;
};

// What became of an entry the run reached.
enum class TargetOutcome {
    Skipped,     // the user kept the existing file
    Removed,     // the condition form of a module without conditions
    Kept,        // the same, kept: an entry failed or an old show action stays
    Generated,
    Overwritten, // generated over a backed-up file
    Failed,
};

// A generation run without windows: for each ticked entry it asks before
// overwriting, backs up, renders the entry through its template page in the
// invisible browser and saves it; at the end it adds the module to web.xml.
// The run is a chain of steps on the event loop: it returns after starting a
// page load and goes on when the browser reports. Panel lines, the entry
// being generated and the end come out as signals; the day log is written here.
class GenerationRun : public QObject
{
    Q_OBJECT

public:
    explicit GenerationRun(QObject *parent = nullptr);

    // The date written into the documents (tests pin it); nullptr: today.
    static void setDocumentDate(std::function<QDate()> date);

    // Prepares a new run from entry 0.
    void reset();
    // Runs over the targets (list row = entry) from FileIndex on. Throws
    // CoderError, before anything starts, without a model.
    void Start(TModelCode *model, const QList<GenerationTarget> &targets, const GenerationChoices &choices);
    bool running() const { return m_running; }

    // Entries of this run that failed, and what became of each entry reached.
    int failedCount() const { return m_failed; }
    QMap<int, TargetOutcome> outcomes() const { return m_outcomes; }
    // Why web.xml could not be read at the end of the run, or empty.
    QString webXmlReadError() const { return m_webXmlUnreadable; }

    // Logs the backup and copies Src over Dest; false when it failed.
    bool BackupFile(const QString &Src, const QString &Dest);
    // The step after a page has loaded: build, exchange, save, log, go on.
    void MakeCurrentFile(bool loaded);

    // The entry whose page is loaded.
    int FileIndex = 0;
    // The current target existed and the user agreed to overwrite it.
    bool Overwriting = false;
    // The invisible browser, made on the first run and kept.
    TWebForm *WebForm = nullptr;

signals:
    // The run starts with its first entry.
    void started();
    // A line for the log panel.
    void logged(const QString &line);
    // The entry the run is at.
    void entryReached(int entry);
    // Every entry is done. webXmlFailed: the module's Struts file is there but
    // web.xml could not list it.
    void finished(TModelCode *model, bool webXmlFailed);
    // A failure ended the run early; reason is the message for the user.
    void Ended(const QString &reason);

private:
    void drive();
    void continueRun();
    void finish();
    void endByFailure(const QString &reason);
    void exchangeFinished(bool ok, const QString &output, const QString &error);
    void AddLog(const QString &line, bool toLogFile);
    // Logs "生成" + target + "失败.." and counts it for the end of the run.
    void logFailed(int entry, const QString &target);
    // The condition form of a module without conditions goes only when every
    // other entry worked and no old show action stays: an old show action
    // imports it.
    void settleConditionForm(bool runComplete);

    TModelCode *m_model = nullptr;
    QList<GenerationTarget> m_targets;
    GenerationChoices m_choices;
    bool m_running = false;
    int m_failed = 0;
    QMap<int, TargetOutcome> m_outcomes;
    bool m_conditionFormDue = false;
    QString m_webXmlUnreadable;
};
