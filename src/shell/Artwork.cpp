/*
 * Paints the workspace patterns and tool-bar pictures with QPainter and wraps pictures in icons
 * that make them on demand. WorkspacePicture and ToolIcon draw anew on each call and keep nothing.
 * The icon engines do the keeping: Qt asks an engine for a size, the shared base class gets a
 * picture from the derived class, shrinks it if it is too large and lets the style derive the
 * disabled or selected look. Sizes can be answered without drawing or reading a file.
 */
#include "shell/Artwork.h"

#include "views/common/CommandIds.h"

#include <QApplication>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace {
constexpr int kTile = 128; // every pattern repeats within 128 pixels, so tiles meet cleanly

// Thin lines run every 16 pixels, and brighter ones are then drawn over those at 0 and 64. No line
// is needed at 128, since the next tile's line at 0 falls there.
QImage Blueprint() {
    QImage img(kTile, kTile, QImage::Format_RGB32);
    img.fill(QColor(22, 52, 96));
    QPainter p(&img);
    p.setPen(QPen(QColor(44, 82, 132), 1));
    for (int i = 0; i < kTile; i += 16) {
        p.drawLine(i, 0, i, kTile);
        p.drawLine(0, i, kTile, i);
    }
    p.setPen(QPen(QColor(74, 116, 170), 1));
    p.drawLine(0, 0, kTile, 0);
    p.drawLine(0, 0, 0, kTile);
    p.drawLine(64, 0, 64, kTile);
    p.drawLine(0, 64, kTile, 64);
    return img;
}

// Squares of 8 pixels alternate like a chessboard between a gradient running down and one running
// across, which gives the look of threads passing over and under. The pattern repeats after two
// squares, 16 pixels, and so fits 8 times into the tile.
QImage CarbonWeave() {
    QImage img(kTile, kTile, QImage::Format_RGB32);
    img.fill(QColor(30, 30, 32));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    for (int y = 0; y < kTile; y += 8)
        for (int x = 0; x < kTile; x += 8) {
            const bool bAcross = ((x / 8) + (y / 8)) % 2 == 0;
            QLinearGradient g(x, y, bAcross ? x : x + 8, bAcross ? y + 8 : y);
            g.setColorAt(0, QColor(58, 58, 62));
            g.setColorAt(0.5, QColor(92, 92, 98));
            g.setColorAt(1, QColor(40, 40, 44));
            // The fill is 7 pixels wide in a step of 8, so the dark ground shows through as a seam
            // between the threads.
            p.fillRect(QRectF(x + 0.5, y + 0.5, 7, 7), g);
        }
    return img;
}

// The cells are 32 pixels wide, which makes r about 18.5. Rows are also 32 pixels apart, more than
// the 1.5 r (about 27.7) of a closed honeycomb, so that four rows fill the tile exactly and the
// ground shows between them.
QImage Honeycomb() {
    QImage img(kTile, kTile, QImage::Format_RGB32);
    img.fill(QColor(54, 58, 64));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(84, 90, 100), 2));
    p.setBrush(QColor(64, 69, 77));
    // Hexagons of radius r on a grid of 2 x 4 cells across the tile.
    const double w = kTile / 4.0, h = kTile / 4.0, r = w / std::sqrt(3.0);
    // Starting at -1 and running to 4 draws the cells cut by the tile's edges from both sides. Row
    // 4 at y = 128 repeats row 0, and row -1 repeats row 3.
    for (int row = -1; row <= 4; ++row)
        for (int col = -1; col <= 4; ++col) {
            // Odd rows move half a cell to the right. In C++ -1 % 2 is -1, which still counts as
            // true, so row -1 is shifted just as row 3 is.
            const double cx = col * w + (row % 2 ? w / 2 : 0), cy = row * h;
            QPolygonF hex;
            for (int k = 0; k < 6; ++k) {
                // Starting at 30 degrees puts a corner at the top and upright sides at left and
                // right. Those sides lie r * cos(30°) = 16 pixels from the centre, so neighbours
                // in a row share them.
                const double a = M_PI / 6 + k * M_PI / 3;
                hex << QPointF(cx + r * std::cos(a), cy + r * std::sin(a));
            }
            p.drawPolygon(hex);
        }
    return img;
}

