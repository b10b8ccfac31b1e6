#pragma once

#include "views/common/ViewBase.h"
#include "views/common/ViewKind.h"

#include <QFont>
#include <QTimer>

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

// A read-only table of every checksum: its definition, its computed value, the value stored
// in memory 1 and the verdict ("ok" on green, "MISMATCH" on red), side by side. It computes
// every checksum when it opens and again shortly after memory 1 or a checksum changes (once
// for a burst of changes, such as a drag), so its verdicts are never stale. A right
// double-click on a line opens that checksum's definition. Scroll bars appear when the
// window is smaller than the table.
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

    // Computes every checksum now and repaints (what the pending recompute does).
    void RecomputeNow();
    // Whether a change is waiting for its recompute.
    bool RecomputePending() const { return m_Recompute.isActive(); }
    // How long after the first of a burst of changes the checksums are computed.
    static constexpr int kRecomputeDelayMs = 100;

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

    QTimer m_Recompute; // single shot, not restarted by later changes of the burst
    QScrollBar* m_pHorz;
    QScrollBar* m_pVert;
    QFont m_Font;
    int m_nCharWidth = 8;
    int m_nLineHeight = 16;
    int m_nAscent = 12;
};

CViewKind ChecksumViewKind();
