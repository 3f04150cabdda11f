#include "services/WebService.h"

#include "model/ModelLib.h"
#include "core/Common.h"
#include "core/Dialogs.h"
#include "core/ErrorLogsUnit.h"
#include "core/Errors.h"
#include "core/Addresses.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>

TWebServiceForm *WebServiceForm = nullptr;
ApplicationServer::ArrayOfApplication AppList;
ResourceServer::ArrayOfResources ModuleList;

namespace {

std::function<void(const QUrl &)> g_opener;
std::function<void(TWebServiceForm &)> g_shower;

const char *const noService = "连接不到webservice！";

// A log line that cannot be written must not turn the outcome around.
void log(const QString &line)
{
    tryWriteLog(line);
}

void deleteWebServiceForm()
{
    delete WebServiceForm;
    AppList.clear();
    ModuleList.clear();
}

// The services' namespaces end in the organisation's domain: without it
// nothing can be sent, and the user is told what is missing.
bool domainSet(QWidget *parent)
{
    try {
        Soap::serviceDomain();
        return true;
    } catch (const CoderError &e) {
        Dialogs::error(e.message(), parent);
        return false;
    }
}

QString applicationWsdl()
{
    return BrudelAddress + QStringLiteral("/services/ApplicationServer?wsdl");
}

QString resourceWsdl()
{
    return BrudelAddress + QStringLiteral("/services/ResourceServer?wsdl");
}

QLabel *caption(const QString &text, int left, int top, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->move(left, top);
    label->adjustSize();
    return label;
}

QComboBox *dropDown(const QString &name, int top, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setGeometry(114, top, 367, 21);
    box->setEditable(false);
    box->setMaxVisibleItems(10);
    box->view()->setWindowTitle(QStringLiteral("操作"));
    return box;
}

} // namespace

TWebServiceForm::TWebServiceForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      HTTPRIO(std::make_unique<Soap::THTTPRIO>()), HTTPRIO1(std::make_unique<Soap::THTTPRIO>())
{
    setObjectName(QStringLiteral("WebServiceForm"));
    setWindowTitle(QStringLiteral("生成完毕，保存菜单到数据库？"));
    setFixedSize(519, 259);

    caption(QStringLiteral("菜单名："), 60, 35, this);
    menuName = new QLineEdit(this);
    menuName->setObjectName(QStringLiteral("menuName"));
    menuName->setGeometry(114, 32, 367, 21);

    caption(QStringLiteral("所属系统："), 48, 71, this);
    apps = dropDown(QStringLiteral("apps"), 67, this);
    caption(QStringLiteral("所属模块："), 48, 111, this);
    models = dropDown(QStringLiteral("models"), 106, this);

    note = new QLabel(QStringLiteral("说明：\n1：保存成功后需要手动分配资源给角色，才能访问。\n"
                                     "2：添加菜单时不会对已经存在的菜单进行验证，因此当已经存在此菜单，请点取消。"),
                      this);
    note->setObjectName(QStringLiteral("note"));
    note->setGeometry(16, 130, 450, 39);
    note->setMinimumHeight(39);
    note->adjustSize();

    bsSkinButton3 = new QPushButton(QStringLiteral("确定"), this);
    bsSkinButton3->setObjectName(QStringLiteral("bsSkinButton3"));
    bsSkinButton3->setGeometry(349, 209, 75, 25);
    bsSkinButton3->setAutoDefault(false);
    bsSkinButton1 = new QPushButton(QStringLiteral("取消"), this);
    bsSkinButton1->setObjectName(QStringLiteral("bsSkinButton1"));
    bsSkinButton1->setGeometry(430, 209, 75, 25);
    bsSkinButton1->setAutoDefault(false);

    setTabOrder(menuName, apps);
    setTabOrder(apps, models);
    setTabOrder(models, bsSkinButton3);
    setTabOrder(bsSkinButton3, bsSkinButton1);

    connect(apps, &QComboBox::currentIndexChanged, this, [this] { appsChange(); });
    connect(bsSkinButton3, &QPushButton::clicked, this, [this] { bsSkinButton3Click(); });
    connect(bsSkinButton1, &QPushButton::clicked, this, [this] { bsSkinButton1Click(); });
}

TWebServiceForm::~TWebServiceForm()
{
    if (WebServiceForm == this)
        WebServiceForm = nullptr;
}

void TWebServiceForm::setModel(TModelCode *model)
{
    m_model = model;
}

TModelCode *TWebServiceForm::Model() const
{
    return m_model;
}

void TWebServiceForm::setOpener(std::function<void(const QUrl &)> opener)
{
    g_opener = std::move(opener);
}

QString TWebServiceForm::moduleQuery(const QString &appid)
{
    QString literal = appid;
    literal.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QStringLiteral("from Resources  t where t.application.appid = '") + literal + QLatin1Char('\'');
}

QString TWebServiceForm::menuAddress(const QString &modelName)
{
    return QStringLiteral("/") + modelName + QStringLiteral("LoadAction.do?action=showList");
}

void TWebServiceForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    FormShow();
}

void TWebServiceForm::FormShow()
{
    if (BrudelAddress.isEmpty()) {
        Dialogs::error(QStringLiteral("config.ini中没有设置brudel地址！"), this);
        return;
    }
    if (!domainSet(this))
        return;
    try {
        auto port = ApplicationServer::GetApplicationServerPortType(true, applicationWsdl(), HTTPRIO.get());
        ApplicationServer::ArrayOfApplication list = port->getAll();
        {
            const QSignalBlocker block(apps);
            apps->clear();
            for (const auto &app : list)
                apps->addItem(app ? app->appname.get() : QString());
            apps->setCurrentIndex(-1);
        }
        m_listedApp = -1;
        AppList = list;
        const TModelCode *M = Model();
        menuName->setText(M ? M->ModelCNName : QString());
    } catch (...) {
        log(QStringLiteral("读取系统列表时发生异常！"));
        Dialogs::error(QString::fromUtf8(noService), this);
    }
}

void TWebServiceForm::appsChange()
{
    const int i = apps->currentIndex();
    if (i < 0 || i >= AppList.size() || !AppList.at(i))
        return;
    // The modules listed stay those of the system shown: when they cannot be
    // read, the system whose modules they are is shown again.
    const auto keepListed = [this] {
        const QSignalBlocker block(apps);
        apps->setCurrentIndex(m_listedApp);
    };
    if (!domainSet(this)) {
        keepListed();
        return;
    }
    try {
        auto port = ResourceServer::GetResourceServerPortType(true, resourceWsdl(), HTTPRIO1.get());
        ResourceServer::ArrayOfResources list = port->queryHql(moduleQuery(AppList.at(i)->appid));
        models->clear();
        for (const auto &r : list)
            models->addItem(r ? r->resourcename.get() : QString());
        models->setCurrentIndex(-1);
        ModuleList = list;
        m_listedApp = i;
    } catch (...) {
        log(QStringLiteral("读取模块列表时发生异常！"));
        Dialogs::error(QString::fromUtf8(noService), this);
        keepListed();
    }
}

void TWebServiceForm::bsSkinButton3Click()
{
    const int a = apps->currentIndex();
    if (a < 0 || a >= AppList.size() || !AppList.at(a)) {
        Dialogs::error(QStringLiteral("选择所属系统！"), this);
        return;
    }
    if (!domainSet(this))
        return;
    const auto app = AppList.at(a);
    const QString name = menuName->text();
    QString parentId, moduleName, summary;
    const int m = models->currentIndex();
    if (m < 0 || m >= ModuleList.size() || !ModuleList.at(m)) {
        if (!Dialogs::confirm(QStringLiteral("没有选择所属模块，将作为顶级菜单添加到系统下！\r\n是否继续?"),
                              Dialogs::Icon::Question, this))
            return;
        summary = QStringLiteral("[系统]") + app->apptitle.get() + QStringLiteral("的顶级菜单:") + name;
    } else {
        parentId = ModuleList.at(m)->resourceid;
        moduleName = ModuleList.at(m)->resourcename;
        summary = QStringLiteral("[系统]") + app->apptitle.get() + QStringLiteral("的菜单:") + moduleName
                  + QStringLiteral("的子菜单:") + name;
    }
    const TModelCode *M = Model();
    try {
        auto port = ResourceServer::GetResourceServerPortType(true, resourceWsdl(), HTTPRIO1.get());
        port->add1(EncodeText(name), QString(), app->appid, parentId, menuAddress(M ? M->ModelName : QString()));
    } catch (...) {
        log(QStringLiteral("添加菜单时发生异常！"));
        Dialogs::error(QString::fromUtf8(noService), this);
        return;
    }
    // The menu is stored from here on: what follows only reports it.
    log(QStringLiteral("添加菜单") + name + QStringLiteral("到") + app->apptitle.get() + QStringLiteral("系统的")
        + moduleName + QStringLiteral("模块下"));
    Dialogs::info(QStringLiteral("保存成功为：\r\n") + summary + QStringLiteral("\r\n请登录系统为角色分配资源！"), this);
    const QUrl address = QUrl::fromUserInput(BrudelAddress);
    if (g_opener)
        g_opener(address);
    else
        QDesktopServices::openUrl(address);
    accept();
}

void TWebServiceForm::bsSkinButton1Click()
{
    reject();
}

void setWebServiceFormShower(std::function<void(TWebServiceForm &)> shower)
{
    g_shower = std::move(shower);
}

void showWebServiceForm(TModelCode *model)
{
    if (!WebServiceForm) {
        WebServiceForm = new TWebServiceForm();
        qAddPostRoutine(deleteWebServiceForm);
    }
    WebServiceForm->setModel(model);
    if (g_shower)
        g_shower(*WebServiceForm);
    else
        WebServiceForm->exec();
}
