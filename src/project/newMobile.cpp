#include "project/newMobile.h"

#include "core/Common.h"
#include "core/HistoryBoxes.h"
#include "core/Dialogs.h"
#include "core/Errors.h"
#include "core/Gbk.h"
#include "core/ProgramDir.h"
#include "core/SafeCall.h"
#include "core/XmlEncoding.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace MobileProject {

namespace {

const QChar dq(QLatin1Char('"'));

QString Package(const QString &name)
{
    return QStringLiteral("com.tavrin.mobile.") + name;
}

// Text inside a double-quoted script string of the start page: it stays one
// string whatever was typed, and cannot end the page's script element.
QString scriptText(QString text)
{
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(dq, QStringLiteral("\\\""));
    text.replace(QStringLiteral("</"), QStringLiteral("<\\/"));
    return text;
}

// Text of an Android string resource: the application shows what was typed.
QString resourceText(QString text)
{
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(dq, QStringLiteral("\\\""));
    text.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    text.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    text.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    text.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    if (text.startsWith(QLatin1Char('@')) || text.startsWith(QLatin1Char('?')))
        text.prepend(QLatin1Char('\\'));
    return text;
}

QString notGbkText(const QString &text)
{
    return QStringLiteral("文本无法以GBK保存：") + text;
}

} // namespace

bool holdsAndroidProject(const QString &folder)
{
    return QFileInfo::exists(folder + QStringLiteral("/AndroidManifest.xml"));
}

QString activityName(const QString &name)
{
    QString activity = name;
    if (!activity.isEmpty()) {
        const QChar first = activity.at(0);
        if (first >= QLatin1Char('a') && first <= QLatin1Char('z'))
            activity[0] = first.toUpper();
    }
    return activity + QStringLiteral("Activity");
}

QStringList activityLines(const QString &name)
{
    return {
        QStringLiteral("package ") + Package(name) + QStringLiteral(";"),
        QString(),
        QStringLiteral("import org.apache.cordova.DroidGap;"),
        QStringLiteral("import android.os.Bundle;"),
        QString(),
        QStringLiteral("public class ") + activityName(name) + QStringLiteral(" extends DroidGap {"),
        QString(),
        QStringLiteral("@Override"),
        QStringLiteral("    public void onCreate(Bundle savedInstanceState) {"),
        QStringLiteral("         super.onCreate(savedInstanceState);"),
        QStringLiteral("         super.loadUrl(") + dq + QStringLiteral("file:///android_asset/www/index.html") + dq
            + QStringLiteral(");"),
        QStringLiteral("    }"),
        QStringLiteral("}"),
    };
}

QStringList buildConfigLines(const QString &name)
{
    return {
        QStringLiteral("package ") + Package(name) + QStringLiteral(";"),
        QString(),
        QStringLiteral("public final class BuildConfig {"),
        QStringLiteral("   public final static boolean DEBUG = true;"),
        QStringLiteral("}"),
    };
}

QStringList rLines(const QString &name)
{
    return {
        QStringLiteral("package ") + Package(name) + QStringLiteral(";"),
        QString(),
        QStringLiteral("public final class R {"),
        QStringLiteral("   public static final class attr {"),
        QStringLiteral("   }"),
        QStringLiteral("   public static final class drawable {"),
        QStringLiteral("       public static final int ic_launcher=0x7f020000;"),
        QStringLiteral("   }"),
        QStringLiteral("   public static final class layout {"),
        QStringLiteral("       public static final int main=0x7f030000;"),
        QStringLiteral("   }"),
        QStringLiteral("   public static final class string {"),
        QStringLiteral("       public static final int app_name=0x7f050001;"),
        QStringLiteral("       public static final int hello=0x7f050000;"),
        QStringLiteral("   }"),
        QStringLiteral("   public static final class xml {"),
        QStringLiteral("       public static final int cordova=0x7f040000;"),
        QStringLiteral("       public static final int plugins=0x7f040001;"),
        QStringLiteral("   }"),
        QStringLiteral("}"),
    };
}

QStringList indexLines(const Settings &s)
{
    QString codes = QStringLiteral("$.appcode = ") + dq + scriptText(s.appCode) + dq + QStringLiteral(";");
    if (!s.ModelCode.isEmpty())
        codes += QStringLiteral("$.modelcode=") + dq + scriptText(s.ModelCode) + dq + QStringLiteral(";");
    const QString logins = QStringLiteral("$.loginUrlN = ") + dq + scriptText(s.loginUrlN) + QStringLiteral("&mobile=1")
                           + dq + QStringLiteral(",$.loginUrlW = ") + dq + scriptText(s.loginUrlW)
                           + QStringLiteral("&mobile=1") + dq + QStringLiteral(";");
    const QString title = QStringLiteral("$(") + dq + QStringLiteral(".apptitle") + dq + QStringLiteral(").html(") + dq
                          + scriptText(s.chName) + dq + QStringLiteral(");");
    return {codes, logins, title};
}

