#pragma once

#include <QImage>
#include <QSize>
#include <QString>

class CViewBase;

// Pictures of a view: what it paints through PaintView, the routine its screen and its
// printing share, on the view's background. `--render` and File > "Save Picture..." both
// go through these.
namespace ViewPicture {
// The file dialog's filter of picture files.
inline constexpr const char* kFilter = "PNG Pictures (*.png)|*.png|PDF Documents (*.pdf)|*.pdf||";

// The view painted into an image of the given size (the view's own size when empty).
QImage Paint(CViewBase& view, QSize size = {});

// Writes the picture through the atomic writer: a PDF page of the view's size when the
// name ends in ".pdf" (any case), else a PNG. False with the reason in *pError.
bool Save(CViewBase& view, const QString& strPath, QString* pError = nullptr);
// Writes an image as a PNG file through the atomic writer.
bool SavePng(const QImage& image, const QString& strPath, QString* pError = nullptr);
} // namespace ViewPicture