QImage CircuitBoard() {
    QImage img(kTile, kTile, QImage::Format_RGB32);
    img.fill(QColor(18, 70, 44));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(196, 160, 60), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPolygon traces[] = {
        QPolygon({QPoint(0, 16), QPoint(40, 16), QPoint(56, 32), QPoint(128, 32)}),
        QPolygon({QPoint(0, 80), QPoint(24, 80), QPoint(48, 104), QPoint(100, 104), QPoint(116, 88),
                  QPoint(128, 88)}),
        QPolygon({QPoint(80, 0), QPoint(80, 56), QPoint(96, 72), QPoint(96, 128)}),
        QPolygon({QPoint(16, 0), QPoint(16, 48), QPoint(32, 64), QPoint(32, 128)})};
    for (const QPolygon& t : traces)
        p.drawPolyline(t);
    p.setBrush(QColor(220, 190, 90));
    p.setPen(QPen(QColor(12, 50, 30), 2));
    // Each pad sits on a bend of a trace and is drawn after the traces, so that it covers the
    // corner.
    for (const QPoint& pad : {QPoint(56, 32), QPoint(48, 104), QPoint(96, 72), QPoint(32, 64),
                              QPoint(116, 88), QPoint(40, 16)})
        p.drawEllipse(pad, 4, 4);
    p.fillRect(QRect(56, 44, 16, 10), QColor(24, 24, 24));
    return img;
}

// The gradient covers the whole picture, so it takes the place of the plain fill the other
// patterns start with.
QImage TreadPlate() {
    QImage img(kTile, kTile, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient bg(0, 0, kTile, kTile);
    bg.setColorAt(0, QColor(150, 154, 160));
    bg.setColorAt(0.5, QColor(128, 132, 138));
    bg.setColorAt(1, QColor(150, 154, 160));
    p.fillRect(img.rect(), bg);
    p.setRenderHint(QPainter::Antialiasing);
    for (int y = 0; y < kTile; y += 32)
        for (int x = 0; x < kTile; x += 32)
            for (int k = 0; k < 2; ++k) {
                // Each square of 32 pixels holds two lugs, at (8, 8) and (24, 24), turned opposite
                // ways.
                const QPointF c(x + (k ? 24 : 8), y + (k ? 24 : 8));
                p.save();
                // The lug's rectangle is centred on the origin, so moving first and rotating
                // second turns it about its own centre. The save and restore around it keep the
                // turns from adding up from lug to lug.
                p.translate(c);
                p.rotate(k ? -45 : 45);
                p.setPen(QPen(QColor(96, 100, 106), 1));
                p.setBrush(QColor(176, 180, 186));
                p.drawRoundedRect(QRectF(-9, -2.5, 18, 5), 2.5, 2.5);
                p.restore();
            }
    return img;
}

QImage Contours() {
    QImage img(kTile, kTile, QImage::Format_RGB32);
    img.fill(QColor(16, 74, 82));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    for (int k = 0; k < 8; ++k) {
        QPainterPath path;
        const double y0 = k * 16.0;
        path.moveTo(0, y0);
        for (int x = 0; x <= kTile; x += 4)
            path.lineTo(x, y0 + 5 * std::sin(2 * M_PI * x / kTile) +
                               3 * std::sin(4 * M_PI * x / kTile + k));
        p.setPen(QPen(k % 4 == 0 ? QColor(92, 176, 178) : QColor(44, 118, 124), k % 4 ? 1 : 2));
        p.drawPath(path);
    }
    return img;
}

QImage Graphite() {
    QImage img(kTile, kTile, QImage::Format_RGB32);
    img.fill(QColor(70, 66, 62));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int y = 0; y < kTile; y += 16)
        for (int x = 0; x < kTile; x += 16) {
            p.setBrush(QColor(94, 88, 82));
            p.drawEllipse(QPointF(x + 8, y + 8), 2.2, 2.2);
        }
    // The two coloured dots lie exactly on grey ones and are slightly larger (2.6 against 2.2), so
    // they hide them. They must be drawn after the grid.
    p.setBrush(QColor(150, 96, 48));
    p.drawEllipse(QPointF(8, 8), 2.6, 2.6);
    p.drawEllipse(QPointF(72, 72), 2.6, 2.6);
    return img;
}

