#include "project/newFrames.h"

#include "project/SecretBox.h"
#include "core/Common.h"
#include "core/HistoryBoxes.h"
#include "core/Dialogs.h"
#include "core/Errors.h"
#include "core/Gbk.h"
#include "core/Ini.h"
#include "core/ProgramDir.h"
#include "core/SafeCall.h"

#include <QComboBox>
#include <QGroupBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>

namespace {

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

// The unusable secret service is told once per run.
bool g_toldNoSecrets = false;

void tellNoSecrets(QWidget *parent)
{
    if (g_toldNoSecrets)
        return;
    g_toldNoSecrets = true;
    Dialogs::message(QStringLiteral("提示"),
                     QStringLiteral("系统的密钥服务不可用，数据库密码不会被记住。"),
                     Dialogs::Icon::Warning, Dialogs::Ok, Dialogs::Ok, parent);
}

} // namespace

QString jdbcEncryptValue()
{
    // The framework's key for its connection settings: a setting of our own,
    // "jdbcencrypt" in section "server", with the framework's value as default.
    const QString config = programFile(QStringLiteral("config.ini"));
    QString value;
    if (QFileInfo::exists(config))
        value = IniFile::read(config, QStringLiteral("server"), QStringLiteral("jdbcencrypt"));
    return value.isEmpty() ? QStringLiteral("bHVuYQ\\=\\=") : value;
}

QStringList projectConfigLines(const QString &dialect, const QString &url, const QString &username,
                               const QString &password, const QString &driver, const QString &webservice)
{
    const bool oracle = url.indexOf(QLatin1String("oracle"), 0, Qt::CaseSensitive) >= 1;
    return {
        QStringLiteral("hibernate.dialect=") + dialect,
        oracle ? QStringLiteral("lobHandler=oracleLobHandler") : QStringLiteral("lobHandler=defaultLobHandler"),
        QStringLiteral("jdbc.url=") + url,
        QStringLiteral("jdbc.encrypt=") + jdbcEncryptValue(),
        QStringLiteral("jdbc.username=") + username,
        QStringLiteral("jdbc.password=") + password,
        QStringLiteral("jdbc.driverClassName=") + driver,
        QStringLiteral("sso.webservice.url=") + webservice,
    };
}

bool holdsWebProject(const QString &folder)
{
    return QFileInfo::exists(folder + QStringLiteral("/WebRoot"))
           || QFileInfo::exists(folder + QStringLiteral("/src/config.properties"));
}

TNewProForm::TNewProForm(QWidget *parent)
    : DownPage(parent)
{
    setObjectName(QStringLiteral("NewProForm"));
    resize(812, 553);
    parts.build(this, QStringLiteral("新建项目"), QStringLiteral("配置"), QStringLiteral("开始"),
                QStringLiteral("创建新的项目"));
    QWidget *panel = parts.bsSkinExPanel1;

    propath = new DirectoryEdit(panel);
    propath->setObjectName(QStringLiteral("propath"));
    propath->setGeometry(118, 33, 263, 18);
    newFieldLabel(QStringLiteral("项目目录："), panel, propath->geometry());

    proname = new QLineEdit(panel);
    proname->setObjectName(QStringLiteral("proname"));
    proname->setGeometry(535, 33, 242, 21);
    newFieldLabel(QStringLiteral("项目名称："), panel, proname->geometry());

    const struct
    {
        QComboBox *&box;
        const char *name;
        QRect geometry;
        const char *label;
    } boxes[] = {
        {drivers, "drivers", {118, 59, 263, 21}, "数据库驱动："},
        {url, "url", {535, 61, 244, 21}, "数据库连接语句："},
        {username, "username", {118, 89, 263, 21}, "数据库账号："},
        {password, "password", {535, 90, 244, 21}, "数据库密码："},
        {dialect, "dialect", {535, 117, 244, 21}, "数据库方言："},
        {webservice, "webservice", {119, 118, 263, 21}, "webservice："},
    };
    for (const auto &b : boxes) {
        b.box = newHistoryBox(QLatin1String(b.name), panel, b.geometry);
        newFieldLabel(QString::fromUtf8(b.label), panel, b.geometry);
    }
    password->lineEdit()->setEchoMode(QLineEdit::Password);
    password->setItemDelegate(new MaskedDelegate(password));

    // The page's own start button follows the last field, before the status bar's.
    setTabChain({propath, proname, drivers, url, username, password, dialect, webservice, parts.updatePro});

    connectGuarded(parts.updatePro, &QPushButton::clicked, this, &TNewProForm::updateProClick);
}

