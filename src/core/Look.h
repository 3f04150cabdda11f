#pragma once

#include <QColor>
#include <QList>
#include <QString>

// The tool's one look: the style, the palette every window and dialog uses, and
// the colours of the main window's status bar and picture menu.
namespace Look {

// A text colour over the background it is drawn on.
struct ColourPair
{
    QString what;
    QColor text;
    QColor background;
};

// Every text/background pair the look uses, enabled and disabled.
QList<ColourPair> pairs();

// The contrast ratio of two colours (1 to 21) from their relative luminance.
double contrast(const QColor &a, const QColor &b);

// Text of warnings written on a page or dialog (for example the validation
// editor's hint); readable on the palette's window colour.
QColor warningText();

// The style sheet of the main window's chrome (status bar, start button,
// picture menu).
QString mainWindowStyle();

// Installs Qt's own Chinese texts (standard buttons, the folder chooser, the
// input dialog); false when the translations are not installed.
bool loadQtTranslations();

// Sets the style and the palette for the whole application.
void apply();

} // namespace Look

// What the program entry sets before the first window: the application title,
// the Chinese locale and Qt's Chinese texts, the look and Enter on buttons.
void setUpApplication();
