#pragma once

#include "model/ModelLib.h"

#include <QByteArray>
#include <QDate>
#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

class QButtonGroup;
class QGroupBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class TWebForm;

// Adds Entry to the Struts list of web.xml given as bytes and returns the new
// bytes: a comma after the list's last path and the entry on a line of its own;
// every other byte, and so the file's own encoding, passes through. An entry
// already listed returns the bytes as they are. Throws CoderError (bytes
// untouched) when the Struts servlet's config list cannot be found.
QByteArray AddStrutsConfigToWebXmlText(const QByteArray &Text, const QString &Entry);

// The generator window: lists the output files of the module, asks before
// overwriting, backs up, renders each ticked file through its template page
// and saves it, then adds the module to web.xml.
class TCodeMaker : public QDialog
{
    Q_OBJECT

public:
    explicit TCodeMaker(QWidget *parent = nullptr);
    ~TCodeMaker() override;

    // The module description the run reads.
    void SetModel(TModelCode *model);
    TModelCode *Model() const;

    // The date written into the documents (tests pin it); nullptr: today.
    static void SetDocumentDate(std::function<QDate()> date);

    void FormShow();
    // The run driver: the button "生成", and again after each loaded page.
    void bsSkinButton1Click();
    void bsSkinButton2Click();
    void goBtnClick();
    // Copies Src over Dest (creating Dest's folder); false when it failed.
    bool BackupFile(const QString &Src, const QString &Dest);
    // Creates the folder of a file path with its parents; throws CoderError.
    static void ForceFileDir(const QString &Path);
    // Adds Entry to the Struts list of the file WebXml; throws CoderError.
    static void AddStrutsConfigToWebXml(const QString &Entry, const QString &WebXml);
    // The step after a page has loaded: build, exchange, save, log, go on.
    void MakeCurrentFile(bool loaded);

    bool Running() const { return m_running; }

signals:
    // The end of a run whose closing question the user answered with "确定":
    // the module's menu is to be registered.
    void MenuRegistrationWanted(TModelCode *model);

public:

    // Target, relative and page paths of an output entry.
    static QString TargetPath(const TModelCode &M, int Entry);
    static QString RelativePath(const TModelCode &M, int Entry);
    static QString PagePath(int Entry);
    // The module's backup folder: beside the program, "bak/" + module name.
    static QString BackupFolder(const TModelCode &M);
    // The template folder of the chosen version ("\template", "\template09x").
    QString TemplateFolder() const;
    int TemBanIndex() const;
    void SetTemBanIndex(int index);

    // Components.
    QGroupBox *bsSkinExPanel1 = nullptr;
    QListWidget *fileList = nullptr;
    QGroupBox *bsSkinExPanel2 = nullptr;
    QPlainTextEdit *logMemo = nullptr;
    QPushButton *bsSkinButton2 = nullptr;
    QPushButton *bsSkinButton1 = nullptr;
    QPushButton *goBtn = nullptr;
    QGroupBox *TemBan = nullptr;
    QButtonGroup *TemBanGroup = nullptr;

    // Run state.
    int FileIndex = 0;
    bool Overwriting = false;
    QStringList RelativeFiles;
    TWebForm *WebForm = nullptr;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void RunDriver(bool fromButton);
    void Continue();
    void EndByFailure(const QString &reason);
    void FinishRun();
    void ExchangeFinished(bool ok, const QString &output, const QString &error);
    void AddLog(const QString &line, bool toLogFile);
    // Logs "生成" + target + "失败.." and counts it for the end of the run.
    void LogFailed(const QString &target);
    bool Ticked(int entry) const;

    TModelCode *m_model = nullptr;
    bool m_running = false;
    int m_failed = 0; // entries of this run that failed
    // The next action of "全选/全不选": 1 ticks every entry, 0 clears them.
    int m_buttonTag = 0;
};

extern TCodeMaker *CodeMaker;
// The one generator window, created on first use and kept.
TCodeMaker *GetCodeMaker();