void TNewProForm::LoadHistory()
{
    if (jobRunning())
        return;
    reloadComboItems(drivers, historyFile(QStringLiteral("driver.txt")));
    reloadComboItems(url, historyFile(QStringLiteral("url.txt")));
    reloadComboItems(username, historyFile(QStringLiteral("username.txt")));

    const QString passwords = historyFile(QStringLiteral("password.txt"));
    m_unopened.clear();
    {
        KeepTypedText keep(password);
        if (QFileInfo(passwords).isFile()) {
            LoadComboItems(password, passwords);
            bool unopened = false;
            for (int i = password->count() - 1; i >= 0; --i) {
                const QString line = password->itemText(i);
                if (!SecretBox::isSealed(line))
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
            if (unopened && SecretBox::unavailable())
                tellNoSecrets(this);
        }
    }

    reloadComboItems(webservice, historyFile(QStringLiteral("webservice.txt")));
    reloadComboItems(dialect, historyFile(QStringLiteral("dialect.txt")));
}

NewProSettings TNewProForm::readSettings() const
{
    return {propath->text(),           proname->text(),       drivers->currentText(),
            url->currentText(),        username->currentText(), password->currentText(),
            webservice->currentText(), dialect->currentText()};
}

void TNewProForm::updateProClick()
{
    const NewProSettings s = readSettings();
    if (!checkClickFields({{s.propath, "请输入项目目录！"},
                           {s.proname, "请输入项目名称！"},
                           {s.drivers, "请选择数据库驱动！"},
                           {s.url, "请输入数据库连接语句！"},
                           {s.username, "请输入数据库用户名！"},
                           {s.webservice, "请输入webservice地址！"},
                           {s.dialect, "请输入数据库方言！"}},
                          s.proname, this))
        return;

    // The package would replace the project's own web.xml, settings and the rest.
    if (holdsWebProject(s.propath) && !confirmOverwriteProject(s.propath, this))
        return;

    if (!QFileInfo(s.propath).isDir()
        && Dialogs::message(QStringLiteral("提示"), QStringLiteral("项目目录不存在，要创建吗？"),
                            Dialogs::Icon::Question, Dialogs::Ok | Dialogs::Cancel, Dialogs::Ok, this)
               == Dialogs::Ok)
        makeFolder(s.propath);

    if (s.password.isEmpty()
        && Dialogs::message(QStringLiteral("提示"), QStringLiteral("数据库密码未输入，继续吗？"),
                            Dialogs::Icon::Question, Dialogs::Ok | Dialogs::Cancel, Dialogs::Ok, this)
               != Dialogs::Ok)
        return;

    // Throws while another download job is alive; the click ends there.
    startJob(QStringLiteral("baseweb"), s.propath, false, [this, s](bool ok) { ConfigProject(ok, s); });
}

void TNewProForm::savePasswords()
{
    QStringList lines;
    const QStringList items = boxItems(password);
    for (const QString &item : items) {
        QString sealed;
        if (!SecretBox::seal(item, sealed)) {
            // Never in the clear: without the secret service the file stays as it was.
            tellNoSecrets(this);
            return;
        }
        lines << sealed;
    }
    Gbk::writeLines(historyFile(QStringLiteral("password.txt")), lines + m_unopened);
}

void TNewProForm::ConfigProject(bool ok, const NewProSettings &s)
{
    rememberText(drivers, s.drivers);
    rememberText(url, s.url);
    rememberText(username, s.username);
    rememberText(password, s.password);
    rememberText(webservice, s.webservice);
    rememberText(dialect, s.dialect);
    Gbk::writeLines(historyFile(QStringLiteral("driver.txt")), boxItems(drivers));
    Gbk::writeLines(historyFile(QStringLiteral("url.txt")), boxItems(url));
    Gbk::writeLines(historyFile(QStringLiteral("username.txt")), boxItems(username));
    savePasswords();
    Gbk::writeLines(historyFile(QStringLiteral("webservice.txt")), boxItems(webservice));
    Gbk::writeLines(historyFile(QStringLiteral("dialect.txt")), boxItems(dialect));

    if (!ok) {
        // The template never arrived whole: the folder, perhaps a real
        // project, stays as it is.
        parts.updatePro->setEnabled(true);
        Dialogs::error(templateFailedText(QStringLiteral("项目未配置")), this);
        return;
    }

    const QString &project = s.propath;
    AddLog(QStringLiteral("更新完毕，开始配置文件..."));
    const QString config = project + QStringLiteral("/src/config.properties");
    if (!QFileInfo::exists(config))
        AddLog(QStringLiteral("config.properties文件不存在..创建"));
    // The error names the key only: the value may be a password.
    Gbk::writeStrictLines(config, projectConfigLines(s.dialect, s.url, s.username, s.password, s.drivers, s.webservice),
                          [](const QString &line) {
                              return QStringLiteral("文本无法以GBK保存：") + line.section(QLatin1Char('='), 0, 0);
                          });
    AddLog(QStringLiteral("config.properties修改完毕"));

    ReplaceInFile(project + QStringLiteral("/.mymetadata"), QStringLiteral("base"), xmlText(s.proname));
    AddLog(QStringLiteral(".mymetadata修改完毕"));
    ReplaceInFile(project + QStringLiteral("/.project"), QStringLiteral("base"), xmlText(s.proname));
    AddLog(QStringLiteral(".project修改完毕"));

    parts.updatePro->setEnabled(true);

    const QString package = project + QStringLiteral("/src/com/tavrin/") + s.proname;
    if (!QFileInfo(package).isDir()) {
        makeFolder(package);
        AddLog(QStringLiteral("创建目录") + package);
    }
    const QString pages = project + QStringLiteral("/WebRoot/pages");
    if (!QFileInfo(pages).isDir()) {
        makeFolder(pages);
        AddLog(QStringLiteral("创建目录") + pages);
    }

    Dialogs::message(QStringLiteral("提示"), QStringLiteral("创建完成！"), Dialogs::Icon::Information,
                     Dialogs::Ok, Dialogs::Ok, this);
    openFolder(project);
}