// A new pixmap has undefined contents, so it has to be cleared before anything is drawn on it.
QPixmap Blank() {
    QPixmap pm(16, 15);
    pm.fill(Qt::transparent);
    return pm;
}
} // namespace

// An index without a picture, such as 1, gives a null image, which the caller has to check for.
QImage WorkspacePicture(int nIndex) {
    switch (nIndex) {
    case 2:
        return Blueprint();
    case 3:
        return CarbonWeave();
    case 4:
        return Honeycomb();
    case 5:
        return CircuitBoard();
    case 6:
        return TreadPlate();
    case 7:
        return Contours();
    case 8:
        return Graphite();
    default:
        return {};
    }
}

// Most coordinates end in .5 because a pen 1 pixel wide is centred on its line: at 1.5 it covers
// pixel 1 exactly, while at 1 antialiasing would smear it over two. A command not listed gives a
// transparent picture, not a null one.
QPixmap ToolIcon(int nCommand) {
    QPixmap pm = Blank();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QPen ink(QColor(40, 40, 40), 1);
    p.setPen(ink);
    switch (nCommand) {
    case Cmd::kFileNew:
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({QPointF(3.5, 1.5), QPointF(9.5, 1.5), QPointF(12.5, 4.5),
                                 QPointF(12.5, 13.5), QPointF(3.5, 13.5)}));
        p.drawLine(QPointF(9.5, 1.5), QPointF(9.5, 4.5));
        p.drawLine(QPointF(9.5, 4.5), QPointF(12.5, 4.5));
        break;
    case Cmd::kFileOpen:
        p.setBrush(QColor(240, 200, 80));
        p.drawRect(QRectF(1.5, 4.5, 12, 8));
        p.drawRect(QRectF(1.5, 2.5, 5, 2));
        break;
    case Cmd::kFileSave:
        p.setBrush(QColor(60, 90, 160));
        p.drawRect(QRectF(1.5, 1.5, 12, 12));
        p.fillRect(QRectF(4, 2, 7, 4), Qt::white);
        p.fillRect(QRectF(4, 9, 7, 4), QColor(200, 200, 200));
        break;
    case Cmd::kEditCut:
        p.drawEllipse(QPointF(4.5, 11), 2.5, 2.5);
        p.drawEllipse(QPointF(11.5, 11), 2.5, 2.5);
        p.drawLine(QPointF(5.5, 9), QPointF(11, 1));
        p.drawLine(QPointF(10.5, 9), QPointF(5, 1));
        break;
    case Cmd::kEditCopy:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 1.5, 8, 9));
        p.drawRect(QRectF(5.5, 4.5, 8, 9));
        break;
    case Cmd::kEditPaste:
        p.setBrush(QColor(190, 150, 90));
        p.drawRect(QRectF(2.5, 2.5, 10, 11));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6.5, 6.5, 7, 7));
        break;
    case Cmd::kFilePrint:
        p.setBrush(QColor(210, 210, 210));
        p.drawRect(QRectF(1.5, 6.5, 13, 5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.drawRect(QRectF(4.5, 10.5, 7, 3));
        break;
    case Cmd::kAppAbout:
        p.setBrush(QColor(60, 110, 200));
        p.drawEllipse(QRectF(1.5, 1, 13, 13));
        p.setPen(QPen(Qt::white, 2));
        p.drawLine(QPointF(8, 6.5), QPointF(8, 11.5));
        p.drawPoint(QPointF(8, 4));
        break;
    case Cmd::kContextHelp:
        p.setBrush(Qt::white);
        p.drawPolygon(
            QPolygonF({QPointF(1.5, 1.5), QPointF(1.5, 11), QPointF(4, 8.5), QPointF(6, 13),
                       QPointF(7.5, 12), QPointF(5.5, 8), QPointF(8.5, 8)}));
        p.setFont(QFont("Sans", 8, QFont::Bold));
        p.drawText(QRectF(8, 0, 8, 12), Qt::AlignCenter, "?");
        break;
    default:
        break;
    }
    return pm;
}

