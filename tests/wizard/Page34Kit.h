#pragma once

// Shared set-up of the form and view page tests: a module description filled
// by hand, a program folder for the history files, scripted dialogs, and real
// clicks into the page's grids.

#include "TestSupport.h"
#include "WizardKit.h"

#include "wizard/WizardGrid.h"

#include <QComboBox>
#include <QTableWidget>
#include <QTest>

// A second entity with other fields, as after page 1 switched the module.
inline void fillUserModel(TModelCode &model)
{
    model.Clear();
    model.ModelName = QStringLiteral("user");
    const PrototypePtr fields[] = {
        newField(QStringLiteral("id"), QStringLiteral("userId"), QString()),
        newField(QStringLiteral("property"), QStringLiteral("loginName"), QStringLiteral("登录名")),
    };
    for (const PrototypePtr &f : fields) {
        model.Prototypes.Put(f->Name, f);
        model.FieldNames << f->Name;
    }
}

// A click into cell (col, row) of a grid, rows counted with the header as 0.
inline void clickCell(QTableWidget *table, int col, int row)
{
    const QRect rect = table->visualRect(table->model()->index(row - 1, col));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rect.center());
}

// Chooses an entry of an open in-place editor and leaves it with a click into
// column 0 of the same row, as a user does.
inline void chooseInEditor(QComboBox *editor, const QString &text, QTableWidget *table, int row)
{
    QVERIFY(editor->isVisible());
    editor->hidePopup();
    const int index = editor->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    QVERIFY2(index >= 0, qPrintable(text));
    editor->setCurrentIndex(index);
    clickCell(table, 0, row);
    QVERIFY(!editor->isVisible());
}

// Leaves an open editor without choosing anything.
inline void leaveEditor(QComboBox *editor, QTableWidget *table, int row)
{
    QVERIFY(editor->isVisible());
    editor->hidePopup();
    clickCell(table, 0, row);
    QVERIFY(!editor->isVisible());
}

inline void click(QWidget *button)
{
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
}

inline QStringList columnOf(const WizardGrid *grid, int col)
{
    QStringList out;
    for (int r = 1; r < grid->RowCount(); ++r)
        out << grid->cell(col, r);
    return out;
}
