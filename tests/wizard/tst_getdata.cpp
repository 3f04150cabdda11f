// The data fetching dialog: its static grid, its entity lists and the
// hand-over of one row's definition.

#include "TestSupport.h"
#include "WizardKit.h"

#include "wizard/getDataLib.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace {

ModelPtr entity(const QString &name, const QStringList &fields)
{
    auto model = std::make_shared<TModel>();
    model->Name = name;
    for (const QString &f : fields) {
        auto p = std::make_shared<TPrototype>();
        p->Name = f;
        model->Prototypes.Put(f, p);
    }
    return model;
}

// A row's definition as a page keeps it.
struct Row
{
    StringArrPtr pairs = std::make_shared<TStringArr>();
    ServicePtr service = std::make_shared<TService>();
    QString code;
    int mode = FetchNone;
    TGetData::Definition definition() { return {pairs.get(), service.get(), &code, &mode}; }
};

QStringList items(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

} // namespace

class TestGetData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_model.Models.Put(QStringLiteral("Dept"), entity(QStringLiteral("Dept"), {"id", "name", "parentId"}));
        m_model.Models.Put(QStringLiteral("User"), entity(QStringLiteral("User"), {"id", "loginName"}));
    }

    void createdOnceWithItsLayout()
    {
        QVERIFY(!GetData);
        TGetData *d = getGetData();
        QCOMPARE(getGetData(), d);
        QCOMPARE(GetData, d);
        QCOMPARE(d->windowTitle(), QStringLiteral("定义取数"));
        QCOMPARE(d->size(), QSize(416, 266));
        QCOMPARE(d->PageC->count(), 4);
        QCOMPARE(d->PageC->tabText(0), QStringLiteral("静态取数"));
        QCOMPARE(d->PageC->tabText(3), QStringLiteral("不取数"));
        QCOMPARE(d->PageC->widget(2), d->bsSkinTabSheet3);
        QVERIFY(!d->Confirmed);
        QCOMPARE(d->dataRowCount(), 1);
        QCOMPARE(d->fixedRows(), 0);
        QVERIFY(!(d->windowFlags() & Qt::WindowCloseButtonHint));
    }

    void staticRowsAddAndDelete()
    {
        DialogScript dialogs;
        TGetData *d = getGetData();
        d->dataGD->setRowCount(0);
        d->FormShow();
        QCOMPARE(d->dataCell(0, 0), QStringLiteral("值"));
        QCOMPARE(d->dataCell(1, 0), QStringLiteral("内容"));

        // "删除" with only the header: nothing asked.
        QTest::mouseClick(d->bsSkinButton2, Qt::LeftButton);
        QVERIFY(dialogs.asked.isEmpty());

        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(d->bsSkinButton1, Qt::LeftButton);
        QCOMPARE(d->dataRowCount(), 4);
        QCOMPARE(d->fixedRows(), 1);
        for (int r = 1; r <= 3; ++r)
            d->setDataCell(0, r, QString::number(r));

        d->setDataRow(2);
        dialogs.push(Dialogs::Cancel);
        QTest::mouseClick(d->bsSkinButton2, Qt::LeftButton);
        QCOMPARE(d->dataRowCount(), 4);
        dialogs.push(Dialogs::Ok);
        QTest::mouseClick(d->bsSkinButton2, Qt::LeftButton);
        QCOMPARE(d->dataRowCount(), 3);
        QCOMPARE(d->dataCell(0, 1), QStringLiteral("1"));
        QCOMPARE(d->dataCell(0, 2), QStringLiteral("3"));
        QCOMPARE(dialogs.asked.size(), 2);
        QCOMPARE(dialogs.asked.at(0).text, QStringLiteral("确定删除？"));
        QCOMPARE(dialogs.asked.at(0).caption, QStringLiteral("提示"));
        QCOMPARE(dialogs.asked.at(0).icon, Dialogs::Icon::Question);
        QCOMPARE(dialogs.asked.at(0).buttons, Dialogs::Ok | Dialogs::Cancel);
        d->dataGD->setRowCount(0);
    }

    // Static rows typed into the dialog, and the pairs stored on "确定".
    void storedPairs_data()
    {
        QTest::addColumn<QStringList>("rows"); // value=content
        QTest::addColumn<QStringList>("pairs");
        QTest::newRow("both filled") << QStringList{"1=男", "2=女"} << QStringList{"1=男", "2=女"};
        QTest::newRow("value without content") << QStringList{"1=", "2=女"} << QStringList{"2=女"};
        QTest::newRow("content without value") << QStringList{"=男", "2=女"} << QStringList{"2=女"};
        QTest::newRow("values differing in case") << QStringList{"a=一", "b=二", "A=三"}
                                                   << QStringList{"a=三", "b=二"};
        QTest::newRow("no rows") << QStringList{} << QStringList{};
    }

    void storedPairs()
    {
        QFETCH(QStringList, rows);
        QFETCH(QStringList, pairs);
        Row row;
        row.pairs->Put(QStringLiteral("old"), QStringLiteral("旧"));
        const TStringArr *same = row.pairs.get();
        bool filled = false;
        ModalDriver<TGetData> driver([&](TGetData *d) {
            for (const QString &r : rows) {
                d->bsSkinButton1Click();
                d->setDataCell(0, d->dataRowCount() - 1, r.section('=', 0, 0));
                d->setDataCell(1, d->dataRowCount() - 1, r.section('=', 1));
            }
            // The previous pairs were loaded; drop them first.
            d->setDataRow(1);
            Dialogs::setHandler([](const Dialogs::Request &) { return Dialogs::Answer{Dialogs::Ok, {}}; });
            d->bsSkinButton2Click();
            Dialogs::setHandler(nullptr);
            filled = true;
            QTest::mouseClick(d->bsSkinButton3, Qt::LeftButton);
            return true;
        });
        QVERIFY(getGetData()->Edit(&m_model, row.definition(), false, false));
        QVERIFY(filled);
        QVERIFY(GetData->Confirmed);
        QCOMPARE(row.pairs.get(), same);
        QStringList stored;
        for (int i = 0; i < row.pairs->Count(); ++i)
            stored << row.pairs->Keys.at(i) + '=' + row.pairs->Values.at(i);
        QCOMPARE(stored, pairs);
        // The tab chosen was "不取数", yet everything was taken back.
        QCOMPARE(row.mode, int(FetchNone));
    }

    void entityListsFollowTheEntity()
    {
        TGetData *d = getGetData();
        d->setServices(&m_model);
        QCOMPARE(items(d->serviceList), QStringList({"Dept", "User"}));
        d->dataKeys->setEditText(QString());
        d->serviceList->setEditText(QStringLiteral("Dept"));
        QCOMPARE(items(d->dataKeys), QStringList({"id", "name", "parentId"}));
        QCOMPARE(items(d->dataValues), QStringList({"id", "name", "parentId"}));
        QCOMPARE(items(d->treeid), QStringList({"id", "name", "parentId"}));
        // Lists are replaced, the typed texts are not.
        QVERIFY(d->dataKeys->currentText().isEmpty());
        d->dataKeys->setEditText(QStringLiteral("name"));
        d->serviceList->setEditText(QStringLiteral("user"));
        QCOMPARE(items(d->dataKeys), QStringList({"id", "loginName"}));
        QCOMPARE(d->dataKeys->currentText(), QStringLiteral("name"));
        // A name that is no entity leaves the lists as they were.
        d->serviceList->setEditText(QStringLiteral("Nobody"));
        QCOMPARE(items(d->dataValues), QStringList({"id", "loginName"}));
    }

    void typedEntityStoredAndParentId()
    {
        Row row;
        row.service->ParentIdField = QStringLiteral("pid");
        row.mode = FetchDictionary;
        row.code = QStringLiteral("sex");
        ModalDriver<TGetData> driver([&](TGetData *d) {
            [&] {
                QVERIFY(!d->treeid->isHidden());
                QVERIFY(!d->treeLabel->isHidden());
                QCOMPARE(d->treeid->currentText(), QStringLiteral("pid"));
                QCOMPARE(d->PageC->currentIndex(), 2);
                QCOMPARE(d->dicType->text(), QStringLiteral("sex"));
            }();
            d->PageC->setCurrentIndex(1);
            QTest::keyClicks(d->serviceList->lineEdit(), QStringLiteral("Nobody"));
            d->dataKeys->setEditText(QStringLiteral("id"));
            d->dataValues->setEditText(QStringLiteral("name"));
            d->treeid->setEditText(QStringLiteral("parentId"));
            QTest::mouseClick(d->bsSkinButton3, Qt::LeftButton);
            return true;
        });
        QVERIFY(getGetData()->Edit(&m_model, row.definition(), true, true));
        QCOMPARE(row.mode, int(FetchDynamic));
        QCOMPARE(row.service->Service, QStringLiteral("Nobody"));
        QCOMPARE(row.service->KeyField, QStringLiteral("id"));
        QCOMPARE(row.service->ValueField, QStringLiteral("name"));
        QCOMPARE(row.service->ParentIdField, QStringLiteral("parentId"));
        QCOMPARE(row.code, QStringLiteral("sex"));

        // The next row is no tree condition: the box is hidden again, and its
        // parent id is neither loaded nor stored.
        Row list;
        ModalDriver<TGetData> next([&](TGetData *d) {
            [&] {
                QVERIFY(d->treeid->isHidden());
                QVERIFY(d->treeLabel->isHidden());
                QCOMPARE(d->PageC->currentIndex(), 3);
                QCOMPARE(d->dataRowCount(), 1);
                QVERIFY(d->serviceList->currentText().isEmpty());
                QVERIFY(d->dicType->text().isEmpty());
            }();
            QTest::mouseClick(d->bsSkinButton3, Qt::LeftButton);
            return true;
        });
        QVERIFY(getGetData()->Edit(&m_model, list.definition(), false, false));
        QVERIFY(list.service->ParentIdField.isEmpty());
    }

    void cancelKeepsTheRow()
    {
        Row row;
        row.pairs->Put(QStringLiteral("1"), QStringLiteral("男"));
        row.service->Service = QStringLiteral("Dept");
        row.mode = FetchStatic;
        ModalDriver<TGetData> driver([&](TGetData *d) {
            d->setDataCell(1, 1, QString());
            d->bsSkinButton1Click();
            d->setDataCell(0, 2, QStringLiteral("2"));
            d->setDataCell(1, 2, QStringLiteral("女"));
            d->serviceList->setEditText(QStringLiteral("User"));
            d->PageC->setCurrentIndex(1);
            // Escape and the window's close do not close it.
            QTest::keyClick(d, Qt::Key_Escape);
            d->close();
            if (!d->isVisible()) {
                failNow(QStringLiteral("Escape or the window's close closed the data fetching dialog"));
                return true;
            }
            QTest::mouseClick(d->bsSkinButton4, Qt::LeftButton);
            return true;
        });
        QVERIFY(!getGetData()->Edit(&m_model, row.definition(), false, false));
        QVERIFY(!GetData->Confirmed);
        QCOMPARE(driver.calls, 1);
        QCOMPARE(row.pairs->Keys, QStringList({"1"}));
        QCOMPARE(row.pairs->Values, QStringList({"男"}));
        QCOMPARE(row.service->Service, QStringLiteral("Dept"));
        QCOMPARE(row.mode, int(FetchStatic));
    }

    // Only "确定" stores: a window closed another way stores nothing, whatever
    // the last use of the dialog left in Confirmed.
    void onlyTheOkButtonStores_data()
    {
        QTest::addColumn<bool>("lastUseConfirmed");
        QTest::addColumn<int>("result"); // how the window is closed, not through its buttons
        QTest::newRow("closed after a confirmed use") << true << int(QDialog::Rejected);
        QTest::newRow("accepted without OK") << false << int(QDialog::Accepted);
    }

    void onlyTheOkButtonStores()
    {
        QFETCH(bool, lastUseConfirmed);
        QFETCH(int, result);
        {
            Row earlier;
            ModalDriver<TGetData> driver([&](TGetData *d) {
                QTest::mouseClick(lastUseConfirmed ? d->bsSkinButton3 : d->bsSkinButton4, Qt::LeftButton);
                return true;
            });
            QCOMPARE(getGetData()->Edit(&m_model, earlier.definition(), false, false), lastUseConfirmed);
        }
        QCOMPARE(GetData->Confirmed, lastUseConfirmed);

        Row row;
        row.pairs->Put(QStringLiteral("1"), QStringLiteral("男"));
        row.mode = FetchStatic;
        ModalDriver<TGetData> driver([&](TGetData *d) {
            d->setDataCell(1, 1, QStringLiteral("女"));
            d->PageC->setCurrentIndex(1);
            d->serviceList->setEditText(QStringLiteral("User"));
            d->done(result);
            return true;
        });
        QVERIFY(!getGetData()->Edit(&m_model, row.definition(), false, false));
        QCOMPARE(row.pairs->Values, QStringList({"男"}));
        QCOMPARE(row.mode, int(FetchStatic));
        QVERIFY(row.service->Service.isEmpty());
    }

private:
    TModelCode m_model;

};

CODER_TEST_MAIN(TestGetData)
#include "tst_getdata.moc"
