#include "wizard/OneUnit.h"

#include "core/Common.h"
#include "core/HistoryBoxes.h"
#include "core/Dialogs.h"
#include "wizard/WizardWidgets.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int pathRole = Qt::UserRole;
constexpr int filledRole = Qt::UserRole + 1;

// An edit with a button that picks a folder into it.
QLineEdit *newFolderEdit(const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    QAction *choose = edit->addAction(parent->style()->standardIcon(QStyle::SP_DirOpenIcon),
                                      QLineEdit::TrailingPosition);
    choose->setObjectName(name + QStringLiteral("Choose"));
    QObject::connect(choose, &QAction::triggered, edit, [edit] {
        const QString dir = Dialogs::chooseFolder(QStringLiteral("选择目录"), edit->text(), edit);
        if (!dir.isEmpty())
            edit->setText(QDir::toNativeSeparators(dir));
    });
    return edit;
}

QTreeWidgetItem *newFolderItem(const QString &name, const QString &path)
{
    auto *item = new QTreeWidgetItem(QStringList{name});
    item->setData(0, pathRole, path);
    item->setData(0, filledRole, false);
    item->setToolTip(0, path);
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return item;
}

// Enter and Space on a widget do what a click on it does.
class ClickKeys : public QObject
{
public:
    ClickKeys(QObject *parent, std::function<void()> click)
        : QObject(parent), m_click(std::move(click))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (mods != Qt::NoModifier
            || (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter && key->key() != Qt::Key_Space))
            return false;
        if (!key->isAutoRepeat())
            m_click();
        return true;
    }

private:
    std::function<void()> m_click;
};

} // namespace

TOneModel::TOneModel(TModelCode *model, QWidget *parent)
    : WizardPage(parent), m_model(model)
{
    setObjectName(QStringLiteral("OneModel"));

    firepath = newFolderEdit(QStringLiteral("firepath"), this);
    modelPath = newEdit(QStringLiteral("modelPath"), this);
    modelPack = newEdit(QStringLiteral("modelPack"), this);
    modelJava = newEdit(QStringLiteral("modelJava"), this);
    modelName = newEdit(QStringLiteral("modelName"), this);
    modelLargeName = newEdit(QStringLiteral("modelLargeName"), this);
    hibernate = newEdit(QStringLiteral("hibernate"), this);
    springPath = newEdit(QStringLiteral("springPath"), this);
    hibernateFileName = newEdit(QStringLiteral("hibernateFileName"), this);
    ModelCNName = newEdit(QStringLiteral("ModelCNName"), this);
    author = newEditBox(QStringLiteral("author"), this);
    Company = newEditBox(QStringLiteral("Company"), this);
    changeHibernate = newCheck(QStringLiteral("changeHibernate"),
                               QStringLiteral("修正Hibernate中可能存在的错误"), true, this);
    dynamic = newCheck(QStringLiteral("dynamic"), QStringLiteral("hibernate智能插入"), true, this);
    mobile = newCheck(QStringLiteral("mobile"), QStringLiteral("生成移动应用程序"), false, this);
    mobilePath = newFolderEdit(QStringLiteral("mobilePath"), this);
    mobilePath->setEnabled(false);
    OneToMany = newEditBox(QStringLiteral("OneToMany"), this);
    ManyToOne = newEditBox(QStringLiteral("ManyToOne"), this);

    treeshell = new QTreeWidget(this);
    treeshell->setObjectName(QStringLiteral("treeshell"));
    treeshell->setHeaderHidden(true);
    treeshell->setColumnCount(1);
    treeshell->setEnabled(false);
    bsSkinButton8 = newButton(QStringLiteral("bsSkinButton8"), QStringLiteral("刷新"), this);

    auto *title = new QLabel(QStringLiteral("基本信息"), this);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    title->setFont(titleFont);

    auto *treePanel = new QWidget(this);
    treePanel->setObjectName(QStringLiteral("treePanel"));
    auto *treeLayout = new QVBoxLayout(treePanel);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    treeLayout->addWidget(treeshell, 1);
    treeLayout->addWidget(bsSkinButton8);
    treePanel->setMinimumWidth(240);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("项目所在目录："), firepath);
    form->addRow(QStringLiteral("模块路径："), modelPath);
    form->addRow(QStringLiteral("模块根包名："), modelPack);
    form->addRow(QStringLiteral("实体类文件名："), modelJava);
    form->addRow(QStringLiteral("模块名称："), modelName);
    form->addRow(QStringLiteral("模块大写名称："), modelLargeName);
    form->addRow(QStringLiteral("hibernate路径："), hibernate);
    form->addRow(QStringLiteral("spring路径："), springPath);
    form->addRow(QStringLiteral("hibernate配置文件："), hibernateFileName);
    form->addRow(QStringLiteral("模块中文名称："), ModelCNName);
    form->addRow(QStringLiteral("作者："), author);
    form->addRow(QStringLiteral("公司："), Company);
    form->addRow(changeHibernate);
    form->addRow(dynamic);
    form->addRow(mobile);
    form->addRow(QStringLiteral("移动项目所在目录："), mobilePath);
    form->addRow(QStringLiteral("OnyToMany策略："), OneToMany);
    form->addRow(QStringLiteral("ManyToOne策略："), ManyToOne);

    auto *body = new QHBoxLayout;
    body->addWidget(treePanel);
    body->addLayout(form, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(body, 1);

    // A folder typed is checked when the typing ends (Enter or leaving the
    // field): a check at every key would report each half-typed path and
    // send the next keys into its box. A folder set otherwise (the browse
    // button) is checked at once.
    for (QLineEdit *edit : {firepath, mobilePath}) {
        connect(edit, &QLineEdit::textChanged, this, [this, edit] {
            if (!edit->isModified())
                firepathChange();
        });
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
            if (!edit->isModified())
                return;
            edit->setModified(false);
            firepathChange();
        });
    }
    connect(mobile, &QCheckBox::toggled, this, [this] { mobileClick(); });
    connect(treeshell, &QTreeWidget::itemClicked, this, [this] { treeshellClick(); });
    treeshell->installEventFilter(new ClickKeys(treeshell, [this] {
        // As a click does, the current folder becomes the selected one.
        if (QTreeWidgetItem *item = treeshell->currentItem()) {
            treeshell->setCurrentItem(item);
            treeshellClick();
        }
    }));
    connect(treeshell, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem *item) { fillChildren(item); });
    connect(bsSkinButton8, &QPushButton::clicked, this, [this] { bsSkinButton8Click(); });
}

