#include "project/DownPage.h"

#include "project/UpdateToolForApi.h"
#include "core/Dialogs.h"
#include "core/HistoryBoxes.h"
#include "core/Errors.h"
#include "core/ProgramDir.h"
#include "core/SafeCall.h"
#include "core/Addresses.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

// ---- gauge ----

SkinGauge::SkinGauge(QWidget *parent)
    : QProgressBar(parent)
{
    setTextVisible(true);
    setAlignment(Qt::AlignCenter);
    applyValue();
}

void SkinGauge::setMaxValue(int max)
{
    m_max = max;
    applyValue();
}

void SkinGauge::setProgress(int value)
{
    m_value = value;
    applyValue();
}

void SkinGauge::fill()
{
    if (m_max <= 0)
        m_max = 1;
    m_value = m_max;
    applyValue();
}

void SkinGauge::setProgressText(const QString &text)
{
    m_text = text;
    update();
}

int SkinGauge::percent() const
{
    if (m_max <= 0)
        return 0;
    const qint64 shown = qBound(0, m_value, m_max);
    return int(shown * 100 / m_max);
}

QString SkinGauge::text() const
{
    return m_text + QString::number(percent()) + QLatin1Char('%');
}

void SkinGauge::applyValue()
{
    // QProgressBar ignores values outside its range and animates an empty one.
    const int max = m_max > 0 ? m_max : 1;
    setRange(0, max);
    setValue(m_max > 0 ? qBound(0, m_value, max) : 0);
    update();
}

// ---- folder field ----

