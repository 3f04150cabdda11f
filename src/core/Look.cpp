#include "core/Look.h"

#include "core/ButtonKeys.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleOption>
#include <QStyle>
#include <QStyleFactory>
#include <QTranslator>

#include <cmath>

namespace Look {

namespace {

// Dark text on light surfaces; every pair below is listed in pairs().
const QColor Surface(0xf0, 0xf3, 0xf7);     // pages and dialogs
const QColor Ink(0x1b, 0x27, 0x33);         // every text on them
const QColor Field(0xff, 0xff, 0xff);       // edits, lists, grids
const QColor FieldAlt(0xf3, 0xf6, 0xf9);    // alternate grid rows
const QColor ButtonFace(0xe2, 0xe8, 0xef);
const QColor Muted(0x56, 0x61, 0x6d);       // disabled texts, place holders
// disabled button texts: the style draws a disabled button greyer (#c5c8cb)
const QColor MutedOnButton(0x43, 0x4d, 0x58);
const QColor Selection(0x1d, 0x5f, 0xa8);
const QColor OnSelection(0xff, 0xff, 0xff);
const QColor Hint(0xff, 0xff, 0xdc);
const QColor Warning(0xb0, 0x00, 0x20);
const QColor Link(0x17, 0x50, 0x8f);

// The main window's chrome.
const QColor BarTop(0x3a, 0x47, 0x56), BarBottom(0x1f, 0x28, 0x32), BarText(0xe6, 0xed, 0xf3);
const QColor StartTop(0x1f, 0x7a, 0x45), StartBottom(0x14, 0x5c, 0x33);
const QColor StartHoverTop(0x19, 0x70, 0x40), StartHoverBottom(0x0f, 0x55, 0x30);
const QColor StartText(0xff, 0xff, 0xff);
const QColor MenuFace(0xf7, 0xf9, 0xfc), MenuText(0x20, 0x30, 0x40), MenuHover(0xdd, 0xe9, 0xf7);
const QColor HeaderLeft(0x17, 0x50, 0x8f), HeaderRight(0x1d, 0x64, 0xa8), HeaderText(0xff, 0xff, 0xff);

// Fusion marks a focused push button only with a faint outline; this style
// draws a ring of the selection colour inside it, and changes nothing else.
class FocusMarkStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        QProxyStyle::drawControl(element, option, painter, widget);
        if (element != CE_PushButton || !(option->state & State_HasFocus)
            || !(option->state & State_KeyboardFocusChange))
            return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(QPen(Selection, 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(option->rect).adjusted(4, 4, -4, -4));
        painter->restore();
    }
};

// The folder chooser's file types, which Qt's Chinese catalogue lacks; every
// other text is left to the catalogues.
class MissingQtTexts : public QTranslator
{
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return QString();
        static const QHash<QByteArray, QString> texts = {
            {"Folder", QStringLiteral("文件夹")},     {"File Folder", QStringLiteral("文件夹")},
            {"Drive", QStringLiteral("驱动器")},       {"File", QStringLiteral("文件")},
            {"Shortcut", QStringLiteral("快捷方式")}, {"Alias", QStringLiteral("快捷方式")},
            {"Unknown", QStringLiteral("未知")},
        };
        return texts.value(QByteArray(sourceText));
    }
};

// The dates of Qt's own file dialogs in the default locale: Qt writes them in
// the system locale, which Qt reads from the environment before the tool
// could set it.
class DefaultLocaleDates : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        auto *files = qobject_cast<QFileSystemModel *>(sourceModel());
        if (files && role == Qt::DisplayRole && index.column() == 3)
            return QLocale().toString(files->lastModified(mapToSource(index)), QLocale::ShortFormat);
        return QIdentityProxyModel::data(index, role);
    }
};

class FileDialogDates : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            if (auto *dialog = qobject_cast<QFileDialog *>(watched); dialog && !dialog->proxyModel())
                dialog->setProxyModel(new DefaultLocaleDates(dialog));
        return false;
    }
};

void ChineseDatesInFileDialogs()
{
    static FileDialogDates *filter = nullptr;
    if (filter || !qApp)
        return;
    filter = new FileDialogDates(qApp);
    qApp->installEventFilter(filter);
}

QString Css(const QColor &c)
{
    return c.name();
}

double Channel(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor &c)
{
    return 0.2126 * Channel(c.redF()) + 0.7152 * Channel(c.greenF()) + 0.0722 * Channel(c.blueF());
}

} // namespace