void TOneModel::InitPage()
{
    LoadComboItems(author, historyFile(QStringLiteral("author.txt")));
    LoadComboItems(Company, historyFile(QStringLiteral("Company.txt")));
    LoadComboItems(OneToMany, historyFile(QStringLiteral("OneToMany.txt")));
    LoadComboItems(ManyToOne, historyFile(QStringLiteral("ManyToOne.txt")));
}

void TOneModel::firepathChange()
{
    try {
        QString msg;
        if (CheckWebProject(firepath->text(), msg)) {
            treeshell->setEnabled(true);
            setTreeRoot(firepath->text() + QStringLiteral("/src/com"));
        } else {
            Dialogs::error(QStringLiteral("目录错误,") + msg, this);
        }
    } catch (...) {
        // A half-typed path is no reason to interrupt the user.
    }
}

void TOneModel::setTreeRoot(const QString &root)
{
    const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(root));
    if (clean == m_treeRoot && treeshell->topLevelItemCount() > 0)
        return;
    m_treeRoot = clean;
    treeshell->clear();
    if (!QFileInfo(clean).isDir())
        return;
    auto *top = newFolderItem(QFileInfo(clean).fileName(), clean);
    treeshell->addTopLevelItem(top);
    fillChildren(top);
    top->setExpanded(true);
}

// Folders are read when their node is first opened.
void TOneModel::fillChildren(QTreeWidgetItem *item)
{
    if (!item || item->data(0, filledRole).toBool())
        return;
    item->setData(0, filledRole, true);
    const QString path = item->data(0, pathRole).toString();
    const QFileInfoList dirs = QDir(path).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &dir : dirs)
        item->addChild(newFolderItem(dir.fileName(), path + QLatin1Char('/') + dir.fileName()));
    item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

