#pragma once

#include <QLineEdit>
#include <QProgressBar>
#include <QWidget>

#include <functional>

class QGroupBox;
class QPlainTextEdit;
class QPushButton;

// ---- pieces shared by the download pages ----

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

// ---- the project update page ----

class TUpdateProForm : public QWidget
{
    Q_OBJECT

public:
    explicit TUpdateProForm(QWidget *parent = nullptr);

    TDirectoryEdit *firepath = nullptr;
    TDownPageParts parts;

    void updateProClick();
    void UpdateFinish();
    void DownBegin();
    void DownWork(int count);
    void UnzipBegin(int count);
    void FileWork(int index);
    void AddLog(const QString &msg);
};
