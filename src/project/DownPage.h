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
class SkinGauge : public QProgressBar
{
    Q_OBJECT

public:
    explicit SkinGauge(QWidget *parent = nullptr);
    void setMaxValue(int max);
    void setProgress(int value);
    void setProgressText(const QString &text);
    // Full, also over an empty range: the job is done.
    void fill();
    int maxValue() const { return m_max; }
    int Value() const { return m_value; }
    QString progressText() const { return m_text; }
    int percent() const;
    QString text() const override;

private:
    void applyValue();
    int m_max = 100;
    int m_value = 0;
    QString m_text;
};

// A folder field with a browse button at its end.
class DirectoryEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit DirectoryEdit(QWidget *parent = nullptr);
};

// Shows a folder in the desktop's file manager.
using FolderOpener = std::function<void(const QString &folder)>;
// nullptr brings back the desktop's file manager (tests install their own).
void setFolderOpener(FolderOpener opener);
void openFolder(const QString &folder);

// The lower part of a download page: the group box with its two panels, the
// log panel and the gauge, and the start button below it.
struct DownPageParts
{
    QGroupBox *bsSkinGroupBox1 = nullptr;
    QGroupBox *bsSkinExPanel1 = nullptr; // the top panel; the page fills it
    QGroupBox *bsSkinExPanel4 = nullptr;
    QPlainTextEdit *TbsSkinMemo2 = nullptr;
    SkinGauge *bsSkinGauge1 = nullptr;
    QPushButton *updatePro = nullptr;

    void build(QWidget *page, const QString &groupCaption, const QString &panelCaption,
               const QString &buttonTitle, const QString &buttonHint);
    void appendLog(const QString &msg);
};

// The caption right-aligned left of a field of the top panel.
void newFieldLabel(const QString &text, QWidget *panel, const QRect &field);

// Tab moves the focus through the fields in the order given.
void setTabChain(std::initializer_list<QWidget *> fields);

// An editable drop-down box of remembered values.
QComboBox *newHistoryBox(const QString &name, QWidget *panel, const QRect &geometry);

// Asks whether the package may overwrite the files of the project already in
// folder (question, Cancel the default); true on OK.
bool confirmOverwriteProject(const QString &folder, QWidget *parent);

// Makes a folder with its missing parents; throws CoderError when it cannot.
void makeFolder(const QString &path);

// text becomes the box's last item unless it is empty or already there in any
// letter case; the box keeps showing what it shows.
void rememberText(QComboBox *box, const QString &text);

// The project name becomes a Java package segment and a folder: it must be a
// Java identifier (letters of any script, digits, "_" and "$", no digit first)
// and no Java keyword. False with msg set.
bool checkProjectName(const QString &name, QString &msg);

// A field that must not be empty, with its message.
struct RequiredField
{
    QString text;
    const char *message;
};

// Shows the message of the first empty field, or else of a project name that
// checkProjectName refuses; false when the click must stop there.
bool checkClickFields(std::initializer_list<RequiredField> fields, const QString &projectName, QWidget *parent);

// Text to stand inside an XML element or attribute.
QString xmlText(const QString &text);

// The error shown after a job that failed; consequence says what did not happen.
QString templateFailedText(const QString &consequence);

// A download page: its parts, the five progress and log handlers, and the
// start of its job.
class DownPage : public QWidget
{
    Q_OBJECT

public:
    explicit DownPage(QWidget *parent = nullptr);

    DownPageParts parts;

    void DownBegin();
    void DownWork(int count);
    void UnzipBegin(int count);
    void FileWork(int index);
    void AddLog(const QString &msg);

    // While the page's job runs, from the start until its finish.
    bool jobRunning() const { return m_running; }

protected:
    // Creates the worker (throws while another job is alive), disables the
    // start button and starts the job; finish runs when it is over, told
    // whether it succeeded. A finish that throws is shown and gives the button back.
    void startJob(const QString &pakName, const QString &projectPath, bool isUpdate,
                  std::function<void(bool ok)> finish);

private:
    bool m_running = false;
};