namespace {
// An icon whose pictures are made when they are first asked for: the tool bar starts
// hidden and a window shows one or two of the program icon's sizes, so the first window
// neither draws the buttons nor reads all seven icon files. Other modes than Normal are
// derived from the picture by the style, as Qt's own icons are.
class CLazyIconEngine : public QIconEngine {
public:
    // Pictures are shrunk but not enlarged here: a request for 20 x 20 takes the program icon's 24
    // pixel file and scales it down, while a tool button asked for 32 x 32 still gives 16 x 15. A
    // null picture is returned as it is, before the style sees it.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        QPixmap pm = Picture(size);
        if (!pm.isNull() && (pm.width() > size.width() || pm.height() > size.height()))
            pm = pm.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (mode == QIcon::Normal || pm.isNull()) return pm;
        QStyleOption option;
        option.palette = QApplication::palette();
        const QPixmap generated = QApplication::style()->generatedIconPixmap(mode, pm, &option);
        // A style may return nothing for a mode; the normal picture is then better than an empty
        // button.
        return generated.isNull() ? pm : generated;
    }
    // Unlike pixmap, this fills the whole rectangle, so a picture smaller than it is stretched.
    void paint(QPainter* p, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        p->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }
    // Answers from PictureSize alone, so layout code can ask for sizes without causing a drawing
    // or a file read.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        return PictureSize(size).boundedTo(size);
    }

protected:
    // The picture for the size asked for, at that size or larger, and its size (known
    // without making it).
    virtual QPixmap Picture(const QSize& size) = 0;
    virtual QSize PictureSize(const QSize& size) const = 0;
};

class CToolIconEngine : public CLazyIconEngine {
public:
    explicit CToolIconEngine(int nCommand) : m_nCommand(nCommand) {}
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {QSize(16, 15)}; }
    // The copy takes the picture along, so one already drawn is not drawn again.
    QIconEngine* clone() const override { return new CToolIconEngine(*this); }

protected:
    QPixmap Picture(const QSize&) override {
        // ToolIcon gives a non-null picture even for an unknown command, so drawing happens once
        // per engine.
        if (m_picture.isNull()) m_picture = ToolIcon(m_nCommand);
        return m_picture;
    }
    QSize PictureSize(const QSize&) const override { return {16, 15}; }

private:
    int m_nCommand;
    QPixmap m_picture;
};

// The program's icon from its files (packaging/icons), each size read when first asked for.
class CProgramIconEngine : public CLazyIconEngine {
public:
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (int n : kSizes)
            sizes << QSize(n, n);
        return sizes;
    }
    QIconEngine* clone() const override { return new CProgramIconEngine(*this); }

protected:
    QPixmap Picture(const QSize& size) override {
        const int nFile = FileSize(size);
        // The reference points into the map, so assigning to it below stores the picture. A file
        // that cannot be read leaves a null entry, and the next request tries again.
        QPixmap& pm = m_files[nFile];
        if (pm.isNull()) {
            // Read as the PNG it is, so that no image plug-in is loaded to find out.
            QImageReader reader(QString(":/icons/tarvelo-%1.png").arg(nFile), "png");
            reader.setAutoDetectImageFormat(false);
            pm = QPixmap::fromImage(reader.read());
        }
        return pm;
    }
    QSize PictureSize(const QSize& size) const override { return {FileSize(size), FileSize(size)}; }
    // The smallest file at least as large as the size asked for, else the largest.
    static int FileSize(const QSize& size) {
        // The longer side decides: 40 x 20 needs 40 and takes the 48 file; 300 x 300 exceeds them
        // all and takes 256.
        const int nWant = std::max(size.width(), size.height());
        for (int n : kSizes)
            if (n >= nWant) return n;
        return kSizes.back();
    }

private:
    // Must stay in ascending order, as FileSize takes the first match and uses the last entry as
    // the largest. Each number needs its file in the resource.
    static constexpr std::array<int, 7> kSizes = {16, 24, 32, 48, 64, 128, 256};
    // Keyed by the file's size, not the size asked for, so requests for 20 and 24 share one entry.
    std::map<int, QPixmap> m_files;
};
} // namespace

// QIcon takes ownership of the engine.
QIcon ToolButtonIcon(int nCommand) {
    return QIcon(new CToolIconEngine(nCommand));
}

QIcon ProgramIcon() {
    // The resource lives in a static library, so it is registered by hand.
    Q_INIT_RESOURCE(ProgramIcon);
    return QIcon(new CProgramIconEngine);
}
