#pragma once

#include <QList>
#include <QPixmap>
#include <QSize>

// The main window's pictures, drawn at run time so no image files are needed.

// Twelve 64 x 64 menu pictures, addressed by index.
QList<QPixmap> menuPictures();

// The small picture of the start button.
QPixmap startPicture(int size);

// The background of the empty client panel.
QPixmap backgroundPicture(const QSize &size);
