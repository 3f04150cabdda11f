// The shared workings of the wizard grids: numbering, per-row arrays, the
// in-place editors and the data-fetching hand-over.

#include "TestSupport.h"
#include "WizardKit.h"

#include "wizard/WizardGrid.h"
#include "wizard/getDataLib.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>

namespace {

// A page with two grids sharing one editor, as page 2 has.
struct Host
{
    Host()
    {
        page.resize(900, 600);
        auto *layout = new QHBoxLayout(&page);
        first = new QTableWidget(&page);
        second = new QTableWidget(&page);
        layout->addWidget(first);
        layout->addWidget(second);
        box = new QComboBox(&page);
        box->addItems({QStringLiteral("code"), QStringLiteral("name"), QStringLiteral("dept.name")});
        editor = new GridEditor(box);
        grid = new WizardGrid(first, &page);
        grid->setTitles({QStringLiteral("序号"), QStringLiteral("描述"), QStringLiteral("对应字段")});
        grid->freeText = [](int col, int) { return col == 1; };
        grid->setEditor(2, editor);
        fetch.attach(*grid);
        other = new WizardGrid(second, &page);
        other->setTitles({QStringLiteral("序号"), QStringLiteral("对应字段")});
        other->setEditor(1, editor);
        page.show();
    }

    // Cell centre in the table's viewport.
    static QPoint centre(QTableWidget *t, int row, int col)
    {
        return t->visualRect(t->model()->index(row - 1, col)).center();
    }

    QStringList numbers() const
    {
        QStringList out;
        for (int r = 1; r < grid->RowCount(); ++r)
            out << grid->cell(0, r);
        return out;
    }
    QStringList column(int c) const
    {
        QStringList out;
        for (int r = 1; r < grid->RowCount(); ++r)
            out << grid->cell(c, r);
        return out;
    }

    QWidget page;
    QTableWidget *first = nullptr;
    QTableWidget *second = nullptr;
    QComboBox *box = nullptr;
    GridEditor *editor = nullptr;
    WizardGrid *grid = nullptr;
    WizardGrid *other = nullptr;
    FetchArrays fetch;
};

} // namespace

class TestWizardGrid : public QObject
{
    Q_OBJECT

private slots:
    void addFixesHeaderAndKeepsCurrent();
    void deleteMoveKeepDefinitions_data();
    void deleteMoveKeepDefinitions();
    void outOfRangeDoesNothing();
    void deleteOnlyRowUnfixesHeader();
    void resetGivesNewDefinitions();
    void editorSelection();
    void sharedEditorWritesIntoItsOwner();
    void clicksOpenAndCloseEditor();
    void freeTextFollowsSelection();
    void defineFetching();
};

void TestWizardGrid::addFixesHeaderAndKeepsCurrent()
{
    Host h;
    QCOMPARE(h.grid->RowCount(), 1);
    QCOMPARE(h.grid->fixedRows(), 0);
    QCOMPARE(h.grid->Row(), 0);
    QCOMPARE(h.grid->titles(), QStringList({"序号", "描述", "对应字段"}));
    QCOMPARE(h.grid->addRow({QStringLiteral("a"), QStringLiteral("code")}), 1);
    QCOMPARE(h.grid->fixedRows(), 1);
    QCOMPARE(h.grid->Row(), 1); // the fixed header cannot stay current
    h.grid->setCurrent(1, 1);
    h.grid->addRow({QStringLiteral("b")});
    QCOMPARE(h.grid->Row(), 1);
    QCOMPARE(h.grid->rowCells(2), QStringList({"2", "b", ""}));
    QCOMPARE(h.fetch.FetchModes.items, QList<int>({3, 3}));
    QVERIFY(h.fetch.StaticData[0] != h.fetch.StaticData[1]);
    QVERIFY(h.fetch.services[0] && h.fetch.services[0]->Service.isEmpty());
}