QString stringsLine(const Settings &s)
{
    return QStringLiteral("<string name=") + dq + QStringLiteral("app_name") + dq + QStringLiteral(">")
           + resourceText(s.chName) + QStringLiteral("</string>");
}

void writeGbkLines(const QString &path, const QStringList &lines)
{
    Gbk::writeStrictLines(path, lines, notGbkText);
}

void replaceLines(const QString &path, const QList<QPair<int, QString>> &lines, bool asDeclaredXml)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw CoderError(QStringLiteral("无法读取文件：") + path);
    QList<QByteArray> raw = Gbk::splitRawLines(file.readAll());
    if (file.error() != QFileDevice::NoError)
        throw CoderError(QStringLiteral("无法读取文件：") + path);
    file.close();

    int needed = 0;
    for (const auto &line : lines)
        needed = qMax(needed, line.first);
    if (raw.size() < needed)
        throw CoderError(path + QStringLiteral("不足%1行").arg(needed));
    // An XML file keeps the encoding it declares (an Android resource file is UTF-8).
    const QString codec = asDeclaredXml && !raw.isEmpty() ? XmlEncoding::codecOf(raw.first()) : QString();
    for (const auto &line : lines)
        raw[line.first - 1] = codec.isEmpty() ? Gbk::encodeStrict(line.second, notGbkText)
                                              : XmlEncoding::encode(line.second, codec, line.second);
    Gbk::writeFileAtomically(path, Gbk::joinLines(raw));
}

void configure(const Settings &s, const std::function<void(const QString &)> &log)
{
    if (s.ProjectPath.isEmpty())
        throw CoderError(QStringLiteral("请输入项目目录！"));
    QString Msg;
    if (!checkProjectName(s.Name, Msg))
        throw CoderError(Msg);
    const QString root = s.ProjectPath + QLatin1Char('/');
    const QString activity = activityName(s.Name);

    log(QStringLiteral("更新完毕，开始配置文件..."));

    ReplaceInFile(root + QStringLiteral(".project"), QStringLiteral("basemobile"), xmlText(s.Name));
    log(QStringLiteral(".project修改完毕"));

    const QString manifest = root + QStringLiteral("AndroidManifest.xml");
    ReplaceInFile(manifest, QStringLiteral(".basemobile") + dq, QStringLiteral(".") + xmlText(s.Name) + dq);
    ReplaceInFile(manifest, dq + QStringLiteral(".BasemobileActivity") + dq,
                  dq + QStringLiteral(".") + xmlText(activity) + dq);
    log(QStringLiteral("AndroidManifest.xml修改完毕"));

    const QString source = root + QStringLiteral("src/com/tavrin/mobile/") + s.Name;
    makeFolder(source);
    writeGbkLines(source + QLatin1Char('/') + activity + QStringLiteral(".java"), activityLines(s.Name));
    log(Package(s.Name) + QStringLiteral("ClassName生成完毕"));

    const QString gen = root + QStringLiteral("gen/com/tavrin/mobile/") + s.Name;
    makeFolder(gen);
    writeGbkLines(gen + QStringLiteral("/BuildConfig.java"), buildConfigLines(s.Name));
    log(QStringLiteral("com.tavrin.mobile.BuildConfig生成完毕"));

    writeGbkLines(gen + QStringLiteral("/R.java"), rLines(s.Name));
    log(QStringLiteral("com.tavrin.mobile.R生成完毕"));

    const QStringList index = indexLines(s);
    replaceLines(root + QStringLiteral("assets/www/index.html"),
                 {{72, index.at(0)}, {73, index.at(1)}, {74, index.at(2)}});
    log(s.ProjectPath + QStringLiteral("/assets/www/index.html修改完毕"));

    replaceLines(root + QStringLiteral("res/values/strings.xml"), {{6, stringsLine(s)}}, true);
}

} // namespace MobileProject

// ---------------------------------------------------------------------------

