#pragma once

#include "model/ModelLib.h"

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
class GenerationRun;
struct GenerationChoices;

// The generator window: lists the output files of the module and lets the
// user tick them, choose the template version and answer the overwrite
// questions; the run itself (backups, template pages, saving, web.xml) is a
// GenerationRun the window drives and reports.
class TCodeMaker : public QDialog
{
    Q_OBJECT

public:
    explicit TCodeMaker(QWidget *parent = nullptr);
    ~TCodeMaker() override;

    // The module description the run reads.
    void setModel(TModelCode *model);
    TModelCode *Model() const;

    // The date written into the documents (tests pin it); nullptr: today.
    static void setDocumentDate(std::function<QDate()> date);

    void FormShow();
    // The button "生成": starts the run over the ticked entries.
    void bsSkinButton1Click();
    void bsSkinButton2Click();
    void goBtnClick();
    // Logs the backup and copies Src over Dest (creating Dest's folder); false when it failed.
    bool BackupFile(const QString &Src, const QString &Dest);
    // Creates the folder of a file path with its parents; throws CoderError.
    static void ForceFileDir(const QString &Path);
    // Adds Entry to the Struts list of the file WebXml; throws CoderError.
    static void AddStrutsConfigToWebXml(const QString &Entry, const QString &WebXml);
    // The step after a page has loaded: build, exchange, save, log, go on.
    void MakeCurrentFile(bool loaded);

    bool running() const;
    // The run the window drives.
    GenerationRun *generation() const { return m_run; }

signals:
    // The end of a run whose closing question the user answered with "确定":
    // the module's menu is to be registered.
    void menuRegistrationWanted(TModelCode *model);

public:

    // Target, relative and page paths of an output entry (the OutputEntries table).
    static QString targetPath(const TModelCode &M, int entry);
    static QString relativePath(const TModelCode &M, int entry);
    static QString pagePath(int entry);
    // The module's backup folder: beside the program, "bak/" + module name.
    static QString backupFolder(const TModelCode &M);
    // The template folder of the chosen version ("\template", "\template09x").
    QString templateFolder() const;
    int temBanIndex() const;
    void setTemBanIndex(int index);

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

    // Parallel to fileList: each entry's path below the module's backup folder.
    QStringList RelativeFiles;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    GenerationChoices choices();
    void finishRun(TModelCode *M, bool webXmlFailed);
    void endByFailure(const QString &reason);
    bool ticked(int entry) const;

    TModelCode *m_model = nullptr;
    GenerationRun *m_run = nullptr;
    // The next action of "全选/全不选": 1 ticks every entry, 0 clears them.
    int m_buttonTag = 0;
};

extern TCodeMaker *CodeMaker;
// The one generator window, created on first use and kept.
TCodeMaker *getCodeMaker();