double contrast(const QColor &a, const QColor &b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor warningText()
{
    return Warning;
}

QList<ColourPair> pairs()
{
    return {
        {QStringLiteral("label, group title, check box"), Ink, Surface},
        {QStringLiteral("disabled label, group title, check box"), Muted, Surface},
        {QStringLiteral("edit, list, grid"), Ink, Field},
        {QStringLiteral("alternate grid row"), Ink, FieldAlt},
        {QStringLiteral("disabled edit, list"), Muted, Field},
        {QStringLiteral("disabled edit on the page"), Muted, Surface},
        {QStringLiteral("button"), Ink, ButtonFace},
        {QStringLiteral("disabled button"), MutedOnButton, ButtonFace},
        {QStringLiteral("disabled button as the style greys it"), MutedOnButton, QColor(0xc5, 0xc8, 0xcb)},
        {QStringLiteral("selection"), OnSelection, Selection},
        {QStringLiteral("tool tip"), Ink, Hint},
        {QStringLiteral("warning"), Warning, Surface},
        {QStringLiteral("link"), Link, Surface},
        {QStringLiteral("status bar, top"), BarText, BarTop},
        {QStringLiteral("status bar, bottom"), BarText, BarBottom},
        {QStringLiteral("start button, top"), StartText, StartTop},
        {QStringLiteral("start button, bottom"), StartText, StartBottom},
        {QStringLiteral("start button under the mouse, top"), StartText, StartHoverTop},
        {QStringLiteral("start button under the mouse, bottom"), StartText, StartHoverBottom},
        {QStringLiteral("picture menu entry"), MenuText, MenuFace},
        {QStringLiteral("picture menu entry under the mouse"), MenuText, MenuHover},
        {QStringLiteral("picture menu header, left"), HeaderText, HeaderLeft},
        {QStringLiteral("picture menu header, right"), HeaderText, HeaderRight},
    };
}

QString mainWindowStyle()
{
    return QStringLiteral(R"(
QStatusBar#bsSkinStatusBar1 {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2);
    color: %3; border-top: 1px solid #56657a;
}
QStatusBar#bsSkinStatusBar1::item { border: none; }
QToolButton#bsSkinMenuSpeedButton1 {
    color: %4; font-weight: bold; padding: 0 12px 0 6px; border: none;
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %5, stop:1 %6);
}
QToolButton#bsSkinMenuSpeedButton1:hover {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %7, stop:1 %8);
}
QToolButton#bsSkinMenuSpeedButton1::menu-indicator { image: none; width: 0; }
QLabel#versi { color: %3; padding: 0 10px; }
TImagesMenu { background: %9; border: 1px solid #8a9bb0; padding: 0; }
QLabel#ImagesMenuHeader {
    color: %10; font-weight: bold; padding: 7px 12px;
    background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 %11, stop:1 %12);
}
#ImagesMenuPanel QToolButton { color: %13; border-radius: 6px; padding-top: 6px; }
#ImagesMenuPanel QToolButton:hover { background: %14; border: 1px solid #a9c4e6; }
)")
        .arg(Css(BarTop), Css(BarBottom), Css(BarText), Css(StartText), Css(StartTop), Css(StartBottom),
             Css(StartHoverTop), Css(StartHoverBottom), Css(MenuFace))
        .arg(Css(HeaderText), Css(HeaderLeft), Css(HeaderRight), Css(MenuText), Css(MenuHover));
}

bool loadQtTranslations()
{
    static bool loaded = false;
    if (loaded)
        return true;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    bool any = false;
    for (const char *catalog : {"qtbase", "qtwebengine"}) {
        auto *translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(QLocale(QLocale::Chinese, QLocale::China), QString::fromLatin1(catalog),
                             QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(translator);
            any = true;
        } else {
            delete translator;
        }
    }
    if (any)
        QCoreApplication::installTranslator(new MissingQtTexts(QCoreApplication::instance()));
    loaded = any;
    return any;
}

void apply()
{
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(new FocusMarkStyle(fusion));

    QPalette p;
    const auto both = [&p](QPalette::ColorRole role, const QColor &enabled, const QColor &disabled) {
        p.setColor(QPalette::Active, role, enabled);
        p.setColor(QPalette::Inactive, role, enabled);
        p.setColor(QPalette::Disabled, role, disabled);
    };
    both(QPalette::Window, Surface, Surface);
    both(QPalette::WindowText, Ink, Muted);
    both(QPalette::Base, Field, Field);
    both(QPalette::AlternateBase, FieldAlt, FieldAlt);
    both(QPalette::Text, Ink, Muted);
    both(QPalette::Button, ButtonFace, ButtonFace);
    both(QPalette::ButtonText, Ink, MutedOnButton);
    both(QPalette::BrightText, OnSelection, OnSelection);
    both(QPalette::Highlight, Selection, Selection);
    both(QPalette::HighlightedText, OnSelection, OnSelection);
    both(QPalette::ToolTipBase, Hint, Hint);
    both(QPalette::ToolTipText, Ink, Ink);
    both(QPalette::PlaceholderText, Muted, Muted);
    both(QPalette::Link, Link, Link);
    both(QPalette::LinkVisited, Link, Link);
    QApplication::setPalette(p);
}

} // namespace Look

void SetUpApplication()
{
    // Only the name: a display name would be appended to every window title,
    // so a box captioned "提示" would read "提示 — 代码生成器".
    QCoreApplication::setApplicationName(QStringLiteral("代码生成器"));
    // Dates, numbers and the texts Qt takes from the locale are Chinese
    // whatever the system's language setting.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    Look::loadQtTranslations();
    Look::ChineseDatesInFileDialogs();
    Look::apply();
    PressButtonsWithEnter();
}
