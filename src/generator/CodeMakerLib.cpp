#include "generator/CodeMakerLib.h"

#include "generator/ModuleDocument.h"
#include "generator/WebLib.h"
#include "core/Dialogs.h"
#include "core/ErrorLogsUnit.h"
#include "core/Errors.h"
#include "core/FirstUse.h"
#include "core/Gbk.h"
#include "core/ProgramDir.h"
#include "core/SafeCall.h"
#include "core/XmlMarkup.h"
#include "core/Addresses.h"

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
const QByteArray ParamValue = "param-value";
const QByteArray ParamName = "param-name";

bool IsBlankByte(char c)
{
    return uchar(c) <= 0x20;
}

QByteArray TrimBytes(const QByteArray &S)
{
    int b = 0;
    int e = S.size();
    while (b < e && IsBlankByte(S.at(b)))
        ++b;
    while (e > b && IsBlankByte(S.at(e - 1)))
        --e;
    return S.mid(b, e - b);
}

// The Struts list as it stands in the file: the character data of the first
// <param-value> whose text holds the marker, of a parameter named "config" or of
// no named parameter, and not of the application's <context-param>. Comments, the
// DOCTYPE, processing instructions and markup are skipped, so a marker there does
// not count.
struct StrutsList
{
    QByteArray text;           // the character data, pieces joined
    QList<qsizetype> origin;   // file offset of each byte of text
    qsizetype close = -1;      // offset of "</param-value>"
};

bool FindStrutsList(const QByteArray &T, StrutsList &found)
{
    const qsizetype n = T.size();
    // One character per byte, so offsets agree; only ASCII markup is looked for.
    const QString latin1 = QString::fromLatin1(T);
    struct Open {
        QByteArray tag;
        bool named = false;    // a <param-name> child was read
        QByteArray paramName;
    };
    QList<Open> open{Open()}; // the document, then each open element
    bool inValue = false;
    bool inName = false;
    bool valueCounts = false;
    QByteArray nameText;
    StrutsList current;

    auto addText = [&](qsizetype from, qsizetype to) {
        if (inValue) {
            for (qsizetype k = from; k < to; ++k) {
                current.text += T.at(k);
                current.origin.append(k);
            }
        } else if (inName) {
            nameText += T.mid(from, to - from);
        }
    };

    qsizetype i = 0;
    while (i < n) {
        if (T.at(i) != '<') {
            qsizetype next = T.indexOf('<', i);
            if (next < 0)
                next = n;
            addText(i, next);
            i = next;
            continue;
        }
        if (T.mid(i, 9) == "<![CDATA[") {
            const qsizetype end = T.indexOf("]]>", i + 9);
            addText(i + 9, end < 0 ? n : end);
            i = end < 0 ? n : end + 3;
            continue;
        }
        if (const qsizetype end = SkipNonElement(latin1, i); end >= 0) {
            i = end;
            continue;
        }
        const bool endTag = T.mid(i, 2) == "</";
        qsizetype k = i + (endTag ? 2 : 1);
        const qsizetype nameStart = k;
        while (k < n && !IsBlankByte(T.at(k)) && T.at(k) != '>' && T.at(k) != '/')
            ++k;
        const QByteArray tag = T.mid(nameStart, k - nameStart);
        char quote = 0;
        for (; k < n; ++k) {
            const char c = T.at(k);
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                break;
            }
        }
        if (k >= n)
            return false;
        i = k + 1;
        if (endTag) {
            if (inValue && tag == ParamValue) {
                current.close = nameStart - 2;
                if (valueCounts && current.text.contains(StrutsMarker)) {
                    found = current;
                    return true;
                }
                inValue = false;
            }
            if (open.size() > 1)
                open.removeLast();
            // The name belongs to the element that holds the <param-name>.
            if (inName && tag == ParamName) {
                inName = false;
                open.last().named = true;
                open.last().paramName = TrimBytes(nameText);
            }
        } else if (T.at(k - 1) != '/') {
            if (!inValue && tag == ParamValue) {
                const Open &parameter = open.last();
                inValue = true;
                current = StrutsList();
                valueCounts = parameter.tag != "context-param"
                              && (!parameter.named || parameter.paramName == "config");
            } else if (!inValue && tag == ParamName) {
                inName = true;
                nameText.clear();
            }
            open.append(Open{tag});
        }
    }
    return false;
}

// The line break after offset `at`, else the file's first, else CR LF.
QByteArray LineBreakNear(const QByteArray &T, qsizetype at)
{
    auto breakAt = [&T](qsizetype k) -> QByteArray {
        if (T.at(k) == '\r')
            return k + 1 < T.size() && T.at(k + 1) == '\n' ? QByteArray("\r\n") : QByteArray("\r");
        return QByteArray("\n");
    };
    for (qsizetype k = at; k < T.size(); ++k)
        if (T.at(k) == '\r' || T.at(k) == '\n')
            return breakAt(k);
    for (qsizetype k = 0; k < T.size(); ++k)
        if (T.at(k) == '\r' || T.at(k) == '\n')
            return breakAt(k);
    return QByteArray("\r\n");
}

} // namespace

