#include "shell/MainPictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <initializer_list>

namespace {

const QColor kTileColours[12] = {
    QColor(0x5b, 0x6b, 0x7f), QColor(0xf0, 0x8c, 0x1a), QColor(0x7b, 0x4f, 0xd6),
    QColor(0x2f, 0x8f, 0x5b), QColor(0x8a, 0x5a, 0x3c), QColor(0x1f, 0x7a, 0xe0),
    QColor(0x6c, 0x75, 0x7d), QColor(0x17, 0xa2, 0xb8), QColor(0x9c, 0x27, 0xb0),
    QColor(0x22, 0xa0, 0x6b), QColor(0xd8, 0x43, 0x5b), QColor(0xe0, 0x5a, 0x2a),
};

QPen glyphPen(qreal width = 3.6)
{
    QPen pen(Qt::white, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    return pen;
}

// A path through the given points, left open or closed back to the first.
QPainterPath openPath(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    for (const QPointF &point : points) {
        if (path.elementCount() == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    return path;
}

QPainterPath closedPath(std::initializer_list<QPointF> points)
{
    QPainterPath path = openPath(points);
    path.closeSubpath();
    return path;
}

void drawTile(QPainter &p, const QColor &colour)
{
    const QRectF tile(4, 4, 56, 56);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawRoundedRect(tile.translated(0, 2), 13, 13);
    QLinearGradient fill(tile.topLeft(), tile.bottomLeft());
    fill.setColorAt(0, colour.lighter(135));
    fill.setColorAt(1, colour.darker(115));
    p.setBrush(fill);
    p.drawRoundedRect(tile, 13, 13);
    // A soft highlight over the upper half.
    QLinearGradient shine(tile.topLeft(), QPointF(tile.left(), tile.center().y()));
    shine.setColorAt(0, QColor(255, 255, 255, 70));
    shine.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(shine);
    p.drawRoundedRect(QRectF(tile.left(), tile.top(), tile.width(), tile.height() / 2), 13, 13);
}

void drawHome(QPainter &p)
{
    p.setPen(glyphPen());
    p.setBrush(Qt::NoBrush);
    const QPainterPath roof = openPath({{16, 32}, {32, 18}, {48, 32}});
    p.drawPath(roof);
    const QPainterPath house = openPath({{21, 29}, {21, 46}, {43, 46}, {43, 29}});
    p.drawPath(house);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(28.5, 35, 7, 11), 1.5, 1.5);
}

void drawUpdate(QPainter &p)
{
    p.setPen(glyphPen());
    p.setBrush(Qt::NoBrush);
    const QRectF ring(17, 17, 30, 30);
    p.drawArc(ring, 30 * 16, 150 * 16);
    p.drawArc(ring, 210 * 16, 150 * 16);
    // Arrow heads at the ends of the two arcs.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    auto head = [&p](QPointF tip, qreal angle) {
        QPolygonF tri;
        tri << QPointF(0, -6) << QPointF(6, 2) << QPointF(-6, 2);
        QTransform t;
        t.translate(tip.x(), tip.y());
        t.rotate(angle);
        p.drawPolygon(t.map(tri));
    };
    const QPointF c = ring.center();
    const qreal r = ring.width() / 2;
    head(QPointF(c.x() - r, c.y() + 1), 180);
    head(QPointF(c.x() + r, c.y() - 1), 0);
    // A tick in the middle.
    p.setPen(glyphPen(3.2));
    p.setBrush(Qt::NoBrush);
    const QPainterPath tick = openPath({{26, 32}, {30.5, 36.5}, {38.5, 27.5}});
    p.drawPath(tick);
}

void drawNewProject(QPainter &p)
{
    p.setPen(glyphPen(3.2));
    p.setBrush(Qt::NoBrush);
    const QPainterPath folder = closedPath({{15, 22}, {26, 22}, {30, 26}, {49, 26}, {49, 45}, {15, 45}});
    p.drawPath(folder);
    p.setPen(glyphPen(3.4));
    p.drawLine(QPointF(32, 30.5), QPointF(32, 40.5));
    p.drawLine(QPointF(27, 35.5), QPointF(37, 35.5));
}

void drawModule(QPainter &p)
{
    p.setPen(glyphPen(2.8));
    p.setBrush(QColor(255, 255, 255, 60));
    auto cube = [&p](qreal x, qreal y, qreal s) {
        const qreal h = s / 2;
        QPolygonF top, left, right;
        top << QPointF(x, y) << QPointF(x + s, y + h / 2) << QPointF(x, y + h) << QPointF(x - s, y + h / 2);
        left << QPointF(x - s, y + h / 2) << QPointF(x, y + h) << QPointF(x, y + h + s) << QPointF(x - s, y + h / 2 + s);
        right << QPointF(x + s, y + h / 2) << QPointF(x, y + h) << QPointF(x, y + h + s) << QPointF(x + s, y + h / 2 + s);
        p.drawPolygon(top);
        p.drawPolygon(left);
        p.drawPolygon(right);
    };
    cube(32, 13, 10);
    cube(22, 29, 10);
    cube(42, 29, 10);
}

void drawMobile(QPainter &p)
{
    p.setPen(glyphPen(3.2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(22, 14, 20, 36), 4, 4);
    p.drawLine(QPointF(28, 19), QPointF(36, 19));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(32, 44.5), 2.2, 2.2);
}

void drawDatabase(QPainter &p)
{
    p.setPen(glyphPen(3.0));
    p.setBrush(Qt::NoBrush);
    const qreal l = 18, r = 46, top = 18, bottom = 46, ry = 5;
    p.drawEllipse(QRectF(l, top - ry, r - l, 2 * ry));
    p.drawLine(QPointF(l, top), QPointF(l, bottom));
    p.drawLine(QPointF(r, top), QPointF(r, bottom));
    p.drawArc(QRectF(l, bottom - ry, r - l, 2 * ry), 180 * 16, 180 * 16);
    p.drawArc(QRectF(l, 27.5 - ry, r - l, 2 * ry), 180 * 16, 180 * 16);
    p.drawArc(QRectF(l, 37 - ry, r - l, 2 * ry), 180 * 16, 180 * 16);
}

void drawDocument(QPainter &p)
{
    p.setPen(glyphPen(3.0));
    p.setBrush(Qt::NoBrush);
    const QPainterPath page = closedPath({{21, 14}, {36, 14}, {44, 22}, {44, 50}, {21, 50}});
    p.drawPath(page);
    p.drawLine(QPointF(26, 30), QPointF(39, 30));
    p.drawLine(QPointF(26, 37), QPointF(39, 37));
    p.drawLine(QPointF(26, 44), QPointF(34, 44));
}

void drawCode(QPainter &p)
{
    p.setPen(glyphPen(3.6));
    p.setBrush(Qt::NoBrush);
    const QPainterPath left = openPath({{24, 22}, {14, 32}, {24, 42}});
    const QPainterPath right = openPath({{40, 22}, {50, 32}, {40, 42}});
    p.drawPath(left);
    p.drawPath(right);
    p.drawLine(QPointF(35, 19), QPointF(29, 45));
}

void drawGear(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    QPainterPath gear;
    const QPointF c(32, 32);
    for (int i = 0; i < 8; ++i) {
        QTransform t;
        t.translate(c.x(), c.y());
        t.rotate(i * 45);
        QPainterPath tooth;
        tooth.addRoundedRect(QRectF(-4, -17, 8, 10), 1.5, 1.5);
        gear.addPath(t.map(tooth));
    }
    gear.addEllipse(c, 12, 12);
    QPainterPath hole;
    hole.addEllipse(c, 5, 5);
    p.drawPath(gear.simplified().subtracted(hole));
}

void drawDownload(QPainter &p)
{
    p.setPen(glyphPen(3.4));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(32, 15), QPointF(32, 38));
    const QPainterPath head = openPath({{23, 30}, {32, 39}, {41, 30}});
    p.drawPath(head);
    const QPainterPath tray = openPath({{17, 40}, {17, 47}, {47, 47}, {47, 40}});
    p.drawPath(tray);
}

void drawSearch(QPainter &p)
{
    p.setPen(glyphPen(3.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(29, 29), 10, 10);
    p.drawLine(QPointF(36.5, 36.5), QPointF(46, 46));
}

void drawUser(QPainter &p)
{
    p.setPen(glyphPen(3.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(32, 25), 7, 7);
    QPainterPath body;
    body.moveTo(18, 48);
    body.cubicTo(18, 36, 46, 36, 46, 48);
    p.drawPath(body);
}

using Glyph = void (*)(QPainter &);
const Glyph kGlyphs[12] = {drawDocument, drawNewProject, drawModule, drawCode,
                           drawDatabase, drawHome,       drawGear,   drawDownload,
                           drawSearch,   drawUpdate,     drawUser,   drawMobile};

} // namespace

QList<QPixmap> menuPictures()
{
    QList<QPixmap> pictures;
    for (int i = 0; i < 12; ++i) {
        QPixmap pm(64, 64);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        drawTile(p, kTileColours[i]);
        kGlyphs[i](p);
        p.end();
        pictures << pm;
    }
    return pictures;
}

QPixmap startPicture(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal cell = size / 2.0;
    const QColor colours[4] = {QColor(0xf2, 0x50, 0x22), QColor(0x7f, 0xba, 0x00),
                               QColor(0x00, 0xa4, 0xef), QColor(0xff, 0xb9, 0x00)};
    for (int i = 0; i < 4; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(colours[i]);
        p.drawRoundedRect(QRectF((i % 2) * cell + 0.75, (i / 2) * cell + 0.75, cell - 1.5, cell - 1.5),
                          cell / 4, cell / 4);
    }
    return pm;
}

QPixmap backgroundPicture(const QSize &size)
{
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF all(QPointF(0, 0), QSizeF(size));
    QLinearGradient sky(all.topLeft(), all.bottomRight());
    sky.setColorAt(0, QColor(0x0e, 0x24, 0x4a));
    sky.setColorAt(0.55, QColor(0x13, 0x4e, 0x8a));
    sky.setColorAt(1, QColor(0x1b, 0x8a, 0x9e));
    p.fillRect(all, sky);

    // A faint grid, like squared paper.
    p.setPen(QPen(QColor(255, 255, 255, 14), 1));
    for (int x = 0; x < size.width(); x += 32)
        p.drawLine(x, 0, x, size.height());
    for (int y = 0; y < size.height(); y += 32)
        p.drawLine(0, y, size.width(), y);

    // Two soft glows.
    QRadialGradient glow(QPointF(size.width() * 0.78, size.height() * 0.28), size.width() * 0.45);
    glow.setColorAt(0, QColor(120, 200, 255, 70));
    glow.setColorAt(1, QColor(120, 200, 255, 0));
    p.fillRect(all, glow);
    QRadialGradient glow2(QPointF(size.width() * 0.15, size.height() * 0.9), size.width() * 0.4);
    glow2.setColorAt(0, QColor(90, 255, 200, 45));
    glow2.setColorAt(1, QColor(90, 255, 200, 0));
    p.fillRect(all, glow2);

    // Large faint code brackets on the right.
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setPixelSize(qMax(40, size.height() / 3));
    mono.setBold(true);
    p.setFont(mono);
    p.setPen(QColor(255, 255, 255, 22));
    p.drawText(QRectF(size.width() * 0.45, size.height() * 0.12, size.width() * 0.5, size.height() * 0.5),
               Qt::AlignCenter, QStringLiteral("</>"));

    // The tool's name.
    QFont title;
    title.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans CJK")});
    title.setPixelSize(qMax(20, size.height() / 12));
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(255, 255, 255, 235));
    const QRectF titleBox(size.width() * 0.07, size.height() * 0.56, size.width() * 0.8, size.height() * 0.12);
    p.drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("代码生成器"));
    QFont sub = title;
    sub.setBold(false);
    sub.setPixelSize(qMax(12, size.height() / 34));
    p.setFont(sub);
    p.setPen(QColor(255, 255, 255, 170));
    p.drawText(QRectF(titleBox.left() + 2, titleBox.bottom(), titleBox.width(), size.height() * 0.06),
               Qt::AlignLeft | Qt::AlignTop, QStringLiteral("brudel 项目、模块与移动项目的生成工具"));
    p.setPen(QPen(QColor(255, 255, 255, 120), 2));
    p.drawLine(QPointF(titleBox.left() + 2, titleBox.top() - 6),
               QPointF(titleBox.left() + 62, titleBox.top() - 6));
    p.end();
    return pm;
}
