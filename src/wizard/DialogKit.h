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
class CheckComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit CheckComboBox(QWidget *parent = nullptr);

    void setItems(const QStringList &items);
    void addItem(const QString &item);
    int Count() const;
    bool checked(int index) const;
    void setChecked(int index, bool checked);
    void clearChecks();
    QString text() const { return m_text; }

signals:
    void textChanged(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();

    QStandardItemModel *m_items = nullptr;
    QString m_text;
};

// Appends the lines of a code-server list below CoderPath + "/res/" to a
// drop-down list; a failed download reaches the caller as CoderError.
void loadServerItems(const QString &name, QComboBox *box);

// Window style of the wizard's small dialogs: a single border, a title but no
// title-bar buttons.
void useDialogFrame(QDialog *dialog);
// Centres a window on the window it is opened from (its parent's, or the active
// window), or on its screen when there is none.
void centerOnOpener(QWidget *window);
void centerOnScreen(QWidget *window);
// The dialogs' "确定" (bsSkinButton3) and "取消" (bsSkinButton4) buttons in a row
// at the right; they accept and reject the dialog.
QHBoxLayout *okCancelRow(QDialog *dialog, QPushButton *&ok, QPushButton *&cancel);
