#include "project/newMobile.h"

#include "project/UpdateToolForApi.h"
#include "shell/Common.h"
#include "shell/Dialogs.h"
#include "shell/Errors.h"
#include "shell/Gbk.h"
#include "shell/ProgramDir.h"
#include "shell/SafeCall.h"
#include "shell/XmlEncoding.h"
#include "shell/main.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

namespace MobileProject {

namespace {

const QChar dq(QLatin1Char('"'));

QString Package(const QString &name)
{
    return QStringLiteral("com.tavrin.mobile.") + name;
}

// Text inside a double-quoted script string of the start page: it stays one
// string whatever was typed, and cannot end the page's script element.
QString ScriptText(QString text)
{
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(dq, QStringLiteral("\\\""));
    text.replace(QStringLiteral("</"), QStringLiteral("<\\/"));
    return text;
}

// Text of an Android string resource: the application shows what was typed.
QString ResourceText(QString text)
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

QByteArray EncodeStrict(const QString &text)
{
    bool ok = false;
    const QByteArray bytes = Gbk::encode(text, &ok);
    if (!ok)
        throw CoderError(QStringLiteral("文本无法以GBK保存：") + text);
    return bytes;
}

// Lines as bytes: a line ends at CR LF, CR or LF; a break at the very end
// makes no extra line. CR and LF never occur inside a GBK character.
QList<QByteArray> RawLines(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes.at(i);
        if (c != '\r' && c != '\n')
            continue;
        lines << bytes.mid(start, i - start);
        if (c == '\r' && i + 1 < n && bytes.at(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines << bytes.mid(start);
    return lines;
}

void MakeFolder(const QString &path)
{
    if (!QDir().mkpath(path))
        throw CoderError(QStringLiteral("无法创建目录：") + path);
}

} // namespace

QString ActivityName(const QString &name)
{
    QString activity = name;
    if (!activity.isEmpty()) {
        const QChar first = activity.at(0);
        if (first >= QLatin1Char('a') && first <= QLatin1Char('z'))
            activity[0] = first.toUpper();
    }
    return activity + QStringLiteral("Activity");
}

bool ValidName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
           && !name.contains(QChar(0));
}

QStringList ActivityLines(const QString &name)
{
    return {
        QStringLiteral("package ") + Package(name) + QStringLiteral(";"),
        QString(),
        QStringLiteral("import org.apache.cordova.DroidGap;"),
        QStringLiteral("import android.os.Bundle;"),
        QString(),
        QStringLiteral("public class ") + ActivityName(name) + QStringLiteral(" extends DroidGap {"),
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

QStringList BuildConfigLines(const QString &name)
{
    return {
        QStringLiteral("package ") + Package(name) + QStringLiteral(";"),
        QString(),
        QStringLiteral("public final class BuildConfig {"),
        QStringLiteral("   public final static boolean DEBUG = true;"),
        QStringLiteral("}"),
    };
}

QStringList RLines(const QString &name)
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

QStringList IndexLines(const Settings &s)
{
    QString codes = QStringLiteral("$.appcode = ") + dq + ScriptText(s.AppCode) + dq + QStringLiteral(";");
    if (!s.ModelCode.isEmpty())
        codes += QStringLiteral("$.modelcode=") + dq + ScriptText(s.ModelCode) + dq + QStringLiteral(";");
    const QString logins = QStringLiteral("$.loginUrlN = ") + dq + ScriptText(s.LoginUrlN) + QStringLiteral("&mobile=1")
                           + dq + QStringLiteral(",$.loginUrlW = ") + dq + ScriptText(s.LoginUrlW)
                           + QStringLiteral("&mobile=1") + dq + QStringLiteral(";");
    const QString title = QStringLiteral("$(") + dq + QStringLiteral(".apptitle") + dq + QStringLiteral(").html(") + dq
                          + ScriptText(s.ChName) + dq + QStringLiteral(");");
    return {codes, logins, title};
}

QString StringsLine(const Settings &s)
{
    return QStringLiteral("<string name=") + dq + QStringLiteral("app_name") + dq + QStringLiteral(">")
           + ResourceText(s.ChName) + QStringLiteral("</string>");
}

void WriteGbkLines(const QString &path, const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines) {
        bytes += EncodeStrict(line);
        bytes += "\r\n";
    }
    Gbk::writeFileAtomically(path, bytes);
}

void ReplaceLines(const QString &path, const QList<QPair<int, QString>> &lines, bool asDeclaredXml)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw CoderError(QStringLiteral("无法读取文件：") + path);
    QList<QByteArray> raw = RawLines(file.readAll());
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
        raw[line.first - 1] = codec.isEmpty() ? EncodeStrict(line.second) : XmlEncoding::encode(line.second, codec, line.second);

    QByteArray bytes;
    for (const QByteArray &line : raw) {
        bytes += line;
        bytes += "\r\n";
    }
    Gbk::writeFileAtomically(path, bytes);
}

void Configure(const Settings &s, const std::function<void(const QString &)> &log)
{
    if (s.ProjectPath.isEmpty())
        throw CoderError(QStringLiteral("请输入项目目录！"));
    if (!ValidName(s.Name))
        throw CoderError(QStringLiteral("项目名称不是有效的目录名！"));
    const QString root = s.ProjectPath + QLatin1Char('/');
    const QString activity = ActivityName(s.Name);

    log(QStringLiteral("更新完毕，开始配置文件..."));

    ReplaceInFile(root + QStringLiteral(".project"), QStringLiteral("basemobile"), s.Name);
    log(QStringLiteral(".project修改完毕"));

    const QString manifest = root + QStringLiteral("AndroidManifest.xml");
    ReplaceInFile(manifest, QStringLiteral(".basemobile") + dq, QStringLiteral(".") + s.Name + dq);
    ReplaceInFile(manifest, dq + QStringLiteral(".BasemobileActivity") + dq, dq + QStringLiteral(".") + activity + dq);
    log(QStringLiteral("AndroidManifest.xml修改完毕"));

    const QString source = root + QStringLiteral("src/com/tavrin/mobile/") + s.Name;
    MakeFolder(source);
    WriteGbkLines(source + QLatin1Char('/') + activity + QStringLiteral(".java"), ActivityLines(s.Name));
    log(Package(s.Name) + QStringLiteral("ClassName生成完毕"));

    const QString gen = root + QStringLiteral("gen/com/tavrin/mobile/") + s.Name;
    MakeFolder(gen);
    WriteGbkLines(gen + QStringLiteral("/BuildConfig.java"), BuildConfigLines(s.Name));
    log(QStringLiteral("com.tavrin.mobile.BuildConfig生成完毕"));

    WriteGbkLines(gen + QStringLiteral("/R.java"), RLines(s.Name));
    log(QStringLiteral("com.tavrin.mobile.R生成完毕"));

    const QStringList index = IndexLines(s);
    ReplaceLines(root + QStringLiteral("assets/www/index.html"),
                 {{72, index.at(0)}, {73, index.at(1)}, {74, index.at(2)}});
    log(s.ProjectPath + QStringLiteral("/assets/www/index.html修改完毕"));

    ReplaceLines(root + QStringLiteral("res/values/strings.xml"), {{6, StringsLine(s)}}, true);
}

int Gauge::percent() const
{
    if (maximum <= 0)
        return 0;
    return int(qint64(qBound(0, value, maximum)) * 100 / maximum);
}

} // namespace MobileProject

// ---------------------------------------------------------------------------

namespace {

QString HistoryFile(const QString &name)
{
    return ProgramFile(QStringLiteral("res/box/") + name);
}

QLineEdit *NewEdit(const QString &name, QWidget *parent, const QRect &geometry)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(geometry);
    return edit;
}

QComboBox *NewHistoryBox(const QString &name, QWidget *parent, const QRect &geometry)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMaxVisibleItems(5);
    box->view()->setWindowTitle(QStringLiteral("操作"));
    box->setGeometry(geometry);
    return box;
}

