#pragma once

#include "views/common/ColorRamp.h"
#include "views/common/ViewBase.h"
#include "views/common/ViewKind.h"

#include <QImage>

#include <cstdint>

// The whole working image as one picture, one pixel per byte through the 256-entry ramp, so
// that tables, code and empty areas stand out by their texture. The bytes run down vertical
// strips of 256 rows; keys change the strip width ([ ]), the gap between strips ({ }) and the
// palette (C colour, M grey). The picture is built once into an off-screen image and only
// copied on every paint; it is rebuilt by those keys alone.
class CKaliView : public CViewBase {
    Q_OBJECT
public:
    // The picture is built at most this wide: a window never shows more, and the width of a
    // huge image or gap would not fit in memory.
    static constexpr int kMaxBuiltWidth = 32768;

    explicit CKaliView(COrvelDoc& doc, QWidget* pParent = nullptr);

    void OnInitialUpdate() override;
    void OnUpdate(CDocView* pSender, int nHint, void* pObject) override;
    void OnFontChange(int nWhich) override;
    void PaintView(QPainter& painter, const QRect& rcArea) override;

    void BuildPicture();
    // Where the picture is drawn in the window.
    QPoint PictureOrigin() const;
    const QImage& Picture() const { return m_Picture; }
    const QImage& RampBar() const { return m_RampBar; }
    const ColorRamp& Ramp() const { return m_Ramp; }
    // Strips the picture has for the working image.
    int StripCount() const { return m_nStrips; }

    bool m_bColor = true;
    int m_nSpace = 1;
    int m_nStripWidth = 16;
    int m_nRows = 256;
    int m_nPictureWidth = 0;
    QImage m_Picture; // m_nPictureWidth (at most kMaxBuiltWidth) x 256, 32-bit
    QImage m_RampBar; // 16 x 256
    ColorRamp m_Ramp;
    // Two counters the i/o and k/l keys move; nothing reads them yet.
    uint8_t m_nCounterIO = 175;
    uint8_t m_nCounterKL = 175;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    bool HandleCharacter(QChar ch);
    int m_nStrips = 1;
};

CViewKind KaliViewKind();