// Rows a, b, c, each with its own definition (fetch modes 0, 1, 2); the
// operation runs on the given current row.
void TestWizardGrid::deleteMoveKeepDefinitions_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("rows");     // descriptions after it
    QTest::addColumn<int>("newCurrent");

    QTest::newRow("delete middle") << "delete" << 2 << int(Dialogs::Ok) << "a c" << 2;
    QTest::newRow("delete last") << "delete" << 3 << int(Dialogs::Ok) << "a b" << 2;
    QTest::newRow("delete first") << "delete" << 1 << int(Dialogs::Ok) << "b c" << 1;
    QTest::newRow("delete cancelled") << "delete" << 2 << int(Dialogs::Cancel) << "a b c" << 2;
    QTest::newRow("up") << "up" << 3 << 0 << "a c b" << 2;
    QTest::newRow("down") << "down" << 1 << 0 << "b a c" << 2;
    QTest::newRow("down then up") << "down up" << 1 << 0 << "a b c" << 1;
    QTest::newRow("up on row 1") << "up" << 1 << 0 << "a b c" << 1;
    QTest::newRow("down on last") << "down" << 3 << 0 << "a b c" << 3;
}

void TestWizardGrid::deleteMoveKeepDefinitions()
{
    QFETCH(QString, operation);
    QFETCH(int, current);
    QFETCH(int, answer);
    QFETCH(QString, rows);
    QFETCH(int, newCurrent);

    DialogScript dialogs;
    Host h;
    QMap<QString, StringArrPtr> pairs;
    const QStringList names{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    for (int i = 0; i < names.size(); ++i) {
        h.grid->addRow({names.at(i), QString()});
        h.fetch.FetchModes[i] = i;
        h.fetch.dicCodes[i] = names.at(i);
        h.fetch.services[i]->Service = names.at(i);
        pairs[names.at(i)] = h.fetch.StaticData[i];
    }
    h.grid->setCurrent(current, 0);
    for (const QString &op : operation.split(QLatin1Char(' '))) {
        if (op == QLatin1String("delete")) {
            dialogs.push(answer);
            h.grid->deleteRow();
        } else if (op == QLatin1String("up")) {
            h.grid->moveUp();
        } else {
            h.grid->moveDown();
        }
    }
    if (operation == QLatin1String("delete")) {
        QCOMPARE(dialogs.asked.size(), 1);
        QCOMPARE(dialogs.asked.at(0).caption, QStringLiteral("提示"));
        QCOMPARE(dialogs.asked.at(0).text, QStringLiteral("确定删除？"));
        QCOMPARE(dialogs.asked.at(0).icon, Dialogs::Icon::Question);
        QCOMPARE(dialogs.asked.at(0).buttons, Dialogs::Ok | Dialogs::Cancel);
    }

    const QStringList expected = rows.split(QLatin1Char(' '));
    QCOMPARE(h.column(1), expected);
    QStringList numbers;
    for (int i = 1; i <= expected.size(); ++i)
        numbers << QString::number(i);
    QCOMPARE(h.numbers(), numbers);
    QCOMPARE(h.grid->Row(), newCurrent);
    QCOMPARE(h.fetch.FetchModes.Count(), expected.size());
    QCOMPARE(h.fetch.StaticData.Count(), expected.size());
    QCOMPARE(h.fetch.services.Count(), expected.size());
    QCOMPARE(h.fetch.dicCodes.Count(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const QString name = expected.at(i);
        QCOMPARE(h.fetch.dicCodes[i], name);
        QCOMPARE(h.fetch.FetchModes[i], int(names.indexOf(name)));
        QCOMPARE(h.fetch.services[i]->Service, name);
        QCOMPARE(h.fetch.StaticData[i], pairs.value(name));
    }
}

void TestWizardGrid::outOfRangeDoesNothing()
{
    DialogScript dialogs;
    dialogs.setDefault(Dialogs::Ok);
    Host h;
    h.grid->addRow({QStringLiteral("a")});
    h.grid->addRow({QStringLiteral("b")});
    h.grid->setCurrent(0);
    h.grid->deleteRow();
    h.grid->moveUp();
    h.grid->moveDown();
    QVERIFY(!h.grid->defineFetching(h.fetch, nullptr));
    QVERIFY(dialogs.asked.isEmpty());
    QCOMPARE(h.column(1), QStringList({"a", "b"}));
    QCOMPARE(h.fetch.FetchModes.Count(), 2);
    QVERIFY(!GetData || !GetData->isVisible());
}

void TestWizardGrid::deleteOnlyRowUnfixesHeader()
{
    DialogScript dialogs;
    Host h;
    h.grid->addRow({QStringLiteral("a")});
    h.fetch.FetchModes[0] = FetchStatic;
    h.grid->setCurrent(1, 1);
    dialogs.push(Dialogs::Ok);
    h.grid->deleteRow();
    QCOMPARE(h.grid->RowCount(), 1);
    QCOMPARE(h.grid->fixedRows(), 0);
    QCOMPARE(h.grid->Row(), 0);
    QCOMPARE(h.grid->cell(1, 0), QStringLiteral("描述"));
    QCOMPARE(h.fetch.FetchModes.Count(), 0);
    QCOMPARE(h.grid->addRow({QString()}), 1);
    QCOMPARE(h.grid->fixedRows(), 1);
    QCOMPARE(h.grid->cell(0, 1), QStringLiteral("1"));
    QCOMPARE(h.fetch.FetchModes.items, QList<int>({3}));
}

void TestWizardGrid::resetGivesNewDefinitions()
{
    Host h;
    h.grid->addRow({QStringLiteral("a")});
    h.grid->addRow({QStringLiteral("b")});
    const StringArrPtr old = h.fetch.StaticData[0];
    old->Put(QStringLiteral("1"), QStringLiteral("男"));
    h.fetch.services[0]->Service = QStringLiteral("Dept");
    h.fetch.FetchModes[0] = FetchStatic;
    h.fetch.dicCodes[0] = QStringLiteral("sex");

    h.grid->reset();
    QCOMPARE(h.grid->RowCount(), 1);
    QCOMPARE(h.grid->fixedRows(), 0);
    QCOMPARE(h.grid->titles(), QStringList({"序号", "描述", "对应字段"}));
    QCOMPARE(h.fetch.StaticData.Count(), 0);
    QCOMPARE(h.fetch.dicCodes.Count(), 0);

    h.grid->addRow({QStringLiteral("x")});
    QCOMPARE(h.numbers(), QStringList({"1"}));
    QCOMPARE(h.grid->cell(2, 1), QString());
    QVERIFY(h.fetch.StaticData[0] != old);
    QCOMPARE(h.fetch.StaticData[0]->Count(), 0);
    QVERIFY(h.fetch.services[0]->Service.isEmpty());
    QCOMPARE(h.fetch.FetchModes[0], 3);
    QVERIFY(h.fetch.dicCodes[0].isEmpty());
    QCOMPARE(old->Count(), 1); // still whole for an item that refers to it
}

void TestWizardGrid::editorSelection()
{
    Host h;
    QVERIFY(QTest::qWaitForWindowExposed(&h.page));
    h.grid->addRow({QStringLiteral("a"), QStringLiteral("unknown")});
    h.grid->addRow({QStringLiteral("b"), QStringLiteral("name")});

    h.grid->setCurrent(1, 2);
    QVERIFY(h.box->isVisible());
    QCOMPARE(h.box->currentIndex(), -1);
    QCOMPARE(h.editor->Owner, h.grid);
    QCOMPARE(h.box->width(), h.first->columnWidth(2));
    const QRect cell = h.first->visualRect(h.first->model()->index(0, 2));
    QCOMPARE(h.box->pos(), h.page.mapFromGlobal(h.first->viewport()->mapToGlobal(cell.topLeft())));
    h.box->hidePopup();
    h.editor->close();
    QVERIFY(!h.box->isVisible());
    QCOMPARE(h.grid->cell(2, 1), QStringLiteral("unknown"));

    h.grid->setCurrent(2, 2);
    QCOMPARE(h.box->currentText(), QStringLiteral("name"));
    h.box->hidePopup();
    h.box->setCurrentIndex(2);
    QString seen;
    h.editor->onClose = [&](WizardGrid *owner, const QString &chosen) {
        QCOMPARE(owner, h.grid);
        seen = chosen;
    };
    h.editor->close();
    QCOMPARE(h.grid->cell(2, 2), QStringLiteral("dept.name"));
    QCOMPARE(seen, QStringLiteral("dept.name"));

    // The header and columns without an editor open nothing.
    h.grid->setCurrent(2, 1);
    QVERIFY(!h.box->isVisible());
}

void TestWizardGrid::sharedEditorWritesIntoItsOwner()
{
    Host h;
    QVERIFY(QTest::qWaitForWindowExposed(&h.page));
    h.grid->addRow({QStringLiteral("a"), QString()});
    h.other->addRow({QString()});
    h.grid->setCurrent(1, 2);
    h.box->hidePopup();
    h.editor->close();
    h.other->setCurrent(1, 1);
    QCOMPARE(h.editor->Owner, h.other);
    h.box->hidePopup();
    h.box->setCurrentIndex(0);
    h.editor->close();
    QCOMPARE(h.other->cell(1, 1), QStringLiteral("code"));
    QCOMPARE(h.grid->cell(2, 1), QString());
}

// A click into an editor column opens the editor; a click into another cell
// closes it, and the choice goes into the cell it was opened for.
void TestWizardGrid::clicksOpenAndCloseEditor()
{
    Host h;
    QVERIFY(QTest::qWaitForWindowExposed(&h.page));
    h.grid->addRow({QStringLiteral("a"), QString()});
    h.grid->addRow({QStringLiteral("b"), QString()});
    QTest::mouseClick(h.first->viewport(), Qt::LeftButton, {}, Host::centre(h.first, 1, 2));
    QTRY_VERIFY(h.box->isVisible());
    QCOMPARE(h.grid->Row(), 1);
    h.box->hidePopup();
    h.box->setCurrentIndex(1);
    QTest::mouseClick(h.first->viewport(), Qt::LeftButton, {}, Host::centre(h.first, 2, 1));
    QTRY_VERIFY(!h.box->isVisible());
    QCOMPARE(h.grid->cell(2, 1), QStringLiteral("name"));
    QCOMPARE(h.grid->cell(2, 2), QString());
    QCOMPARE(h.grid->Row(), 2);

    // Clicking the current cell again opens its editor again.
    QTest::mouseClick(h.first->viewport(), Qt::LeftButton, {}, Host::centre(h.first, 2, 2));
    QTRY_VERIFY(h.box->isVisible());
    h.box->hidePopup();
    QTest::mouseClick(h.first->viewport(), Qt::LeftButton, {}, Host::centre(h.first, 2, 1));
    QTRY_VERIFY(!h.box->isVisible());
    QTest::mouseClick(h.first->viewport(), Qt::LeftButton, {}, Host::centre(h.first, 2, 2));
    QTRY_VERIFY(h.box->isVisible());
    QCOMPARE(h.box->currentIndex(), -1);
}

void TestWizardGrid::freeTextFollowsSelection()
{
    Host h;
    h.page.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&h.page));
    h.first->setFocus();
    h.grid->addRow({QStringLiteral("a"), QString()});
    // Types Text into the current cell as the user does, ends it with the
    // return key, and gives what row 1 then holds.
    const auto type = [&](const QString &text) {
        QTest::keyClicks(h.first, text.left(1));
        for (QLineEdit *edit : h.first->viewport()->findChildren<QLineEdit *>()) {
            if (edit->isVisible()) { // the cell's own editor, opened by the key
                QTest::keyClicks(edit, text.mid(1));
                QTest::keyClick(edit, Qt::Key_Return);
                QCoreApplication::processEvents(); // the cell takes the text after the key
            }
        }
        return h.grid->rowCells(1);
    };
    h.grid->setCurrent(1, 1);
    QCOMPARE(type(QStringLiteral("xy")), QStringList({"1", "xy", ""}));
    h.grid->setCurrent(1, 0); // the number column takes no typing
    QCOMPARE(type(QStringLiteral("q")), QStringList({"1", "xy", ""}));
    h.grid->setCurrent(1, 1);
    h.grid->setCurrent(1, 2); // the field column has its drop-down list instead
    QVERIFY(h.box->isVisible());
    h.box->hidePopup();
    QCOMPARE(type(QStringLiteral("q")), QStringList({"1", "xy", ""}));
    h.editor->close();
    h.grid->setCurrent(1, 1); // back on the free text
    QCOMPARE(type(QStringLiteral("z")), QStringList({"1", "z", ""}));
    h.grid->setCurrent(0); // the header: nothing is current, typing changes nothing
    QCOMPARE(h.first->currentRow(), -1);
    QCOMPARE(type(QStringLiteral("w")), QStringList({"1", "z", ""}));
    // A quiet move makes the row current without opening its list.
    h.grid->setCurrent(1, 2, true);
    QCOMPARE(h.grid->Row(), 1);
    QVERIFY(!h.box->isVisible());
}

