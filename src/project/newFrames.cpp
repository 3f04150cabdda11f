#include "project/newFrames.h"

#include "project/SecretBox.h"
#include "project/UpdateToolForApi.h"
#include "shell/Common.h"
#include "shell/Dialogs.h"
#include "shell/Errors.h"
#include "shell/Gbk.h"
#include "shell/Ini.h"
#include "shell/ProgramDir.h"
#include "shell/SafeCall.h"
#include "shell/main.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>

namespace {

QString HistoryFile(const QString &Name)
{
    return ProgramFile(QStringLiteral("res/box/") + Name);
}

// Shows list entries as dots, as the password field itself does.
class MaskedDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant &value, const QLocale &) const override
    {
        return QString(value.toString().size(), QChar(0x25CF));
    }
};

QStringList Items(const QComboBox *Box)
{
    QStringList items;
    for (int i = 0; i < Box->count(); ++i)
        items << Box->itemText(i);
    return items;
}

// The text becomes the list's last item unless it is empty or already there.
void Remember(QComboBox *Box)
{
    const QString text = Box->currentText();
    if (text.isEmpty())
        return;
    if (Items(Box).contains(text, Qt::CaseInsensitive))
        return;
    // Adding to an editable box's list must not change what it shows.
    Box->addItem(text);
    Box->setEditText(text);
}

// The unusable secret service is told once per run.
bool g_toldNoSecrets = false;

void TellNoSecrets(QWidget *parent)
{
    if (g_toldNoSecrets)
        return;
    g_toldNoSecrets = true;
    Dialogs::message(QStringLiteral("提示"),
                     QStringLiteral("系统的密钥服务不可用，数据库密码不会被记住。"),
                     Dialogs::Icon::Warning, Dialogs::Ok, Dialogs::Ok, parent);
}

void MakeFolder(const QString &path)
{
    if (!QDir().mkpath(path))
        throw CoderError(QStringLiteral("无法创建目录：") + path);
}

} // namespace

QString JdbcEncryptValue()
{
    // The framework's key for its connection settings: a setting of our own,
    // "jdbcencrypt" in section "server", with the framework's value as default.
    const QString config = ProgramFile(QStringLiteral("config.ini"));
    QString value;
    if (QFileInfo::exists(config))
        value = IniFile::read(config, QStringLiteral("server"), QStringLiteral("jdbcencrypt"));
    return value.isEmpty() ? QStringLiteral("bHVuYQ\\=\\=") : value;
}

QStringList ProjectConfigLines(const QString &dialect, const QString &url, const QString &username,
                               const QString &password, const QString &driver, const QString &webservice)
{
    const bool oracle = url.indexOf(QLatin1String("oracle"), 0, Qt::CaseSensitive) >= 1;
    return {
        QStringLiteral("hibernate.dialect=") + dialect,
        oracle ? QStringLiteral("lobHandler=oracleLobHandler") : QStringLiteral("lobHandler=defaultLobHandler"),
        QStringLiteral("jdbc.url=") + url,
        QStringLiteral("jdbc.encrypt=") + JdbcEncryptValue(),
        QStringLiteral("jdbc.username=") + username,
        QStringLiteral("jdbc.password=") + password,
        QStringLiteral("jdbc.driverClassName=") + driver,
        QStringLiteral("sso.webservice.url=") + webservice,
    };
}

