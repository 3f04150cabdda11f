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
const QColor surface(0xf0, 0xf3, 0xf7);     // pages and dialogs
const QColor ink(0x1b, 0x27, 0x33);         // every text on them
const QColor Field(0xff, 0xff, 0xff);       // edits, lists, grids
const QColor fieldAlt(0xf3, 0xf6, 0xf9);    // alternate grid rows
const QColor buttonFace(0xe2, 0xe8, 0xef);
const QColor muted(0x56, 0x61, 0x6d);       // disabled texts, place holders
// disabled button texts: the style draws a disabled button greyer (#c5c8cb)
const QColor mutedOnButton(0x43, 0x4d, 0x58);
const QColor selection(0x1d, 0x5f, 0xa8);
const QColor onSelection(0xff, 0xff, 0xff);
const QColor hint(0xff, 0xff, 0xdc);
const QColor Warning(0xb0, 0x00, 0x20);
const QColor Link(0x17, 0x50, 0x8f);

// The main window's chrome.
const QColor barTop(0x3a, 0x47, 0x56), barBottom(0x1f, 0x28, 0x32), barText(0xe6, 0xed, 0xf3);
const QColor startTop(0x1f, 0x7a, 0x45), startBottom(0x14, 0x5c, 0x33);
const QColor startHoverTop(0x19, 0x70, 0x40), startHoverBottom(0x0f, 0x55, 0x30);
const QColor startText(0xff, 0xff, 0xff);
const QColor menuFace(0xf7, 0xf9, 0xfc), menuText(0x20, 0x30, 0x40), menuHover(0xdd, 0xe9, 0xf7);
const QColor headerLeft(0x17, 0x50, 0x8f), headerRight(0x1d, 0x64, 0xa8), headerText(0xff, 0xff, 0xff);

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
        painter->setPen(QPen(selection, 2));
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

void chineseDatesInFileDialogs()
{
    static FileDialogDates *filter = nullptr;
    if (filter || !qApp)
        return;
    filter = new FileDialogDates(qApp);
    qApp->installEventFilter(filter);
}

QString css(const QColor &c)
{
    return c.name();
}

double channel(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &c)
{
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

} // namespace

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor warningText()
{
    return Warning;
}

QList<ColourPair> pairs()
{
    return {
        {QStringLiteral("label, group title, check box"), ink, surface},
        {QStringLiteral("disabled label, group title, check box"), muted, surface},
        {QStringLiteral("edit, list, grid"), ink, Field},
        {QStringLiteral("alternate grid row"), ink, fieldAlt},
        {QStringLiteral("disabled edit, list"), muted, Field},
        {QStringLiteral("disabled edit on the page"), muted, surface},
        {QStringLiteral("button"), ink, buttonFace},
        {QStringLiteral("disabled button"), mutedOnButton, buttonFace},
        {QStringLiteral("disabled button as the style greys it"), mutedOnButton, QColor(0xc5, 0xc8, 0xcb)},
        {QStringLiteral("selection"), onSelection, selection},
        {QStringLiteral("tool tip"), ink, hint},
        {QStringLiteral("warning"), Warning, surface},
        {QStringLiteral("link"), Link, surface},
        {QStringLiteral("status bar, top"), barText, barTop},
        {QStringLiteral("status bar, bottom"), barText, barBottom},
        {QStringLiteral("start button, top"), startText, startTop},
        {QStringLiteral("start button, bottom"), startText, startBottom},
        {QStringLiteral("start button under the mouse, top"), startText, startHoverTop},
        {QStringLiteral("start button under the mouse, bottom"), startText, startHoverBottom},
        {QStringLiteral("picture menu entry"), menuText, menuFace},
        {QStringLiteral("picture menu entry under the mouse"), menuText, menuHover},
        {QStringLiteral("picture menu header, left"), headerText, headerLeft},
        {QStringLiteral("picture menu header, right"), headerText, headerRight},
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
ImagesMenu { background: %9; border: 1px solid #8a9bb0; padding: 0; }
QLabel#ImagesMenuHeader {
    color: %10; font-weight: bold; padding: 7px 12px;
    background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 %11, stop:1 %12);
}
#ImagesMenuPanel QToolButton { color: %13; border-radius: 6px; padding-top: 6px; }
#ImagesMenuPanel QToolButton:hover { background: %14; border: 1px solid #a9c4e6; }
)")
        .arg(css(barTop), css(barBottom), css(barText), css(startText), css(startTop), css(startBottom),
             css(startHoverTop), css(startHoverBottom), css(menuFace))
        .arg(css(headerText), css(headerLeft), css(headerRight), css(menuText), css(menuHover));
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
    both(QPalette::Window, surface, surface);
    both(QPalette::WindowText, ink, muted);
    both(QPalette::Base, Field, Field);
    both(QPalette::AlternateBase, fieldAlt, fieldAlt);
    both(QPalette::Text, ink, muted);
    both(QPalette::Button, buttonFace, buttonFace);
    both(QPalette::ButtonText, ink, mutedOnButton);
    both(QPalette::BrightText, onSelection, onSelection);
    both(QPalette::Highlight, selection, selection);
    both(QPalette::HighlightedText, onSelection, onSelection);
    both(QPalette::ToolTipBase, hint, hint);
    both(QPalette::ToolTipText, ink, ink);
    both(QPalette::PlaceholderText, muted, muted);
    both(QPalette::Link, Link, Link);
    both(QPalette::LinkVisited, Link, Link);
    QApplication::setPalette(p);
}

} // namespace Look

void setUpApplication()
{
    // Only the name: a display name would be appended to every window title,
    // so a box captioned "提示" would read "提示 — 代码生成器".
    QCoreApplication::setApplicationName(QStringLiteral("代码生成器"));
    // Dates, numbers and the texts Qt takes from the locale are Chinese
    // whatever the system's language setting.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    Look::loadQtTranslations();
    Look::chineseDatesInFileDialogs();
    Look::apply();
    pressButtonsWithEnter();
}