DirectoryEdit::DirectoryEdit(QWidget *parent)
    : QLineEdit(parent)
{
    QAction *browse = addAction(style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
    browse->setObjectName(QStringLiteral("browse"));
    connect(browse, &QAction::triggered, this, [this] {
        const QString folder = Dialogs::chooseFolder(QString(), text(), this);
        if (!folder.isEmpty())
            setText(folder);
    });
}

namespace {

FolderOpener &folderOpener()
{
    static FolderOpener o;
    return o;
}

} // namespace

void setFolderOpener(FolderOpener opener)
{
    folderOpener() = std::move(opener);
}

void openFolder(const QString &folder)
{
    if (folderOpener()) {
        folderOpener()(folder);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

// ---- page parts ----

void DownPageParts::build(QWidget *page, const QString &groupCaption, const QString &panelCaption,
                           const QString &buttonTitle, const QString &buttonHint)
{
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    bsSkinGroupBox1 = new QGroupBox(groupCaption, page);
    bsSkinGroupBox1->setObjectName(QStringLiteral("bsSkinGroupBox1"));
    auto *group = new QVBoxLayout(bsSkinGroupBox1);

    bsSkinExPanel1 = new QGroupBox(panelCaption, bsSkinGroupBox1);
    bsSkinExPanel1->setObjectName(QStringLiteral("bsSkinExPanel1"));
    bsSkinExPanel1->setFixedHeight(160);
    group->addWidget(bsSkinExPanel1);

    bsSkinExPanel4 = new QGroupBox(QStringLiteral("日志"), bsSkinGroupBox1);
    bsSkinExPanel4->setObjectName(QStringLiteral("bsSkinExPanel4"));
    auto *logLayout = new QVBoxLayout(bsSkinExPanel4);
    TbsSkinMemo2 = new QPlainTextEdit(bsSkinExPanel4);
    TbsSkinMemo2->setObjectName(QStringLiteral("TbsSkinMemo2"));
    TbsSkinMemo2->setReadOnly(true);
    TbsSkinMemo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TbsSkinMemo2->verticalScrollBar()->setObjectName(QStringLiteral("bsSkinScrollBar18"));
    logLayout->addWidget(TbsSkinMemo2);
    group->addWidget(bsSkinExPanel4, 1);

    bsSkinGauge1 = new SkinGauge(bsSkinGroupBox1);
    bsSkinGauge1->setObjectName(QStringLiteral("bsSkinGauge1"));
    bsSkinGauge1->setFixedHeight(20);
    bsSkinGauge1->setProgressText(QStringLiteral("进度..."));
    group->addWidget(bsSkinGauge1);

    layout->addWidget(bsSkinGroupBox1, 1);

    updatePro = new QPushButton(buttonTitle + QLatin1Char('\n') + buttonHint, page);
    updatePro->setObjectName(QStringLiteral("updatePro"));
    updatePro->setToolTip(buttonHint);
    updatePro->setFixedHeight(89);
    layout->addWidget(updatePro);
}

void DownPageParts::appendLog(const QString &msg)
{
    TbsSkinMemo2->appendPlainText(msg);
}

// ---- fields and history ----

void newFieldLabel(const QString &text, QWidget *panel, const QRect &field)
{
    auto *label = new QLabel(text, panel);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setGeometry(field.x() - 114, field.y(), 110, qMax(field.height(), 21));
}

void setTabChain(std::initializer_list<QWidget *> fields)
{
    for (auto it = fields.begin(); it != fields.end() && it + 1 != fields.end(); ++it)
        QWidget::setTabOrder(*it, *(it + 1));
}

QComboBox *newHistoryBox(const QString &name, QWidget *panel, const QRect &geometry)
{
    auto *box = new QComboBox(panel);
    box->setObjectName(name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setDuplicatesEnabled(true);
    box->setMaxVisibleItems(5);
    box->view()->setWindowTitle(QStringLiteral("操作"));
    box->setGeometry(geometry);
    return box;
}

bool confirmOverwriteProject(const QString &folder, QWidget *parent)
{
    return Dialogs::message(QStringLiteral("提示"),
                            QStringLiteral("目录") + folder + QStringLiteral("中已有项目，要覆盖该项目的文件吗？"),
                            Dialogs::Icon::Question, Dialogs::Ok | Dialogs::Cancel, Dialogs::Cancel, parent)
           == Dialogs::Ok;
}

void makeFolder(const QString &path)
{
    if (!QDir().mkpath(path))
        throw CoderError(QStringLiteral("无法创建目录：") + path);
}

void rememberText(QComboBox *box, const QString &text)
{
    if (text.isEmpty() || boxItems(box).contains(text, Qt::CaseInsensitive))
        return;
    // Adding to an editable box's list must not change what it shows.
    const QString shown = box->currentText();
    box->addItem(text);
    box->setEditText(shown);
}

// ---- project names ----

namespace {

bool identifierStart(uint c)
{
    switch (QChar::category(c)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Number_Letter:
    case QChar::Symbol_Currency:
    case QChar::Punctuation_Connector:
        return true;
    default:
        return false;
    }
}

bool identifierPart(uint c)
{
    switch (QChar::category(c)) {
    case QChar::Number_DecimalDigit:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
        return true;
    default:
        return identifierStart(c);
    }
}

} // namespace

bool checkProjectName(const QString &name, QString &msg)
{
    static const QStringList keywords = QStringLiteral(
        "abstract assert boolean break byte case catch char class const "
        "continue default do double else enum extends final finally float "
        "for goto if implements import instanceof int interface long native "
        "new package private protected public return short static strictfp super "
        "switch synchronized this throw throws transient try void volatile while "
        "true false null _").split(QLatin1Char(' '));
    const QList<uint> chars = name.toUcs4();
    bool valid = !chars.isEmpty() && identifierStart(chars.first());
    for (qsizetype i = 1; valid && i < chars.size(); ++i)
        valid = identifierPart(chars.at(i));
    if (!valid) {
        msg = QStringLiteral("项目名称须能用作Java包名：以字母、下划线或$开头，其后只有字母、数字、下划线或$！");
        return false;
    }
    if (keywords.contains(name)) {
        msg = QStringLiteral("项目名称不能是Java关键字：") + name;
        return false;
    }
    return true;
}

bool checkClickFields(std::initializer_list<RequiredField> fields, const QString &projectName, QWidget *parent)
{
    for (const RequiredField &f : fields) {
        if (f.text.isEmpty()) {
            Dialogs::error(QString::fromUtf8(f.message), parent);
            return false;
        }
    }
    // The name becomes a package and a folder below the project.
    QString Msg;
    if (!checkProjectName(projectName, Msg)) {
        Dialogs::error(Msg, parent);
        return false;
    }
    return true;
}

QString xmlText(const QString &text)
{
    QString escaped = text.toHtmlEscaped(); // & < > "
    escaped.replace(QLatin1Char('\''), QStringLiteral("&apos;"));
    return escaped;
}

QString templateFailedText(const QString &consequence)
{
    return QStringLiteral("项目模板未能应用，") + consequence + QStringLiteral("，详见logs目录中当天的日志！");
}

// ---- the page and its job ----

DownPage::DownPage(QWidget *parent)
    : QWidget(parent)
{
}

void DownPage::startJob(const QString &pakName, const QString &projectPath, bool isUpdate,
                         std::function<void(bool ok)> finish)
{
    auto *tool = new TDownTool;
    tool->pakName = pakName;
    tool->projectPath = projectPath;
    tool->serverUrl = CoderPath;
    tool->isUpdate = isUpdate;
    connect(tool, &TDownTool::OnDownBegin, this, &DownPage::DownBegin);
    connect(tool, &TDownTool::OnDownWork, this, &DownPage::DownWork);
    connect(tool, &TDownTool::OnUnzipBegin, this, &DownPage::UnzipBegin);
    connect(tool, &TDownTool::OnFileWork, this, &DownPage::FileWork);
    connect(tool, &TDownTool::OnLog, this, &DownPage::AddLog);
    connect(tool, &TDownTool::OnFinish, this, [this, finish = std::move(finish)](bool ok) {
        m_running = false;
        // Entries passed over leave the last position short of the count.
        if (ok)
            parts.bsSkinGauge1->fill();
        // A failed step is shown; the page is ready for another try.
        if (!runGuarded([&] { finish(ok); }))
            parts.updatePro->setEnabled(true);
    });
    m_running = true;
    parts.updatePro->setEnabled(false);
    tool->Start();
}

// The text first, then the value and the range: the gauge never shows the
// new phase's text with the old phase's share, nor the reverse.
void DownPage::DownBegin()
{
    parts.bsSkinGauge1->setProgressText(QStringLiteral("下载中..."));
    parts.bsSkinGauge1->setProgress(0);
    parts.bsSkinGauge1->setMaxValue(100);
}

void DownPage::DownWork(int count)
{
    parts.bsSkinGauge1->setProgress(count); // per cent of the archive
}

void DownPage::UnzipBegin(int count)
{
    parts.bsSkinGauge1->setProgressText(QStringLiteral("解压中..."));
    parts.bsSkinGauge1->setProgress(0);
    parts.bsSkinGauge1->setMaxValue(count);
}

void DownPage::FileWork(int index)
{
    parts.bsSkinGauge1->setProgress(index);
}

void DownPage::AddLog(const QString &msg)
{
    parts.appendLog(msg);
}