TNewProForm::TNewProForm(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("NewProForm"));
    resize(812, 553);
    parts.Build(this, QStringLiteral("新建项目"), QStringLiteral("配置"), QStringLiteral("开始"),
                QStringLiteral("创建新的项目"));
    QWidget *panel = parts.bsSkinExPanel1;

    auto label = [panel](const QString &text, int x, int y, int height) {
        auto *l = new QLabel(text, panel);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setGeometry(x - 114, y, 110, height);
    };
    auto box = [panel](const char *name) {
        auto *b = new QComboBox(panel);
        b->setObjectName(QLatin1String(name));
        b->setEditable(true);
        b->setInsertPolicy(QComboBox::NoInsert);
        b->setDuplicatesEnabled(true);
        b->setMaxVisibleItems(5);
        b->view()->setWindowTitle(QStringLiteral("操作"));
        return b;
    };

    propath = new TDirectoryEdit(panel);
    propath->setObjectName(QStringLiteral("propath"));
    propath->setGeometry(118, 33, 263, 18);
    label(QStringLiteral("项目目录："), 118, 33, 18);

    proname = new QLineEdit(panel);
    proname->setObjectName(QStringLiteral("proname"));
    proname->setGeometry(535, 33, 242, 21);
    label(QStringLiteral("项目名称："), 535, 33, 21);

    drivers = box("drivers");
    drivers->setGeometry(118, 59, 263, 21);
    label(QStringLiteral("数据库驱动："), 118, 59, 21);

    url = box("url");
    url->setGeometry(535, 61, 244, 21);
    label(QStringLiteral("数据库连接语句："), 535, 61, 21);

    username = box("username");
    username->setGeometry(118, 89, 263, 21);
    label(QStringLiteral("数据库账号："), 118, 89, 21);

    password = box("password");
    password->setGeometry(535, 90, 244, 21);
    password->lineEdit()->setEchoMode(QLineEdit::Password);
    password->setItemDelegate(new MaskedDelegate(password));
    label(QStringLiteral("数据库密码："), 535, 90, 21);

    dialect = box("dialect");
    dialect->setGeometry(535, 117, 244, 21);
    label(QStringLiteral("数据库方言："), 535, 117, 21);

    webservice = box("webservice");
    webservice->setGeometry(119, 118, 263, 21);
    label(QStringLiteral("webservice："), 119, 118, 21);

    QWidget *order[] = {propath, proname, drivers, url, username, password, dialect, webservice};
    for (int i = 0; i + 1 < int(std::size(order)); ++i)
        setTabOrder(order[i], order[i + 1]);

    connect(parts.updatePro, &QPushButton::clicked, this, [this] { RunGuarded([this] { updateProClick(); }); });
}

void TNewProForm::LoadHistory()
{
    LoadComboItems(drivers, HistoryFile(QStringLiteral("driver.txt")));
    LoadComboItems(url, HistoryFile(QStringLiteral("url.txt")));
    LoadComboItems(username, HistoryFile(QStringLiteral("username.txt")));

    const QString passwords = HistoryFile(QStringLiteral("password.txt"));
    m_unopened.clear();
    if (QFileInfo(passwords).isFile()) {
        LoadComboItems(password, passwords);
        bool unopened = false;
        for (int i = password->count() - 1; i >= 0; --i) {
            const QString line = password->itemText(i);
            if (!SecretBox::IsSealed(line))
                continue; // an old plain entry; sealed at the next save
            QString plain;
            if (SecretBox::Open(line, plain)) {
                password->setItemText(i, plain);
            } else {
                m_unopened.prepend(line);
                password->removeItem(i);
                unopened = true;
            }
        }
        if (password->count() > 0)
            password->setCurrentIndex(0);
        if (unopened && SecretBox::Unavailable())
            TellNoSecrets(this);
    }

    LoadComboItems(webservice, HistoryFile(QStringLiteral("webservice.txt")));
    LoadComboItems(dialect, HistoryFile(QStringLiteral("dialect.txt")));
}

void TNewProForm::updateProClick()
{
    struct Field
    {
        QString text;
        const char *message;
    };
    const Field fields[] = {
        {propath->text(), "请输入项目目录！"},
        {proname->text(), "请输入项目名称！"},
        {drivers->currentText(), "请选择数据库驱动！"},
        {url->currentText(), "请输入数据库连接语句！"},
        {username->currentText(), "请输入数据库用户名！"},
        {webservice->currentText(), "请输入webservice地址！"},
        {dialect->currentText(), "请输入数据库方言！"},
    };
    for (const Field &f : fields) {
        if (f.text.isEmpty()) {
            Dialogs::message(QStringLiteral("提示"), QString::fromUtf8(f.message), Dialogs::Icon::Error,
                             Dialogs::Ok, Dialogs::Ok, this);
            return;
        }
    }

    const QString project = propath->text();
    if (!QFileInfo(project).isDir()
        && Dialogs::message(QStringLiteral("提示"), QStringLiteral("项目目录不存在，要创建吗？"),
                            Dialogs::Icon::Question, Dialogs::Ok | Dialogs::Cancel, Dialogs::Ok, this)
               == Dialogs::Ok)
        MakeFolder(project);

    if (password->currentText().isEmpty()
        && Dialogs::message(QStringLiteral("提示"), QStringLiteral("数据库密码未输入，继续吗？"),
                            Dialogs::Icon::Question, Dialogs::Ok | Dialogs::Cancel, Dialogs::Ok, this)
               != Dialogs::Ok)
        return;

    // Throws while another download job is alive; the click ends there.
    auto *tool = new TDownTool;
    tool->pakName = QStringLiteral("baseweb");
    tool->projectPath = project;
    tool->serverUrl = CoderPath;
    tool->isUpdate = false;
    connect(tool, &TDownTool::OnDownBegin, this, &TNewProForm::DownBegin);
    connect(tool, &TDownTool::OnDownWork, this, &TNewProForm::DownWork);
    connect(tool, &TDownTool::OnUnzipBegin, this, &TNewProForm::UnzipBegin);
    connect(tool, &TDownTool::OnFileWork, this, &TNewProForm::FileWork);
    connect(tool, &TDownTool::OnLog, this, &TNewProForm::AddLog);
    connect(tool, &TDownTool::OnFinish, this, [this] {
        // A failed step is shown; the page is ready for another try.
        if (!RunGuarded([this] { ConfigProject(); }))
            parts.updatePro->setEnabled(true);
    });
    parts.updatePro->setEnabled(false);
    tool->Start();
}