QByteArray AddStrutsConfigToWebXmlText(const QByteArray &Text, const QString &Entry)
{
    bool encoded = false;
    const QByteArray entry = Gbk::encode(Entry, &encoded);
    if (!encoded)
        throw CoderError(QStringLiteral("web.xml无法写入") + Entry);

    StrutsList list;
    if (!FindStrutsList(Text, list)) {
        if (Text.contains(StrutsMarker) && !Text.contains("</param-value>"))
            throw CoderError(QStringLiteral("web.xml中Struts Action配置没有结束"));
        throw CoderError(QStringLiteral("web.xml中没有Struts Action配置"));
    }
    for (const QByteArray &path : list.text.split(','))
        if (TrimBytes(path).compare(entry, Qt::CaseInsensitive) == 0)
            return Text;

    // The marker and the end of the list on one line leave no line for the entry.
    const qsizetype marker = list.origin.at(list.text.indexOf(StrutsMarker));
    const qsizetype markerLineEnd = [&] {
        for (qsizetype k = marker; k < Text.size(); ++k)
            if (Text.at(k) == '\r' || Text.at(k) == '\n')
                return k;
        return Text.size();
    }();
    if (list.close < markerLineEnd)
        throw CoderError(QStringLiteral("web.xml中没有Struts Action配置"));

    // After the last byte of the list's text that is no blank, on its own line,
    // with the indentation of that line.
    int last = list.text.size() - 1;
    while (last >= 0 && IsBlankByte(list.text.at(last)))
        --last;
    const qsizetype at = list.origin.at(last) + 1;
    qsizetype lineStart = at - 1;
    while (lineStart > 0 && Text.at(lineStart - 1) != '\n' && Text.at(lineStart - 1) != '\r')
        --lineStart;
    qsizetype indentEnd = lineStart;
    while (indentEnd < at && (Text.at(indentEnd) == ' ' || Text.at(indentEnd) == '\t'))
        ++indentEnd;
    QByteArray added = list.text.at(last) == ',' ? QByteArray() : QByteArray(",");
    added += LineBreakNear(Text, at) + Text.mid(lineStart, indentEnd - lineStart) + entry;
    QByteArray out = Text;
    out.insert(at, added);
    return out;
}

void TCodeMaker::AddStrutsConfigToWebXml(const QString &Entry, const QString &WebXml)
{
    QFile f(WebXml);
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        throw CoderError(QStringLiteral("无法读取") + WebXml);
    const QByteArray text = f.readAll();
    f.close();
    const QByteArray updated = AddStrutsConfigToWebXmlText(text, Entry);
    if (updated != text)
        Gbk::writeFileAtomically(WebXml, updated);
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
    return m_model;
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
    m_failed = 0;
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

void TCodeMaker::LogFailed(const QString &target)
{
    ++m_failed;
    AddLog(QStringLiteral("生成") + target + QStringLiteral("失败.."), true);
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
                LogFailed(target);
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
    // A web.xml that lists a Struts file which is not there keeps the application from starting.
    if (QFileInfo(TargetPath(*M, 10)).isFile()) {
        try {
            AddStrutsConfigToWebXml(QStringLiteral("/WEB-INF/strutsconfig/struts-config-") + M->ModelName
                                        + QStringLiteral(".xml"),
                                    M->ProjectPath + QStringLiteral("/WebRoot/WEB-INF/web.xml"));
        } catch (...) {
            Dialogs::error(QStringLiteral("修改web.xml时发生错误\r\nweb.xml是不是没有Struts Action 配置？"), this);
        }
    }
    QGuiApplication::clipboard()->setText(QStringLiteral("/") + M->ModelName
                                          + QStringLiteral("LoadAction.do?action=showList"));
    const QString question = QStringLiteral("菜单地址已经复制到了剪贴板\r\n是否调用webserveice将此地址配置到平台？");
    const bool wantsMenu =
        m_failed == 0
            ? Dialogs::confirm(QStringLiteral("生成完毕！") + question, Dialogs::Icon::Information, this)
            : Dialogs::confirm(QStringLiteral("生成完毕，但有%1个文件生成失败，详见日志面板和logs目录中当天的日志文件！\r\n")
                                       .arg(m_failed)
                                   + question,
                               Dialogs::Icon::Warning, this);
    if (wantsMenu)
        emit MenuRegistrationWanted(M);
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
        LogFailed(target);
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
