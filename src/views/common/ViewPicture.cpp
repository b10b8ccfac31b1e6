#include "views/common/ViewPicture.h"

#include "base/AtomicFile.h"
#include "views/common/DisplaySettings.h"
#include "views/common/ViewBase.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

namespace {

// The colour under what the view paints: its own background when it fills one, else the
// colour of a value cell (views that draw text on the window leave it to the window).
QColor BackgroundOf(const CViewBase& view) {
    return view.autoFillBackground() ? view.palette().color(view.backgroundRole())
                                     : DisplaySettings().m_crCell;
}

void PaintOnto(CViewBase& view, QPainter& painter, const QSize& size) {
    const QRect rc(QPoint(0, 0), size);
    painter.fillRect(rc, BackgroundOf(view));
    painter.setClipRect(rc);
    view.PaintView(painter, rc);
}

bool WriteBytes(const QByteArray& bytes, const QString& strPath, QString* pError) {
    std::string strError;
    if (WriteFileAtomic(strPath.toStdString(), bytes.constData(), static_cast<size_t>(bytes.size()),
                        &strError))
        return true;
    if (pError) *pError = QString::fromStdString(strError);
    return false;
}

} // namespace

namespace ViewPicture {

QImage Paint(CViewBase& view, QSize size) {
    if (size.isEmpty()) size = view.size();
    if (size.isEmpty()) return {};
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    PaintOnto(view, painter, size);
    painter.end();
    return image;
}

bool SavePng(const QImage& image, const QString& strPath, QString* pError) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "PNG")) {
        if (pError) *pError = "the picture cannot be made";
        return false;
    }
    return WriteBytes(bytes, strPath, pError);
}

bool Save(CViewBase& view, const QString& strPath, QString* pError) {
    if (!strPath.endsWith(".pdf", Qt::CaseInsensitive))
        return SavePng(Paint(view), strPath, pError);
    // One page of the view's size at the screen's resolution, so that fonts measured on
    // the screen keep their size on the page.
    const QSize size = view.size().expandedTo(QSize(1, 1));
    const int nDpi = std::max(1, view.logicalDpiY());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(nDpi);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setPageSize(
            QPageSize(QSizeF(size.width() * 72.0 / nDpi, size.height() * 72.0 / nDpi),
                      QPageSize::Point, QString(), QPageSize::ExactMatch));
        writer.setCreator("Tarvelo");
        QPainter painter(&writer);
        if (!painter.isActive()) {
            if (pError) *pError = "the PDF document cannot be made";
            return false;
        }
        PaintOnto(view, painter, size);
    }
    return WriteBytes(bytes, strPath, pError);
}

} // namespace ViewPicture
