#pragma once

#include <QList>
#include <QPixmap>
#include <QSize>

// The main window's pictures, drawn at run time so no image files are needed.

// Twelve 64 x 64 menu pictures, addressed by index.
QList<QPixmap> MenuPictures();

// The small picture of the start button.
QPixmap StartPicture(int size);

// The background of the empty client panel.
QPixmap BackgroundPicture(const QSize &size);
