#pragma once

#include "views/ViewBase.h"
#include "views/ViewKind.h"

#include <QFont>

#include <array>
#include <string>

class CChecksumRes;

// The ten columns of the checksum table: header texts, left edges in character widths.
namespace ChecksumColumns {
constexpr int kCount = 10;
extern const std::array<const char*, kCount> kHeaders;
extern const std::array<int, kCount> kLeftChars; // left edge = chars * cw + 2
// The texts of one checksum's line: definition, the last computed value and, when an image
// is loaded, the value stored in memory 1. Codes outside the tables show nothing.
std::array<std::string, kCount> RowTexts(const CChecksumRes& checksum, bool bImageLoaded);
} // namespace ChecksumColumns

// A read-only table of every checksum: its definition, the value the last "Update
// Checksums" computed and the value stored in memory 1, side by side. A right double-click
// on a line opens that checksum's definition.
class CChecksumView : public CViewBase {
    Q_OBJECT
public:
    explicit CChecksumView(COrvelDoc& doc, QWidget* pParent = nullptr);

    void OnInitialUpdate() override;
    void OnUpdate(CDocView* pSender, int nHint, void* pObject) override;
    void OnFontChange(int nWhich) override;

    bool CanPrint() const override { return true; }
    void PaintView(QPainter& painter, const QRect& rcArea) override;
    void PrintPage(QPainter& painter, const QRect& rcPage, int nPage) override;

    // The checksum line at client y, -1 for the header, the gap below it or below the list.
    int LineAt(int nY) const;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;

private:
    void MeasureFont();
    void PaintTable(QPainter& painter, const QRect& rcArea, const QFont& font) const;
    // Width and height of the whole table at screen metrics.
    QSize TableSize() const;

    QFont m_Font;
    int m_nCharWidth = 8;
    int m_nLineHeight = 16;
    int m_nAscent = 12;
};

CViewKind ChecksumViewKind();
