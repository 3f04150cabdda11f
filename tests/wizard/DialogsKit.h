#pragma once

// Shared set-up of the tests of the validation dialogs: code-server lists on a
// loopback server, and real clicks into buttons, drop-down lists and tick lists.

#include "TestSupport.h"
#include "WizardKit.h"

#include "core/Addresses.h"
#include "wizard/EventForms.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPushButton>

// Serves Root as the code server and points CoderPath at it for its lifetime.
class ServedLists
{
public:
    explicit ServedLists(const QString &root) : server(root) {}

    // Requests of one list file so far.
    int fetched(const QString &name)
    {
        return int(server.requests().count(QStringLiteral("/coder/res/") + name));
    }

    ServedCoder server;
};

// What a test case of the dialogs runs against from initTestCase on: a program
// folder of its own and the repository's code-server lists.
inline bool serveRepositoryLists(std::unique_ptr<ProgramFolder> &program, std::unique_ptr<ServedLists> &lists)
{
    program = std::make_unique<ProgramFolder>();
    program->prepare();
    lists = std::make_unique<ServedLists>(sourceDir() + QStringLiteral("/codeserver"));
    return lists->server.isRunning();
}

template <typename W = QPushButton>
W *find(QWidget *root, const QString &name)
{
    W *w = root->findChild<W *>(name);
    if (!w)
        failNow(QStringLiteral("no widget ") + name);
    return w;
}

inline bool clickButton(QWidget *root, const QString &name)
{
    QPushButton *b = find<QPushButton>(root, name);
    if (!b || !b->isEnabled())
        return false;
    QTest::mouseClick(b, Qt::LeftButton);
    return true;
}

// A click on the indicator of a check box.
inline void clickCheck(QCheckBox *box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// Opens a drop-down list and clicks its entry Row.
inline void pickEntry(QComboBox *box, int row)
{
    box->showPopup();
    QAbstractItemView *view = box->view();
    const QRect rect = view->visualRect(box->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    if (view->isVisible())
        box->hidePopup();
}

// Opens a tick list, clicks the entries in the given order, and closes it.
inline void tickEntries(CheckComboBox *box, const QList<int> &rows)
{
    box->showPopup();
    QAbstractItemView *view = box->view();
    for (int row : rows) {
        const QRect rect = view->visualRect(box->model()->index(row, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    }
    box->hidePopup();
}

inline QStringList Entries(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}
