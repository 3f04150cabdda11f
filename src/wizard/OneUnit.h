#pragma once

#include "model/ModelLib.h"
#include "wizard/PageChecks.h"
#include "wizard/WizardPage.h"

#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// Wizard page "基本信息": the web project, the module's entity class and the
// names, folders and mapping file derived from it.
class TOneModel : public WizardPage
{
    Q_OBJECT

public:
    explicit TOneModel(TModelCode *model, QWidget *parent = nullptr);

    void InitPage() override;
    bool CheckPage(QString &Msg) override;

    void firepathChange();
    void treeshellClick();
    void mobileClick();
    void bsSkinButton8Click();

    // Run when the check switches to another module, so the later pages
    // are initialised again on their next visit.
    std::function<void()> ModuleChanged;

    // The folder the tree is rooted at (the project's "src/com"), empty before.
    QString treeRoot() const { return m_treeRoot; }

    QLineEdit *firepath = nullptr;
    QLineEdit *modelPath = nullptr;
    QLineEdit *modelPack = nullptr;
    QLineEdit *modelJava = nullptr;
    QLineEdit *modelName = nullptr;
    QLineEdit *modelLargeName = nullptr;
    QLineEdit *hibernate = nullptr;
    QLineEdit *springPath = nullptr;
    QLineEdit *hibernateFileName = nullptr;
    QLineEdit *ModelCNName = nullptr;
    QComboBox *author = nullptr;
    QComboBox *Company = nullptr;
    QCheckBox *changeHibernate = nullptr;
    QCheckBox *dynamic = nullptr;
    QCheckBox *mobile = nullptr;
    QLineEdit *mobilePath = nullptr;
    QComboBox *OneToMany = nullptr;
    QComboBox *ManyToOne = nullptr;
    QTreeWidget *treeshell = nullptr;
    QPushButton *bsSkinButton8 = nullptr;

private:
    void setTreeRoot(const QString &root);
    void fillChildren(QTreeWidgetItem *item);

    TModelCode *m_model = nullptr;
    QString m_treeRoot;
};
