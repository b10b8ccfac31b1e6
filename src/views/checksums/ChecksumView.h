#pragma once

#include "views/common/ViewBase.h"
#include "views/common/ViewKind.h"

#include <QFont>

#include <array>
#include <string>

class CChecksumRes;
class QScrollBar;

// The ten columns of the checksum table: header texts, left edges in character widths.
namespace ChecksumColumns {
constexpr int kCount = 10;
extern const std::array<const char*, kCount> kHeaders;
extern const std::array<int, kCount> kLeftChars; // left edge = chars * cw + 2
// The texts of one checksum's line: definition, the last computed value and, when an image
// is loaded, the value stored in memory 1. Codes outside the tables show nothing.
std::array<std::string, kCount> RowTexts(const CChecksumRes& checksum, bool bImageLoaded);

// The verdict column after the ten: the stored value against the last computed sum after
// the complement setting. None until the checksum was computed or without an image.
enum class Verdict { None, Ok, Mismatch };
Verdict VerdictOf(const CChecksumRes& checksum, bool bImageLoaded);
inline constexpr const char* kVerdictHeader = "Check";
} // namespace ChecksumColumns

// A read-only table of every checksum: its definition, the value the last "Update
// Checksums" computed, the value stored in memory 1 and the verdict ("ok" on green,
// "MISMATCH" on red), side by side. A right double-click on a line opens that checksum's
// definition. Scroll bars appear when the window is smaller than the table.
class CChecksumView : public CViewBase {
    Q_OBJECT
public:
    explicit CChecksumView(COrvelDoc& doc, QWidget* pParent = nullptr);

    void OnInitialUpdate() override;
    void OnUpdate(CDocView* pSender, int nHint, void* pObject) override;
    void OnFontChange(int nWhich) override;

    // "updated": the table as "Update Checksums" leaves it, computed values and verdicts.
    bool SetRenderFace(const QString& strMode) override;

    bool CanPrint() const override { return true; }
    void PaintView(QPainter& painter, const QRect& rcArea) override;
    void PrintPage(QPainter& painter, const QRect& rcPage, int nPage) override;

    // The checksum line at client y, -1 for the header, the gap below it or below the list.
    int LineAt(int nY) const;

    // The scroll offset of the table in the window (0, 0 when it fits).
    QPoint ScrollOffset() const;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void wheelEvent(QWheelEvent* pEvent) override;

private:
    void UpdateScrollBars();
    void MeasureFont();
    void PaintTable(QPainter& painter, const QRect& rcArea, const QFont& font) const;
    // Width and height of the whole table at screen metrics.
    QSize TableSize() const;

    QScrollBar* m_pHorz;
    QScrollBar* m_pVert;
    QFont m_Font;
    int m_nCharWidth = 8;
    int m_nLineHeight = 16;
    int m_nAscent = 12;
};

CViewKind ChecksumViewKind();
