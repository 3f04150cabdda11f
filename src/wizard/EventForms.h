#pragma once

#include <QComboBox>
#include <QDialog>
#include <QString>
#include <QStringList>

class QGroupBox;
class QHBoxLayout;
class QListWidget;
class QPushButton;
class QStandardItemModel;

// A drop-down list whose entries carry tick boxes. Its text is the ticked
// entries joined by "," in list order, rebuilt at every change of a tick; a
// click on an entry toggles its tick and keeps the list open.
class TCheckComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit TCheckComboBox(QWidget *parent = nullptr);

    void SetItems(const QStringList &items);
    void AddItem(const QString &item);
    int Count() const;
    bool Checked(int index) const;
    void SetChecked(int index, bool checked);
    void ClearChecks();
    QString Text() const { return m_text; }

signals:
    void TextChanged(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Rebuild();

    QStandardItemModel *m_items = nullptr;
    QString m_text;
};

// Appends the lines of a code-server list below CoderPath + "/res/" to a
// drop-down list; a failed download reaches the caller as CoderError.
void LoadServerItems(const QString &Name, QComboBox *box);

// Window style of the wizard's small dialogs: a single border, a title but no
// title-bar buttons.
void UseDialogFrame(QDialog *dialog);
// Centres a window on the window it is opened from (its parent's, or the active
// window), or on its screen when there is none.
void CenterOnOpener(QWidget *window);
void CenterOnScreen(QWidget *window);
// The dialogs' "确定" (bsSkinButton3) and "取消" (bsSkinButton4) buttons in a row
// at the right; they accept and reject the dialog.
QHBoxLayout *OkCancelRow(QDialog *dialog, QPushButton *&ok, QPushButton *&cancel);

// ---- The event dialog "事件选择" --------------------------------------------
// Offers the events, the check methods (plus "checkSelf") and the append effects
// of the code server; the lists are read once, when the dialog is created.
class TEventForm : public QDialog
{
    Q_OBJECT

public:
    explicit TEventForm(QWidget *parent = nullptr);

    void FormCreate();
    void FormShow(); // every showing starts from an empty choice

    // After "确定" the caller reads events->currentText() (the event, may be
    // empty), chkName->currentText() (the check method, may be empty) and
    // appName->Text() (the append effects).
    QGroupBox *bsSkinGroupBox1 = nullptr;
    QComboBox *chkName = nullptr;
    TCheckComboBox *appName = nullptr;
    QComboBox *events = nullptr;
    QPushButton *bsSkinButton3 = nullptr; // "确定"
    QPushButton *bsSkinButton4 = nullptr; // "取消"

protected:
    void showEvent(QShowEvent *event) override;
};

// The one event dialog, created on first use and kept until the program ends.
extern TEventForm *EventForm;
TEventForm *GetEventForm();

// Shows the event dialog modally; on "确定" Line is the event line built from
// it (empty when no event was chosen) and the result is true.
bool ChooseEventLine(QString &Line, QWidget *parent = nullptr);

// The "增加" of an event list: on "确定" the event line is appended (an empty
// one too). Returns true when a line was appended.
bool AddEventLine(QListWidget *list, QWidget *parent = nullptr);

// The "删除" of an event list: always asks "确定移除吗？" (warning, Cancel the
// default); on OK removes the selected entry, nothing when none is selected.
// Returns true when an entry was removed.
bool RemoveEventLine(QListWidget *list, QWidget *parent = nullptr);
