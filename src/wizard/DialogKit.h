#pragma once

// What the wizard's small dialogs share: a tick list, the server lists, the frame,
// the centring and the OK and Cancel row.

#include <QComboBox>
#include <QDialog>
#include <QString>
#include <QStringList>

class QHBoxLayout;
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