void TestWizardGrid::defineFetching()
{
    DialogScript dialogs;
    Host h;
    TModelCode model;
    auto dept = std::make_shared<TModel>();
    dept->Name = QStringLiteral("Dept");
    auto id = std::make_shared<TPrototype>();
    id->Name = QStringLiteral("id");
    dept->Prototypes.Put(QStringLiteral("id"), id);
    model.Models.Put(QStringLiteral("Dept"), dept);
    h.grid->addRow({QStringLiteral("a")});
    h.grid->addRow({QStringLiteral("b")});
    h.grid->setCurrent(2, 1);
    const StringArrPtr pairs = h.fetch.StaticData[1];
    const ServicePtr service = h.fetch.services[1];

    // A row never edited: "不取数", empty grid and boxes; fill and confirm.
    bool checked = false;
    {
        ModalDriver<TGetData> driver([&](TGetData *d) {
            checked = true;
            [&] {
                QCOMPARE(d->PageC->currentIndex(), 3);
                QCOMPARE(d->dataRowCount(), 1);
                QVERIFY(d->serviceList->currentText().isEmpty());
                QVERIFY(d->dataKeys->currentText().isEmpty());
                QVERIFY(d->dataValues->currentText().isEmpty());
                QVERIFY(d->dicType->text().isEmpty());
                QVERIFY(d->treeid->isHidden());
                QCOMPARE(d->serviceList->count(), 1);
            }();
            d->PageC->setCurrentIndex(0);
            d->bsSkinButton1Click();
            d->setDataCell(0, 1, QStringLiteral("1"));
            d->setDataCell(1, 1, QStringLiteral("男"));
            d->serviceList->setEditText(QStringLiteral("Dept"));
            d->dataKeys->setEditText(QStringLiteral("id"));
            d->treeid->setEditText(QStringLiteral("parent"));
            d->dicType->setText(QStringLiteral("sex"));
            QTest::mouseClick(d->bsSkinButton3, Qt::LeftButton);
            return true;
        });
        QVERIFY(h.grid->defineFetching(h.fetch, &model));
        QVERIFY(checked);
    }
    QCOMPARE(h.fetch.StaticData[1], pairs);
    QCOMPARE(h.fetch.services[1], service);
    QCOMPARE(pairs->Keys, QStringList({"1"}));
    QCOMPARE(pairs->Values, QStringList({"男"}));
    QCOMPARE(service->Service, QStringLiteral("Dept"));
    QCOMPARE(service->KeyField, QStringLiteral("id"));
    QVERIFY(service->ParentIdField.isEmpty()); // not a query condition
    QCOMPARE(h.fetch.dicCodes[1], QStringLiteral("sex"));
    QCOMPARE(h.fetch.FetchModes[1], 0);
    QCOMPARE(h.fetch.FetchModes[0], 3);

    // Reopened: the row's definition comes back; "取消" after edits keeps it.
    {
        ModalDriver<TGetData> driver([&](TGetData *d) {
            [&] {
                QCOMPARE(d->PageC->currentIndex(), 0);
                QCOMPARE(d->dataCell(1, 1), QStringLiteral("男"));
                QCOMPARE(d->dataKeys->currentText(), QStringLiteral("id"));
            }();
            d->setDataCell(1, 1, QStringLiteral("女"));
            d->PageC->setCurrentIndex(2);
            d->dicType->clear();
            QTest::mouseClick(d->bsSkinButton4, Qt::LeftButton);
            return true;
        });
        QVERIFY(!h.grid->defineFetching(h.fetch, &model, true, true));
    }
    QCOMPARE(pairs->Values, QStringList({"男"}));
    QCOMPARE(h.fetch.FetchModes[1], 0);
    QCOMPARE(h.fetch.dicCodes[1], QStringLiteral("sex"));
    QVERIFY(dialogs.asked.isEmpty());
}

CODER_TEST_MAIN(TestWizardGrid)
#include "tst_wizardgrid.moc"