void TNewProForm::SavePasswords()
{
    QStringList lines;
    const QStringList items = Items(password);
    for (const QString &item : items) {
        QString sealed;
        if (!SecretBox::Seal(item, sealed)) {
            // Never in the clear: without the secret service the file stays as it was.
            TellNoSecrets(this);
            return;
        }
        lines << sealed;
    }
    Gbk::writeLines(HistoryFile(QStringLiteral("password.txt")), lines + m_unopened);
}

void TNewProForm::ConfigProject()
{
    QComboBox *const boxes[] = {drivers, url, username, password, webservice, dialect};
    for (QComboBox *b : boxes)
        Remember(b);
    Gbk::writeLines(HistoryFile(QStringLiteral("driver.txt")), Items(drivers));
    Gbk::writeLines(HistoryFile(QStringLiteral("url.txt")), Items(url));
    Gbk::writeLines(HistoryFile(QStringLiteral("username.txt")), Items(username));
    SavePasswords();
    Gbk::writeLines(HistoryFile(QStringLiteral("webservice.txt")), Items(webservice));
    Gbk::writeLines(HistoryFile(QStringLiteral("dialect.txt")), Items(dialect));

    const QString project = propath->text();
    AddLog(QStringLiteral("更新完毕，开始配置文件..."));
    const QString config = project + QStringLiteral("/src/config.properties");
    if (!QFileInfo::exists(config))
        AddLog(QStringLiteral("config.properties文件不存在..创建"));
    QByteArray bytes;
    for (const QString &line : ProjectConfigLines(dialect->currentText(), url->currentText(),
                                                  username->currentText(), password->currentText(),
                                                  drivers->currentText(), webservice->currentText())) {
        bool ok = false;
        bytes += Gbk::encode(line, &ok);
        if (!ok)
            throw CoderError(QStringLiteral("文本无法以GBK保存：") + line.section(QLatin1Char('='), 0, 0));
        bytes += "\r\n";
    }
    Gbk::writeFileAtomically(config, bytes);
    AddLog(QStringLiteral("config.properties修改完毕"));

    ReplaceInFile(project + QStringLiteral("/.mymetadata"), QStringLiteral("base"), proname->text());
    AddLog(QStringLiteral(".mymetadata修改完毕"));
    ReplaceInFile(project + QStringLiteral("/.project"), QStringLiteral("base"), proname->text());
    AddLog(QStringLiteral(".project修改完毕"));

    parts.updatePro->setEnabled(true);

    const QString package = project + QStringLiteral("/src/com/tavrin/") + proname->text();
    if (!QFileInfo(package).isDir()) {
        MakeFolder(package);
        AddLog(QStringLiteral("创建目录") + package);
    }
    const QString pages = project + QStringLiteral("/WebRoot/pages");
    if (!QFileInfo(pages).isDir()) {
        MakeFolder(pages);
        AddLog(QStringLiteral("创建目录") + pages);
    }

    Dialogs::message(QStringLiteral("提示"), QStringLiteral("创建完成！"), Dialogs::Icon::Information,
                     Dialogs::Ok, Dialogs::Ok, this);
    OpenFolder(project);
}

void TNewProForm::DownBegin()
{
    parts.bsSkinGauge1->SetMaxValue(100);
    parts.bsSkinGauge1->SetValue(0);
    parts.bsSkinGauge1->SetProgressText(QStringLiteral("下载中..."));
}

void TNewProForm::DownWork(int count)
{
    parts.bsSkinGauge1->SetValue(count);
}

void TNewProForm::UnzipBegin(int count)
{
    parts.bsSkinGauge1->SetMaxValue(count);
    parts.bsSkinGauge1->SetValue(0);
    parts.bsSkinGauge1->SetProgressText(QStringLiteral("解压中..."));
}

void TNewProForm::FileWork(int index)
{
    parts.bsSkinGauge1->SetValue(index);
}

void TNewProForm::AddLog(const QString &msg)
{
    parts.AppendLog(msg);
}