// The caption left of a field.
void NewLabel(const QString &text, QWidget *parent, const QRect &field)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setGeometry(field.x() - 114, field.y(), 110, qMax(field.height(), 21));
}

} // namespace

TMobileFream::TMobileFream(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MobileFream"));
    resize(898, 535);

    bsSkinGroupBox1 = new QGroupBox(QStringLiteral("新建项目"), this);
    bsSkinGroupBox1->setObjectName(QStringLiteral("bsSkinGroupBox1"));
    bsSkinExPanel1 = new QGroupBox(QStringLiteral("配置"), bsSkinGroupBox1);
    bsSkinExPanel1->setObjectName(QStringLiteral("bsSkinExPanel1"));
    bsSkinExPanel1->setFixedHeight(160);

    const QRect pathRect(118, 33, 263, 18), nameRect(535, 33, 242, 21), urlNRect(535, 61, 244, 21),
        chNameRect(118, 59, 263, 21), appCodeRect(118, 92, 263, 21), modelCodeRect(118, 119, 263, 21),
        urlWRect(535, 95, 244, 21);

    propath = NewEdit(QStringLiteral("propath"), bsSkinExPanel1, pathRect);
    QAction *choose = propath->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
    choose->setObjectName(QStringLiteral("propathChoose"));
    connect(choose, &QAction::triggered, this, [this] {
        const QString dir = Dialogs::chooseFolder(QStringLiteral("选择目录"), propath->text(), this);
        if (!dir.isEmpty())
            propath->setText(QDir::toNativeSeparators(dir));
    });
    proname = NewEdit(QStringLiteral("proname"), bsSkinExPanel1, nameRect);
    loginUrlN = NewHistoryBox(QStringLiteral("loginUrlN"), bsSkinExPanel1, urlNRect);
    proChName = NewEdit(QStringLiteral("proChName"), bsSkinExPanel1, chNameRect);
    appCode = NewEdit(QStringLiteral("appCode"), bsSkinExPanel1, appCodeRect);
    modelCode = NewEdit(QStringLiteral("modelCode"), bsSkinExPanel1, modelCodeRect);
    loginUrlW = NewHistoryBox(QStringLiteral("loginUrlW"), bsSkinExPanel1, urlWRect);

    NewLabel(QStringLiteral("项目目录："), bsSkinExPanel1, pathRect);
    NewLabel(QStringLiteral("项目名称："), bsSkinExPanel1, nameRect);
    auto *note = new QLabel(QStringLiteral("(小写)"), bsSkinExPanel1);
    note->setGeometry(nameRect.right() + 5, nameRect.y(), 50, nameRect.height());
    NewLabel(QStringLiteral("登录地址(内)："), bsSkinExPanel1, urlNRect);
    NewLabel(QStringLiteral("项目中文名："), bsSkinExPanel1, chNameRect);
    NewLabel(QStringLiteral("对应系统编码："), bsSkinExPanel1, appCodeRect);
    NewLabel(QStringLiteral("对应模块编码："), bsSkinExPanel1, modelCodeRect);
    NewLabel(QStringLiteral("登录地址(外)："), bsSkinExPanel1, urlWRect);

    setTabOrder(propath, proname);
    setTabOrder(proname, loginUrlN);
    setTabOrder(loginUrlN, proChName);
    setTabOrder(proChName, appCode);
    setTabOrder(appCode, modelCode);
    setTabOrder(modelCode, loginUrlW);

    bsSkinExPanel4 = new QGroupBox(QStringLiteral("日志"), bsSkinGroupBox1);
    bsSkinExPanel4->setObjectName(QStringLiteral("bsSkinExPanel4"));
    TbsSkinMemo2 = new QPlainTextEdit(bsSkinExPanel4);
    TbsSkinMemo2->setObjectName(QStringLiteral("TbsSkinMemo2"));
    TbsSkinMemo2->setReadOnly(true);
    TbsSkinMemo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TbsSkinMemo2->verticalScrollBar()->setObjectName(QStringLiteral("bsSkinScrollBar18"));
    auto *logLayout = new QVBoxLayout(bsSkinExPanel4);
    logLayout->addWidget(TbsSkinMemo2);

    bsSkinGauge1 = new QProgressBar(bsSkinGroupBox1);
    bsSkinGauge1->setObjectName(QStringLiteral("bsSkinGauge1"));
    bsSkinGauge1->setFixedHeight(20);
    bsSkinGauge1->setTextVisible(true);

    auto *groupLayout = new QVBoxLayout(bsSkinGroupBox1);
    groupLayout->addWidget(bsSkinExPanel1);
    groupLayout->addWidget(bsSkinExPanel4, 1);
    groupLayout->addWidget(bsSkinGauge1);

    updatePro = new QPushButton(QStringLiteral("开始") + QLatin1Char('\n') + QStringLiteral("创建新的项目"), this);
    updatePro->setObjectName(QStringLiteral("updatePro"));
    updatePro->setToolTip(QStringLiteral("创建新的项目"));
    updatePro->setFixedHeight(89);
    connect(updatePro, &QPushButton::clicked, this, &TMobileFream::updateProClick);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bsSkinGroupBox1, 1);
    layout->addWidget(updatePro);

    ShowGauge();
}