void TOneModel::bsSkinButton8Click()
{
    QTreeWidgetItem *top = treeshell->topLevelItem(0);
    if (!top)
        return;
    const bool open = top->isExpanded();
    qDeleteAll(top->takeChildren());
    top->setData(0, filledRole, false);
    fillChildren(top);
    top->setExpanded(open);
}

void TOneModel::treeshellClick()
{
    QTreeWidgetItem *item = treeshell->currentItem();
    if (!item || !item->isSelected())
        return;
    const QString P = item->data(0, pathRole).toString();
    const QString D = QFileInfo(P).fileName();
    if (!D.startsWith(QLatin1String("domain")))
        return;

    const QString M = QFileInfo(P).path();
    if (QFileInfo(M + QStringLiteral("/action")).isDir()
        && !Dialogs::confirm(QStringLiteral("此模块已经存在，继续吗？"), Dialogs::Icon::Question, this))
        return;
    modelPath->setText(M);

    const QString rel = QDir(m_treeRoot).relativeFilePath(M);
    QString pack = QStringLiteral("com");
    if (rel != QLatin1String("."))
        pack += QLatin1Char('.') + rel.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('.'));
    modelPack->setText(pack);
    const QString S = QFileInfo(m_treeRoot).path();

    const QStringList javas = ListFiles(P, QStringLiteral("*.java"));
    if (javas.size() != 1) {
        Dialogs::error(P + QStringLiteral("目录下没有实体类或者有其他java文件!"), this);
        return;
    }

    const QString javaFile = javas.first();
    modelJava->setText(javaFile);
    const int dot = javaFile.lastIndexOf(QLatin1Char('.'));
    const QString C = dot < 0 ? javaFile : javaFile.left(dot);
    modelLargeName->setText(C);
    QString name = C;
    if (!name.isEmpty() && name.at(0) >= QLatin1Char('A') && name.at(0) <= QLatin1Char('Z'))
        name[0] = name.at(0).toLower();
    modelName->setText(name);
    ModelCNName->setText(name);

    const QString mapDir = S + QStringLiteral("/hibernatemap/");
    const QString springDir = S + QStringLiteral("/springconfig/");
    const QString H = mapDir + C + QStringLiteral(".hbm.xml");
    springPath->setText(springDir);
    hibernate->setText(mapDir);
    QDir().mkdir(springDir);
    QDir().mkdir(mapDir);

    if (!QFile::exists(H)) {
        const QString beside = P + QLatin1Char('/') + C + QStringLiteral(".hbm.xml");
        if (!QFile::exists(beside)) {
            Dialogs::error(H + QStringLiteral("不存在!"), this);
            return;
        }
        if (!QFile::rename(beside, H)) {
            Dialogs::error(beside + QStringLiteral("移动到") + H + QStringLiteral("失败!"), this);
            return;
        }
    }
    hibernateFileName->setText(H);
}

void TOneModel::mobileClick()
{
    mobilePath->setEnabled(mobile->isChecked());
}

bool TOneModel::CheckPage(QString &Msg)
{
    BasicPageInput page;
    page.ProjectPath = firepath->text();
    page.ModelPath = modelPath->text();
    page.ModelPack = modelPack->text();
    page.ModelJava = modelJava->text();
    page.ModelName = modelName->text();
    page.ModelLargeName = modelLargeName->text();
    page.HibernatePath = hibernate->text();
    page.SpringPath = springPath->text();
    page.HibernateFileName = hibernateFileName->text();
    page.ModelCNName = ModelCNName->text();
    page.Author = author->currentText();
    page.Company = Company->currentText();
    page.ChangeHibernate = changeHibernate->isChecked();
    page.Dynamic = dynamic->isChecked();
    page.OneToMany = OneToMany->currentText();
    page.ManyToOne = ManyToOne->currentText();
    page.Mobile = mobile->isChecked();
    page.MobilePath = mobilePath->text();
    const auto remember = [this] {
        rememberHistories({{author, QStringLiteral("author.txt")},
                           {Company, QStringLiteral("Company.txt")},
                           {OneToMany, QStringLiteral("OneToMany.txt")},
                           {ManyToOne, QStringLiteral("ManyToOne.txt")}});
    };
    return checkBasicPage(*m_model, page, Msg, remember, ModuleChanged);
}
