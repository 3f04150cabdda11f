#pragma once

#include "core/Addresses.h"

#include <QList>
#include <QMainWindow>
#include <QMenu>
#include <QPixmap>
#include <QString>

#include <functional>

class QLabel;
class QStatusBar;
class QTimer;
class QToolButton;
class TIndexForm;
class TUpdateProForm;
class TNewProForm;
class TNewModelForm;
class TMobileFream;

class TMainForm;

// Process-wide values, set once by the start-up tick.
extern TMainForm *MainForm;

// Creates "logs", "bak" and "res/box" beside the program when missing; a folder
// that cannot be created goes unnoticed. The program entry runs it before the
// main window exists, so the window's first settings read can already log.
void prepareProgramFolders();

// A picture menu: a header line over a grid of large pictures with captions.
class ImagesMenu : public QMenu
{
    Q_OBJECT

public:
    ImagesMenu(const QString &header, int columns, QWidget *parent = nullptr);
    // Adds an entry; its hint equals its caption. Choosing it closes the menu
    // and then emits the button's clicked().
    QToolButton *addItem(const QString &caption, const QPixmap &picture);
    QList<QToolButton *> items() const { return m_items; }

private:
    QWidget *m_grid = nullptr;
    int m_columns;
    QList<QToolButton *> m_items;
};

// The address question of the start-up tick.
class SkinInputDialog : public QObject
{
    Q_OBJECT

public:
    explicit SkinInputDialog(QWidget *owner);
    // A cancelled box gives the default.
    QString inputBox(const QString &caption, const QString &prompt, const QString &defaultText);

private:
    QWidget *m_owner;
};

// The main window: one page at a time over the client panel, switched from the
// picture menu behind the status bar's start button.
class TMainForm : public QMainWindow
{
    Q_OBJECT

public:
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    // The pages, each created on first use.
    TIndexForm *IndexFrame = nullptr;
    TUpdateProForm *UpdateProFrame = nullptr;
    TNewProForm *NewProFrame = nullptr;
    TNewModelForm *NewModelFrame = nullptr;
    TMobileFream *MobileFrame = nullptr;
    // Every page in creation order; children of bg, freed with the window.
    QList<QWidget *> FrameList;

    void HideAllFrames();

    void FormCreate();
    void FormShow();
    void TimerTimer();
    void goIndexClick();
    void updateProClick();
    void newProClick();
    void newModelClick();
    void bsSkinImagesMenu1ImagesItems5Click();

    // Components.
    QWidget *bg = nullptr;
    QLabel *Image1 = nullptr;
    QStatusBar *bsSkinStatusBar1 = nullptr;
    QToolButton *bsSkinMenuSpeedButton1 = nullptr;
    QLabel *versi = nullptr;
    ImagesMenu *bsSkinImagesMenu1 = nullptr;
    SkinInputDialog *diag = nullptr;
    QTimer *Timer = nullptr;
    QList<QPixmap> bsPngImageList;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Makes a new page fill bg and records it.
    void addFrame(QWidget *frame);
    // Shows a page, created on first use, prepared, in place of the others.
    template <typename Page>
    void showPage(Page *&page, const std::function<void(Page *)> &prepare = {});

    bool m_shown = false;
};