void TMobileFream::LoadHistory()
{
    LoadComboItems(loginUrlN, HistoryFile(QStringLiteral("loginUrlN.txt")));
    LoadComboItems(loginUrlW, HistoryFile(QStringLiteral("loginUrlW.txt")));
}

MobileProject::Settings TMobileFream::ReadSettings() const
{
    MobileProject::Settings s;
    s.ProjectPath = propath->text();
    s.Name = proname->text();
    s.ChName = proChName->text();
    s.AppCode = appCode->text();
    s.ModelCode = modelCode->text();
    s.LoginUrlN = loginUrlN->currentText();
    s.LoginUrlW = loginUrlW->currentText();
    return s;
}

void TMobileFream::updateProClick()
{
    const struct
    {
        QString text;
        const char *message;
    } checks[] = {
        {propath->text(), "请输入项目目录！"},
        {proname->text(), "请输入项目名称！"},
        {proChName->text(), "请输入项目中文名称！"},
        {loginUrlN->currentText(), "请输入登录地址(内)！"},
        {loginUrlW->currentText(), "请输入登录地址(外)！"},
        {appCode->text(), "请输入对应系统编码！"},
    };
    for (const auto &check : checks) {
        if (check.text.isEmpty()) {
            Dialogs::error(QString::fromUtf8(check.message), this);
            return;
        }
    }
    // The name becomes a folder of the project; it must not lead out of it.
    if (!MobileProject::ValidName(proname->text())) {
        Dialogs::error(QStringLiteral("项目名称不是有效的目录名！"), this);
        return;
    }

    RunGuarded([this] {
        auto *tool = new TDownTool; // refused while another job runs
        tool->pakName = QStringLiteral("baseMobile");
        tool->projectPath = propath->text();
        tool->serverUrl = CoderPath;
        tool->isUpdate = false;
        connect(tool, &TDownTool::OnDownBegin, this, &TMobileFream::DownBegin);
        connect(tool, &TDownTool::OnDownWork, this, &TMobileFream::DownWork);
        connect(tool, &TDownTool::OnFileWork, this, &TMobileFream::FileWork);
        connect(tool, &TDownTool::OnUnzipBegin, this, &TMobileFream::UnzipBegin);
        connect(tool, &TDownTool::OnLog, this, &TMobileFream::AddLog);
        connect(tool, &TDownTool::OnFinish, this, &TMobileFream::ConfigProject);
        updatePro->setEnabled(false);
        tool->Start();
    });
}

