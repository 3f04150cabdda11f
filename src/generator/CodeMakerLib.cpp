#include "generator/CodeMakerLib.h"

#include "generator/ModuleDocument.h"
#include "generator/WebLib.h"
#include "services/WebService.h"
#include "shell/Dialogs.h"
#include "shell/ErrorLogsUnit.h"
#include "shell/Errors.h"
#include "shell/FirstUse.h"
#include "shell/Gbk.h"
#include "shell/ProgramDir.h"
#include "shell/SafeCall.h"
#include "shell/main.h"
#include "wizard/newModelUni.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

TCodeMaker *CodeMaker = nullptr;

TCodeMaker *GetCodeMaker()
{
    return CreateOnFirstUse<TCodeMaker, CodeMaker>();
}

namespace {

std::function<QDate()> g_documentDate;

QDate DocumentDate()
{
    return g_documentDate ? g_documentDate() : QDate::currentDate();
}

struct EntryPaths
{
    const char *folder; // below the module folder (P) or the project's (R, M)
    const char *relative;
    const char *page;
};

// ---- web.xml, as bytes ------------------------------------------------------

const QByteArray StrutsMarker = "/WEB-INF/struts-config.xml";
const QByteArray ListEnd = "</param-value>";

// Lines of an 8-bit text; a line ends at CR LF, LF or CR.
QList<QByteArray> ByteLines(const QByteArray &Text)
{
    QList<QByteArray> lines;
    int start = 0;
    const int n = Text.size();
    for (int i = 0; i < n; ++i) {
        const char c = Text.at(i);
        if (c == '\n' || c == '\r') {
            lines.append(Text.mid(start, i - start));
            if (c == '\r' && i + 1 < n && Text.at(i + 1) == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(Text.mid(start));
    return lines;
}

// Removes blanks and control characters from both ends.
QByteArray TrimBytes(const QByteArray &S)
{
    int b = 0;
    int e = S.size();
    while (b < e && uchar(S.at(b)) <= 0x20)
        ++b;
    while (e > b && uchar(S.at(e - 1)) <= 0x20)
        --e;
    return S.mid(b, e - b);
}

bool SamePath(QByteArray Line, const QByteArray &Entry)
{
    if (Line.endsWith(','))
        Line.chop(1);
    return Line.compare(Entry, Qt::CaseInsensitive) == 0;
}

} // namespace

QByteArray AddStrutsConfigToWebXmlText(const QByteArray &Text, const QString &Entry)
{
    bool encoded = false;
    const QByteArray entry = Gbk::encode(Entry, &encoded);
    if (!encoded)
        throw CoderError(QStringLiteral("web.xml无法写入") + Entry);

    const QList<QByteArray> lines = ByteLines(Text);
    int first = -1;
    for (int i = 0; i < lines.size() && first < 0; ++i)
        if (lines.at(i).contains(StrutsMarker))
            first = i;
    if (first < 0 || lines.at(first).contains(ListEnd))
        throw CoderError(QStringLiteral("web.xml中没有Struts Action配置"));
    int end = -1;
    for (int i = first + 1; i < lines.size() && end < 0; ++i)
        if (lines.at(i).contains(ListEnd))
            end = i;
    // Without its end the region would swallow the rest of the file.
    if (end < 0)
        throw CoderError(QStringLiteral("web.xml中Struts Action配置没有结束"));

    QList<QByteArray> list;
    for (int i = first; i < end; ++i)
        list.append(TrimBytes(lines.at(i)));

    // A path standing on the closing line counts as listed too.
    QByteArray closing = lines.at(end);
    const int at = closing.indexOf(ListEnd);
    const QByteArray closingPath = TrimBytes(closing.left(at));

    bool listed = !closingPath.isEmpty() && SamePath(closingPath, entry);
    for (const QByteArray &line : list)
        listed = listed || SamePath(line, entry);

    QList<QByteArray> closingLines{closing};
    if (!listed) {
        if (!closingPath.isEmpty()) {
            int lead = 0;
            while (lead < closing.size() && uchar(closing.at(lead)) <= 0x20)
                ++lead;
            QByteArray path = closingPath;
            if (!path.endsWith(','))
                path += ',';
            // The path joins the list; the closing line keeps its indentation.
            list.append(path);
            closingLines = {closing.left(lead) + entry + closing.mid(at)};
        } else {
            int last = list.size() - 1;
            while (last > 0 && list.at(last).isEmpty())
                --last;
            if (!list[last].endsWith(','))
                list[last] += ',';
            list.append(entry);
        }
    }

    QByteArray out;
    auto put = [&out](const QByteArray &line) {
        out += line;
        out += "\r\n";
    };
    for (int i = 0; i < first; ++i)
        put(lines.at(i));
    for (const QByteArray &line : list)
        put(line);
    for (const QByteArray &line : closingLines)
        put(line);
    for (int i = end + 1; i < lines.size(); ++i)
        put(lines.at(i));
    return out;
}

void TCodeMaker::AddStrutsConfigToWebXml(const QString &Entry, const QString &WebXml)
{
    QFile f(WebXml);
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        throw CoderError(QStringLiteral("无法读取") + WebXml);
    const QByteArray text = f.readAll();
    f.close();
    Gbk::writeFileAtomically(WebXml, AddStrutsConfigToWebXmlText(text, Entry));
}

// ---- output entries -----------------------------------------------------------

QString TCodeMaker::TargetPath(const TModelCode &M, int Entry)
{
    const QString &P = M.ModelPath;
    const QString &L = M.ModelLargeName;
    const QString &N = M.ModelName;
    const QString &R = M.ProjectPath;
    const QString &Mo = M.MobilePath;
    switch (Entry) {
    case 0: return P + "/action/" + L + "DeleteAction.java";
    case 1: return P + "/action/" + L + "SaveAction.java";
    case 2: return P + "/action/" + L + "ShowAction.java";
    case 3: return P + "/dao/" + L + "DAO.java";
    case 4: return P + "/dao/hibernateImpl/" + L + "DAOImpl.java";
    case 5: return P + "/service/" + L + "Service.java";
    case 6: return P + "/service/" + L + "ServiceImpl.java";
    case 7: return P + "/form/" + L + "ConditionForm.java";
    case 8: return P + "/form/" + L + "Form.java";
    case 9: return R + "/src/springconfig/applicationContext-" + N + ".xml";
    case 10: return R + "/WebRoot/WEB-INF/strutsconfig/struts-config-" + N + ".xml";
    case 11: return R + "/WebRoot/pages/" + N + "/" + N + "form.jsp";
    case 12: return R + "/WebRoot/pages/" + N + "/" + N + "list.jsp";
    case 13: return R + "/WebRoot/pages/" + N + "/" + N + "view.jsp";
    case 14: return Mo + "/assets/www/pages/" + N + ".html";
    case 15: return Mo + "/assets/www/resource/apps/" + N + ".js";
    }
    return QString();
}

QString TCodeMaker::RelativePath(const TModelCode &M, int Entry)
{
    const QString &L = M.ModelLargeName;
    const QString &N = M.ModelName;
    switch (Entry) {
    case 0: return "/action/" + L + "DeleteAction.java";
    case 1: return "/action/" + L + "SaveAction.java";
    case 2: return "/action/" + L + "ShowAction.java";
    case 3: return "/dao/" + L + "DAO.java";
    case 4: return "/dao/hibernateImpl/" + L + "DAOImpl.java";
    case 5: return "/service/" + L + "Service.java";
    case 6: return "/service/" + L + "ServiceImpl.java";
    case 7: return "/form/" + L + "ConditionForm.java";
    case 8: return "/form/" + L + "Form.java";
    case 9: return "/springconfig/applicationContext-" + N + ".xml";
    case 10: return "/strutsconfig/struts-config-" + N + ".xml";
    case 11: return "/pages/" + N + "/" + N + "form.jsp";
    case 12: return "/pages/" + N + "/" + N + "list.jsp";
    case 13: return "/pages/" + N + "/" + N + "view.jsp";
    case 14: return "/mobile/" + N + ".html";
    case 15: return "/mobile/" + N + ".js";
    }
    return QString();
}

QString TCodeMaker::PagePath(int Entry)
{
    static const char *const pages[] = {
        "\\src\\action\\deleteAction.html", "\\src\\action\\saveAction.html",
        "\\src\\action\\showAction.html",   "\\src\\dao\\dao.html",
        "\\src\\dao\\daoimpl.html",         "\\src\\service\\service.html",
        "\\src\\service\\serviceimpl.html", "\\src\\form\\conditionForm.html",
        "\\src\\form\\form.html",           "\\springconfig\\spring.html",
        "\\strutsconfig\\struts.html",      "\\pages\\form.html",
        "\\pages\\list.html",               "\\pages\\view.html",
        "\\mobile\\o.html",                 "\\mobile\\o.js.html"};
    return Entry >= 0 && Entry < 16 ? QString::fromLatin1(pages[Entry]) : QString();
}

QString TCodeMaker::BackupFolder(const TModelCode &M)
{
    return ProgramFile(QStringLiteral("bak/")) + M.ModelName;
}

// ---- the window -----------------------------------------------------------------

TCodeMaker::TCodeMaker(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CodeMaker"));
    setWindowTitle(QStringLiteral("生成代码"));
    // No caption buttons: the window closes through "关闭" only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(928, 628);

    bsSkinExPanel1 = new QGroupBox(QStringLiteral("文件确认"), this);
    bsSkinExPanel1->setObjectName(QStringLiteral("bsSkinExPanel1"));
    fileList = new QListWidget(bsSkinExPanel1);
    fileList->setObjectName(QStringLiteral("fileList"));
    auto *l1 = new QVBoxLayout(bsSkinExPanel1);
    l1->addWidget(fileList);

    bsSkinExPanel2 = new QGroupBox(QStringLiteral("日志"), this);
    bsSkinExPanel2->setObjectName(QStringLiteral("bsSkinExPanel2"));
    logMemo = new QPlainTextEdit(bsSkinExPanel2);
    logMemo->setObjectName(QStringLiteral("logMemo"));
    logMemo->setReadOnly(true);
    logMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    logMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    logMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *l2 = new QVBoxLayout(bsSkinExPanel2);
    l2->addWidget(logMemo);

    TemBan = new QGroupBox(QStringLiteral("模版版本"), this);
    TemBan->setObjectName(QStringLiteral("TemBan"));
    TemBanGroup = new QButtonGroup(TemBan);
    auto *lt = new QHBoxLayout(TemBan);
    const QStringList versions{QStringLiteral("1.x"), QStringLiteral("0.9x")};
    for (int i = 0; i < versions.size(); ++i) {
        auto *b = new QRadioButton(versions.at(i), TemBan);
        b->setObjectName(QStringLiteral("TemBan%1").arg(i));
        TemBanGroup->addButton(b, i);
        lt->addWidget(b);
    }
    TemBanGroup->button(0)->setChecked(true);

    bsSkinButton2 = new QPushButton(QStringLiteral("全选/全不选"), this);
    bsSkinButton2->setObjectName(QStringLiteral("bsSkinButton2"));
    bsSkinButton1 = new QPushButton(QStringLiteral("生成"), this);
    bsSkinButton1->setObjectName(QStringLiteral("bsSkinButton1"));
    bsSkinButton1->setAutoDefault(false);
    goBtn = new QPushButton(QStringLiteral("关闭"), this);
    goBtn->setObjectName(QStringLiteral("goBtn"));
    goBtn->setAutoDefault(false);
    bsSkinButton2->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(TemBan);
    buttons->addStretch(1);
    buttons->addWidget(bsSkinButton2);
    buttons->addWidget(bsSkinButton1);
    buttons->addWidget(goBtn);

    auto *main = new QVBoxLayout(this);
    main->addWidget(bsSkinExPanel1, 1);
    main->addWidget(bsSkinExPanel2, 1);
    main->addLayout(buttons);

    connect(bsSkinButton1, &QPushButton::clicked, this,
            [this] { RunGuarded([this] { bsSkinButton1Click(); }); });
    connect(bsSkinButton2, &QPushButton::clicked, this, [this] { bsSkinButton2Click(); });
    connect(goBtn, &QPushButton::clicked, this, [this] { goBtnClick(); });
}

TCodeMaker::~TCodeMaker()
{
    if (CodeMaker == this)
        CodeMaker = nullptr;
}

void TCodeMaker::SetModel(TModelCode *model)
{
    m_model = model;
}

TModelCode *TCodeMaker::Model() const
{
    if (m_model)
        return m_model;
    if (MainForm && MainForm->NewModelFrame)
        return MainForm->NewModelFrame->ModelCode.get();
    return nullptr;
}

void TCodeMaker::SetDocumentDate(std::function<QDate()> date)
{
    g_documentDate = std::move(date);
}

int TCodeMaker::TemBanIndex() const
{
    return TemBanGroup->checkedId();
}

void TCodeMaker::SetTemBanIndex(int index)
{
    if (QAbstractButton *b = TemBanGroup->button(index))
        b->setChecked(true);
}

QString TCodeMaker::TemplateFolder() const
{
    return TemBanIndex() == 0 ? QStringLiteral("\\template") : QStringLiteral("\\template09x");
}

void TCodeMaker::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TCodeMaker::closeEvent(QCloseEvent *event)
{
    // A run under way keeps the window open.
    if (m_running) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TCodeMaker::reject()
{
    if (m_running)
        return;
    QDialog::reject();
}

void TCodeMaker::FormShow()
{
    FileIndex = 0;
    m_running = false;
    bsSkinButton1->setEnabled(true);
    goBtn->setEnabled(true);
    logMemo->clear();
    RelativeFiles.clear();
    fileList->clear();
    const TModelCode *M = Model();
    if (!M)
        return;
    const int count = M->Mobile ? 16 : 14;
    for (int i = 0; i < count; ++i) {
        auto *item = new QListWidgetItem(TargetPath(*M, i), fileList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
        RelativeFiles.append(RelativePath(*M, i));
    }
}

void TCodeMaker::bsSkinButton2Click()
{
    const Qt::CheckState state = m_buttonTag == 1 ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < fileList->count(); ++i)
        fileList->item(i)->setCheckState(state);
    m_buttonTag = m_buttonTag == 1 ? 0 : 1;
}

void TCodeMaker::goBtnClick()
{
    if (!m_running)
        QDialog::reject();
}

bool TCodeMaker::Ticked(int entry) const
{
    return fileList->item(entry) && fileList->item(entry)->checkState() == Qt::Checked;
}

void TCodeMaker::AddLog(const QString &line, bool toLogFile)
{
    logMemo->appendPlainText(line);
    if (!toLogFile)
        return;
    try {
        WriteLog(line);
    } catch (const CoderError &) {
        // The panel still shows the line; a log that cannot be written must not stop the run.
    }
}

void TCodeMaker::ForceFileDir(const QString &Path)
{
    const int slash = Path.lastIndexOf(QLatin1Char('/'));
    if (slash <= 0)
        return;
    const QString dir = Path.left(slash);
    if (!QDir().mkpath(dir))
        throw CoderError(QStringLiteral("无法创建目录：") + dir);
}

bool TCodeMaker::BackupFile(const QString &Src, const QString &Dest)
{
    AddLog(QStringLiteral("备份") + Src + QStringLiteral("..."), false);
    try {
        ForceFileDir(Dest);
    } catch (const CoderError &) {
        return false;
    }
    // Copy beside the old backup first, so a failed copy keeps the old one.
    const QString temp = Dest + QStringLiteral(".part");
    QFile::remove(temp);
    if (!QFile::copy(Src, temp))
        return false;
    if (QFileInfo::exists(Dest) && !QFile::remove(Dest)) {
        QFile::remove(temp);
        return false;
    }
    if (!QFile::rename(temp, Dest)) {
        QFile::remove(temp);
        return false;
    }
    return true;
}

void TCodeMaker::bsSkinButton1Click()
{
    RunDriver(true);
}

void TCodeMaker::RunDriver(bool fromButton)
{
    if (fromButton) {
        bool any = false;
        for (int i = 0; i < fileList->count(); ++i)
            any = any || Ticked(i);
        if (!any) {
            Dialogs::info(QStringLiteral("没有要生成的文件！\r\n请在文件列表中勾选要生成的文件！"), this);
            return;
        }
    }
    TModelCode *M = Model();
    if (!M)
        throw CoderError(QStringLiteral("没有要生成的模块"));

    if (!WebForm) {
        WebForm = new TWebForm(this);
        ::WebForm = WebForm;
        connect(WebForm, &TWebForm::NavigateError, this, [this](const QString &url) {
            AddLog(QStringLiteral("加载模版：") + url + QStringLiteral("失败！！"), false);
        });
        connect(WebForm, &TWebForm::DocumentComplete, this, [this](bool ok) {
            if (m_running)
                MakeCurrentFile(ok);
        });
        connect(WebForm, &TWebForm::ExchangeDone, this, &TCodeMaker::ExchangeFinished);
    }

    bsSkinButton1->setEnabled(false);
    goBtn->setEnabled(false);
    m_running = true;

    for (int i = FileIndex; i < fileList->count(); ++i) {
        if (!Ticked(i))
            continue;
        Overwriting = false;
        const QString target = fileList->item(i)->text();
        if (QFileInfo(target).isFile()) {
            if (!Dialogs::confirm(target + QStringLiteral("已经存在\r\r是否覆盖？？"),
                                  Dialogs::Icon::Question, this)) {
                AddLog(QStringLiteral("跳过") + target, false);
                continue;
            }
            Overwriting = true;
            // No overwrite without its backup.
            if (!BackupFile(target, BackupFolder(*M) + RelativeFiles.value(i))) {
                AddLog(QStringLiteral("生成") + target + QStringLiteral("失败.."), true);
                continue;
            }
        }
        fileList->setCurrentRow(i);
        FileIndex = i;
        if (i == 7 && M->ConditionTypes.Count() == 0) {
            QFile::remove(TargetPath(*M, 7));
            continue;
        }
        WebForm->Navigate(CoderPath + TemplateFolder() + PagePath(i));
        return;
    }
    FinishRun();
}

void TCodeMaker::FinishRun()
{
    m_running = false;
    goBtn->setEnabled(true);
    WebForm->Close();
    TModelCode *M = Model();
    try {
        AddStrutsConfigToWebXml(QStringLiteral("/WEB-INF/strutsconfig/struts-config-") + M->ModelName
                                    + QStringLiteral(".xml"),
                                M->ProjectPath + QStringLiteral("/WebRoot/WEB-INF/web.xml"));
    } catch (...) {
        Dialogs::error(QStringLiteral("修改web.xml时发生错误\r\nweb.xml是不是没有Struts Action 配置？"), this);
    }
    QGuiApplication::clipboard()->setText(QStringLiteral("/") + M->ModelName
                                          + QStringLiteral("LoadAction.do?action=showList"));
    if (Dialogs::confirm(QStringLiteral("生成完毕！菜单地址已经复制到了剪贴板\r\n"
                                        "是否调用webserveice将此地址配置到平台？"),
                         Dialogs::Icon::Information, this))
        ShowWebServiceForm(M);
}

void TCodeMaker::EndByFailure(const QString &reason)
{
    m_running = false;
    goBtn->setEnabled(true);
    if (WebForm)
        WebForm->Close();
    if (!reason.isEmpty())
        Dialogs::error(reason, this);
}

void TCodeMaker::MakeCurrentFile(bool loaded)
{
    TModelCode *M = Model();
    QString document;
    try {
        if (!M)
            throw CoderError(QStringLiteral("没有要生成的模块"));
        document = BuildModuleDocument(FileIndex, *M, DocumentDate());
    } catch (const std::exception &e) {
        EndByFailure(ErrorText(e));
        return;
    }
    if (!loaded) {
        ExchangeFinished(false, QString(), QStringLiteral("page not loaded"));
        return;
    }
    WebForm->Exchange(document);
}

void TCodeMaker::ExchangeFinished(bool ok, const QString &output, const QString &error)
{
    Q_UNUSED(error);
    if (!m_running)
        return;
    const QString target = fileList->item(FileIndex) ? fileList->item(FileIndex)->text() : QString();
    bool saved = false;
    if (ok) {
        try {
            ForceFileDir(target);
            QString text = output;
            if (FileIndex == 14) {
                text.replace(QStringLiteral("<textsarea"), QStringLiteral("<textarea"));
                text.replace(QStringLiteral("</textsarea>"), QStringLiteral("</textarea>"));
            }
            bool encoded = false;
            const QByteArray bytes = Gbk::encode(text, &encoded);
            // A character GBK cannot hold fails the entry rather than turning into "?".
            if (!encoded)
                throw CoderError(QStringLiteral("GBK无法表示的字符"));
            Gbk::writeFileAtomically(target, bytes);
            saved = true;
        } catch (const CoderError &) {
            saved = false;
        }
    }
    if (saved)
        AddLog((Overwriting ? QStringLiteral("覆盖生成") : QStringLiteral("生成")) + target
                   + QStringLiteral("完毕.."),
               true);
    else
        AddLog(QStringLiteral("生成") + target + QStringLiteral("失败.."), true);
    Continue();
}

void TCodeMaker::Continue()
{
    ++FileIndex;
    try {
        RunDriver(false);
    } catch (const std::exception &e) {
        EndByFailure(ErrorText(e));
    }
}