TMobileFream::TMobileFream(QWidget *parent)
    : DownPage(parent)
{
    setObjectName(QStringLiteral("MobileFream"));
    resize(898, 535);
    parts.build(this, QStringLiteral("新建项目"), QStringLiteral("配置"), QStringLiteral("开始"),
                QStringLiteral("创建新的项目"));
    QWidget *panel = parts.bsSkinExPanel1;

    auto edit = [panel](const char *name, const QRect &geometry, const char *label) {
        auto *e = new QLineEdit(panel);
        e->setObjectName(QLatin1String(name));
        e->setGeometry(geometry);
        newFieldLabel(QString::fromUtf8(label), panel, geometry);
        return e;
    };
    propath = new DirectoryEdit(panel);
    propath->setObjectName(QStringLiteral("propath"));
    propath->setGeometry(118, 33, 263, 18);
    newFieldLabel(QStringLiteral("项目目录："), panel, propath->geometry());
    proname = edit("proname", {535, 33, 242, 21}, "项目名称：");
    auto *note = new QLabel(QStringLiteral("(小写)"), panel);
    note->setGeometry(proname->geometry().right() + 5, 33, 50, 21);
    loginUrlN = newHistoryBox(QStringLiteral("loginUrlN"), panel, {535, 61, 244, 21});
    newFieldLabel(QStringLiteral("登录地址(内)："), panel, loginUrlN->geometry());
    proChName = edit("proChName", {118, 59, 263, 21}, "项目中文名：");
    appCode = edit("appCode", {118, 92, 263, 21}, "对应系统编码：");
    modelCode = edit("modelCode", {118, 119, 263, 21}, "对应模块编码：");
    loginUrlW = newHistoryBox(QStringLiteral("loginUrlW"), panel, {535, 95, 244, 21});
    newFieldLabel(QStringLiteral("登录地址(外)："), panel, loginUrlW->geometry());

    // The page's own start button follows the last field, before the status bar's.
    setTabChain({propath, proname, loginUrlN, proChName, appCode, modelCode, loginUrlW, parts.updatePro});

    connectGuarded(parts.updatePro, &QPushButton::clicked, this, &TMobileFream::updateProClick);
}

void TMobileFream::LoadHistory()
{
    if (jobRunning())
        return;
    reloadComboItems(loginUrlN, historyFile(QStringLiteral("loginUrlN.txt")));
    reloadComboItems(loginUrlW, historyFile(QStringLiteral("loginUrlW.txt")));
}

MobileProject::Settings TMobileFream::readSettings() const
{
    MobileProject::Settings s;
    s.ProjectPath = propath->text();
    s.Name = proname->text();
    s.chName = proChName->text();
    s.appCode = appCode->text();
    s.ModelCode = modelCode->text();
    s.loginUrlN = loginUrlN->currentText();
    s.loginUrlW = loginUrlW->currentText();
    return s;
}

void TMobileFream::updateProClick()
{
    const MobileProject::Settings s = readSettings();
    if (!checkClickFields({{s.ProjectPath, "请输入项目目录！"},
                           {s.Name, "请输入项目名称！"},
                           {s.chName, "请输入项目中文名称！"},
                           {s.loginUrlN, "请输入登录地址(内)！"},
                           {s.loginUrlW, "请输入登录地址(外)！"},
                           {s.appCode, "请输入对应系统编码！"}},
                          s.Name, this))
        return;

    if (MobileProject::holdsAndroidProject(s.ProjectPath) && !confirmOverwriteProject(s.ProjectPath, this))
        return;

    // Throws while another download job is alive; the click ends there.
    startJob(QStringLiteral("baseMobile"), s.ProjectPath, false, [this, s](bool ok) { ConfigProject(ok, s); });
}

void TMobileFream::rememberAddresses(const MobileProject::Settings &s)
{
    QDir().mkpath(programFile(QStringLiteral("res/box")));
    rememberText(loginUrlN, s.loginUrlN);
    rememberText(loginUrlW, s.loginUrlW);
    Gbk::writeLines(historyFile(QStringLiteral("loginUrlN.txt")), boxItems(loginUrlN));
    Gbk::writeLines(historyFile(QStringLiteral("loginUrlW.txt")), boxItems(loginUrlW));
}

void TMobileFream::ConfigProject(bool ok, const MobileProject::Settings &s)
{
    QString failure;
    try {
        rememberAddresses(s);
        if (ok)
            MobileProject::configure(s, [this](const QString &msg) { AddLog(msg); });
    } catch (const std::exception &e) {
        failure = errorText(e);
    } catch (...) {
        failure = QStringLiteral("未知错误");
    }
    parts.updatePro->setEnabled(true);

    if (!failure.isEmpty()) {
        AddLog(QStringLiteral("配置项目失败：") + failure);
        Dialogs::error(QStringLiteral("配置项目失败：") + failure, this);
        return;
    }
    if (!ok) {
        // The template never arrived whole: configuring the folder would
        // only leave a half project behind, reported as made.
        Dialogs::error(templateFailedText(QStringLiteral("项目未配置")), this);
        return;
    }
    Dialogs::info(QStringLiteral("创建完成！"), this);
    openFolder(s.ProjectPath);
}