void TMobileFream::RememberAddresses()
{
    QDir().mkpath(ProgramFile(QStringLiteral("res/box")));
    const struct
    {
        QComboBox *box;
        const char *file;
    } histories[] = {{loginUrlN, "loginUrlN.txt"}, {loginUrlW, "loginUrlW.txt"}};
    for (const auto &h : histories) {
        const QString text = h.box->currentText();
        if (!text.isEmpty() && h.box->findText(text, Qt::MatchFixedString) < 0) {
            h.box->addItem(text);
            h.box->setEditText(text);
        }
        QStringList items;
        for (int i = 0; i < h.box->count(); ++i)
            items << h.box->itemText(i);
        Gbk::writeLines(HistoryFile(QString::fromLatin1(h.file)), items);
    }
}

void TMobileFream::ConfigProject(bool ok)
{
    // Runs inside the worker's notification: nothing may escape from here.
    QString failure;
    try {
        RememberAddresses();
        if (ok) {
            MobileProject::Configure(ReadSettings(), [this](const QString &msg) { AddLog(msg); });
        }
    } catch (const std::exception &e) {
        failure = ErrorText(e);
    } catch (...) {
        failure = QStringLiteral("未知错误");
    }
    updatePro->setEnabled(true);

    if (!failure.isEmpty()) {
        AddLog(QStringLiteral("配置项目失败：") + failure);
        Dialogs::error(QStringLiteral("配置项目失败：") + failure, this);
        return;
    }
    if (!ok) {
        // The template did not arrive: configuring the folder would only
        // leave a half project behind, reported as made.
        Dialogs::error(QStringLiteral("下载项目模板失败，项目未配置，详见日志！"), this);
        return;
    }
    Dialogs::info(QStringLiteral("创建完成！"), this);
    QDesktopServices::openUrl(QUrl::fromLocalFile(propath->text()));
}

void TMobileFream::ShowGauge()
{
    const int maximum = qMax(m_gauge.maximum, 0);
    if (maximum == 0) {
        bsSkinGauge1->setRange(0, 1); // a range of zero would show a busy gauge
        bsSkinGauge1->setValue(0);
    } else {
        bsSkinGauge1->setRange(0, maximum);
        bsSkinGauge1->setValue(qBound(0, m_gauge.value, maximum));
    }
    bsSkinGauge1->setFormat(m_gauge.text + QString::number(m_gauge.percent()) + QLatin1Char('%'));
}

void TMobileFream::DownBegin()
{
    m_gauge.maximum = 100;
    m_gauge.value = 0;
    m_gauge.text = QStringLiteral("下载中...");
    ShowGauge();
}

void TMobileFream::DownWork(int count)
{
    m_gauge.value = count;
    ShowGauge();
}

void TMobileFream::UnzipBegin(int count)
{
    m_gauge.maximum = count;
    m_gauge.value = 0;
    m_gauge.text = QStringLiteral("解压中...");
    ShowGauge();
}

void TMobileFream::FileWork(int index)
{
    m_gauge.value = index;
    ShowGauge();
}

void TMobileFream::AddLog(const QString &msg)
{
    TbsSkinMemo2->appendPlainText(msg);
}
