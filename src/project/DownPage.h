#pragma once

#include <QLineEdit>
#include <QProgressBar>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <initializer_list>

class QComboBox;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;

// The kit of the download pages (project update, new web project, new mobile
// project): gauge, folder field, log, start button, the start and finish of
// the page's job, the history boxes and the project name check.

// A progress gauge: a progress text followed by the percentage. A value above
// the maximum shows a full gauge; an empty range shows 0 per cent.
class TbsSkinGauge : public QProgressBar
{
    Q_OBJECT

public:
    explicit TbsSkinGauge(QWidget *parent = nullptr);
    void SetMaxValue(int max);
    void SetValue(int value);
    void SetProgressText(const QString &text);
    // Full, also over an empty range: the job is done.
    void Fill();
    int MaxValue() const { return m_max; }
    int Value() const { return m_value; }
    QString ProgressText() const { return m_text; }
    int Percent() const;
    QString text() const override;

private:
    void Show();
    int m_max = 100;
    int m_value = 0;
    QString m_text;
};

// A folder field with a browse button at its end.
class TDirectoryEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TDirectoryEdit(QWidget *parent = nullptr);
};

// Shows a folder in the desktop's file manager.
using FolderOpener = std::function<void(const QString &folder)>;
// nullptr brings back the desktop's file manager (tests install their own).
void SetFolderOpener(FolderOpener opener);
void OpenFolder(const QString &folder);

// The lower part of a download page: the group box with its two panels, the
// log panel and the gauge, and the start button below it.
struct TDownPageParts
{
    QGroupBox *bsSkinGroupBox1 = nullptr;
    QGroupBox *bsSkinExPanel1 = nullptr; // the top panel; the page fills it
    QGroupBox *bsSkinExPanel4 = nullptr;
    QPlainTextEdit *TbsSkinMemo2 = nullptr;
    TbsSkinGauge *bsSkinGauge1 = nullptr;
    QPushButton *updatePro = nullptr;

    void Build(QWidget *page, const QString &groupCaption, const QString &panelCaption,
               const QString &buttonTitle, const QString &buttonHint);
    void AppendLog(const QString &msg);
};

// The caption right-aligned left of a field of the top panel.
void NewFieldLabel(const QString &text, QWidget *panel, const QRect &field);

// Tab moves the focus through the fields in the order given.
void SetTabChain(std::initializer_list<QWidget *> fields);

// An editable drop-down box of remembered values.
QComboBox *NewHistoryBox(const QString &name, QWidget *panel, const QRect &geometry);

// Asks whether the package may overwrite the files of the project already in
// folder (question, Cancel the default); true on OK.
bool ConfirmOverwriteProject(const QString &folder, QWidget *parent);

// Makes a folder with its missing parents; throws CoderError when it cannot.
void MakeFolder(const QString &path);

// text becomes the box's last item unless it is empty or already there in any
// letter case; the box keeps showing what it shows.
void RememberText(QComboBox *box, const QString &text);

// The project name becomes a Java package segment and a folder: it must be a
// Java identifier (letters of any script, digits, "_" and "$", no digit first)
// and no Java keyword. False with Msg set.
bool CheckProjectName(const QString &name, QString &Msg);

// A field that must not be empty, with its message.
struct TRequiredField
{
    QString text;
    const char *message;
};

// Shows the message of the first empty field, or else of a project name that
// CheckProjectName refuses; false when the click must stop there.
bool CheckClickFields(std::initializer_list<TRequiredField> fields, const QString &projectName, QWidget *parent);

// Text to stand inside an XML element or attribute.
QString XmlText(const QString &text);

// The error shown after a job that failed; consequence says what did not happen.
QString TemplateFailedText(const QString &consequence);

// A download page: its parts, the five progress and log handlers, and the
// start of its job.
class TDownPage : public QWidget
{
    Q_OBJECT

public:
    explicit TDownPage(QWidget *parent = nullptr);

    TDownPageParts parts;

    void DownBegin();
    void DownWork(int count);
    void UnzipBegin(int count);
    void FileWork(int index);
    void AddLog(const QString &msg);

    // While the page's job runs, from the start until its finish.
    bool JobRunning() const { return m_running; }

protected:
    // Creates the worker (throws while another job is alive), disables the
    // start button and starts the job; finish runs when it is over, told
    // whether it succeeded. A finish that throws is shown and gives the button back.
    void StartJob(const QString &pakName, const QString &projectPath, bool isUpdate,
                  std::function<void(bool ok)> finish);

private:
    bool m_running = false;
};
