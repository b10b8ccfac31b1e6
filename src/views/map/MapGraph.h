#pragma once

#include "views/common/ColorRamp.h"

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <string>
#include <vector>

class QPainter;
class CGraphRaster;

// What the graphs draw: the map's geometry, the cached engineering values of every loaded
// image, the value range, the axes and the images' pens. The map view fills it on every
// SetMap; the value arrays stay owned by the view, which updates them in place and then
// re-projects the changed cells.
struct CMapGraphData {
    struct SlotPen {
        QColor crColor{0, 0, 0};
        int nWidth = 1;
        int nStyle = 0; // 0 solid, 1 dashed, 2 dotted, 3 dash-dot, 4 dash-dot-dot
    };

    int nCols = 0;           // columns (last column + 1)
    int nRows = 0;           // rows of the value arrays: 2 for a single-row map (floor row)
    bool bSingleRow = false; // the map has one real row; row 1 of every array is the floor
    int nSlots = 0;          // loaded images, 0 .. 8
    // nRows x nCols values per loaded image, row r column c at r * nCols + c.
    std::array<const double*, 8> pValues{};
    std::array<SlotPen, 8> pens{};
    double dMin = 0.0;
    double dMax = 0.0;
    // Axis position of every column and row; when an array is not of its count the
    // positions are 0, 1, 2, ...
    std::vector<double> colAxis;
    std::vector<double> rowAxis;
    // The axis labels as the label reader hands them out (missing ones read "[i]").
    QStringList colLabels;
    QStringList rowLabels;
    std::string strFormat = "%3.2f"; // the map's FORMAT, for the value labels
    int nRotateY = 45;               // the map's default turn (ROTATE.Y)
};

// What one frame depends on besides the projected geometry.
struct CMapGraphFrame {
    QFont font;                         // the graphic font
    QColor crBackground{255, 255, 255}; // behind opaque label text
    // Selection rectangle, inclusive, ordered; drawn unless bPrinting.
    int nSelCol0 = 0, nSelRow0 = 0, nSelCol1 = 0, nSelRow1 = 0;
    bool bPrinting = false;
    // Row and column graphs: line i is drawn when lineShown[i] is set (missing entries
    // count as shown) in lineColors[i] (missing entries use the ramp of the legend).
    std::vector<bool> lineShown;
    std::vector<QRgb> lineColors;
};

// The graph type of a map window: the numeric grid or one of the four graphs.
namespace MapGraphType {
constexpr int kNumbers = 0;
constexpr int kRows = 1;
constexpr int kCols = 2;
constexpr int kMesh = 5;
constexpr int kSolid = 6;
} // namespace MapGraphType

// Where a point of a map window falls (HitTest): on a cell, or why not.
namespace MapHit {
constexpr int kCell = 0; // on a cell of the grid, or near enough a graph point
constexpr int kLeftOfCells = -2;
constexpr int kRightOfCells = -3; // right of the last column
constexpr int kAboveCells = -4;
constexpr int kBelowCells = -5;  // below the last row
constexpr int kNoPointNear = -6; // no graph point within 7 pixels
constexpr int kNoImage = -7;
constexpr int kNoMap = -8;
} // namespace MapHit

// The projection and drawing of the four map graphs: rows, columns, mesh and solid. Each cell
// becomes a point (column position, value, row position) that is centred, scaled to a 200-unit
// cube, rotated by tilt (X), turn (Y) and roll (Z), put in perspective in the mesh and solid
// graphs, and mapped to the window. Projected points are kept per image and recomputed only when
// the map, the size, the rotation, the perspective or the graph type change; a changed value
// re-projects its cell alone.
class CMapGraph {
public:
    static constexpr int kDefaultTilt = -25;
    static constexpr double kEyeDistance = 1000.0;
    // A map with more cells than a frame can show is drawn from a sample of its lines: at
    // most kMaxDrawLines rows and columns in the mesh and the solid graph, kMaxDrawLines
    // lines of up to kMaxDrawPoints points in the row and column graphs, first and last
    // included, and nearest first so that every pixel is drawn once. Hit tests, the
    // selection and the cell accessors keep using every cell.
    static constexpr int kMaxDrawLines = 192;
    static constexpr int kMaxDrawPoints = 2048;

    struct Quad {
        int nCorner = 0; // slot 1's row-by-row point of the quad's first corner
        int nDepth = 0;
        QRgb crColor = 0;
    };

    CMapGraph();

    // Takes the map (a copy of everything but the value arrays), resets the turn to
    // -ROTATE.Y and projects everything. Tilt and roll keep their values.
    void SetData(const CMapGraphData& data);
    // Forgets the map: nothing is drawn and nothing projects until the next SetData.
    void ClearData();
    bool HasData() const { return m_bHasData; }
    const CMapGraphData& Data() const { return m_Data; }

    // A MapGraphType; kNumbers projects nothing. Recomputes the rotation terms; the
    // caller lays out next (SetClientSize), which projects.
    void SetGraphType(int nType);
    int GraphType() const { return m_nGraphType; }

    // Projection centre and size from the client size, then the axis terms and every
    // point.
    void SetClientSize(int cx, int cy);

    void ComputeRotation(bool bReproject);
    void ComputeScaling();
    // Screen point of (column position x, value v, row position y); pDepth receives the
    // depth (larger is farther) when not null.
    QPoint Project(double x, double v, double y, int* pDepth = nullptr) const;
    void ProjectAll();
    // Re-projects slot 1's cells in a block after their values changed. The quads follow
    // before they are next used, so a burst of changed bytes sorts them once.
    void ProjectCells(int nC0, int nR0, int nC1, int nR1);
    void BuildQuads() const;

    // Digit keys '1' .. '9': false for other keys and for a single-row map (nothing
    // changes). Re-projects on a change.
    bool RotateKey(QChar key);
    // Adds to the angles (degrees) and re-projects; ignored for a single-row map.
    void Rotate(int nDTilt, int nDTurn, int nDRoll);
    void ResetRotation();
    void SetAngles(int nX, int nY, int nZ);
    int AngleX() const { return m_nAngleX; }
    int AngleY() const { return m_nAngleY; }
    int AngleZ() const { return m_nAngleZ; }
    // The rotation pane: "-X -Y Z", empty for a single-row map.
    QString RotationText() const;

    void SetPerspective(bool bOn);
    bool IsPerspective() const { return m_bPerspective; }

    // The nearest of slot 1's points to (x, y) in |dx| + |dy| over the real rows: 0 and
    // the cell (MapHit::kCell), or kNoPointNear when it is farther than 7 pixels, kNoMap
    // without data, kNoImage without image.
    int HitTest(int x, int y, int& nCol, int& nRow) const;
    // The area to repaint for a changed block of cells (client pixels).
    QRect CellsRect(int nC0, int nR0, int nC1, int nR1) const;

    // Labels, dotted grids, box, data and selection.
    void Draw(QPainter& painter, const CMapGraphFrame& frame) const;

    // Drawn from a sample of the lines (see kMaxDrawLines).
    bool IsSampled() const { return m_bSampled; }
    const std::vector<int>& DrawnCols() const { return m_DrawCols; }
    const std::vector<int>& DrawnRows() const { return m_DrawRows; }

    // Geometry the tests and the view read.
    const std::vector<QPoint>& Points(int nSlot) const {
        EnsurePoints(nSlot);
        return m_Points[nSlot];
    }
    QPoint CellPoint(int nSlot, int nCol, int nRow) const;
    const std::vector<int>& Depths() const {
        EnsurePoints(0);
        return m_Depth;
    }
    const std::vector<Quad>& Quads() const {
        EnsureQuads();
        return m_Quads;
    }
    const std::array<QPoint, 13>& BoxPoints() const { return m_BoxPoints; }
    double Sin(int nAxis) const { return m_dRot[nAxis * 2]; } // 0 X, 1 Y, 2 Z
    double Cos(int nAxis) const { return m_dRot[nAxis * 2 + 1]; }
    double ProjScale() const { return m_dProjScale; }
    int CenterX() const { return m_nCenterX; }
    int CenterY() const { return m_nCenterY; }
    const ColorRamp& Ramp() const { return m_Ramp; }
    // Colour of legend line i of n (the ramp at i x (255 / n)).
    QRgb LegendColor(int nLine, int nLines) const;
    // Ramp index of a value: 0 at MIN, 250 at MAX, limited to 0 .. 255 (the rule of the
    // grid's colour by value); without a range of width, 0 up to MIN and 255 above.
    static int RampIndex(double dValue, double dMin, double dMax);
    // Brings an angle into -180 .. 180.
    static int NormalizeAngle(int nAngle);

private:
    int Cells() const { return m_Data.nCols * m_Data.nRows; }
    double ColPos(int nCol) const;
    double RowPos(int nRow) const;
    double Value(int nSlot, int nCol, int nRow) const;
    bool UsesPerspective() const;
    void EnsureQuads() const {
        if (m_bQuadsStale) BuildQuads();
    }
    // Sampled maps: the lines drawn, their points projected, and every cell's point of a
    // slot projected only when something asks for it.
    void ChooseDrawnLines();
    void ProjectDrawn(int nSlot) const;
    void EnsureDrawn() const;
    void EnsurePoints(int nSlot) const;
    void ProjectSlot(int nSlot) const;
    QPoint SelectionPoint(int nCol, int nRow) const;

    // Drawing (MapGraphPaint.cpp).
    // pRaster draws the lines and quads directly when the painter allows it (else null).
    void DrawAxes(QPainter& painter, const CMapGraphFrame& frame, CGraphRaster* pRaster) const;
    void DrawData(QPainter& painter, const CMapGraphFrame& frame, CGraphRaster* pRaster) const;
    void DrawSelection(QPainter& painter, const CMapGraphFrame& frame) const;
    QRgb LineColor(const CMapGraphFrame& frame, int nLine, int nLines) const;

    CMapGraphData m_Data;
    bool m_bHasData = false;
    int m_nGraphType = 0;
    mutable std::array<std::vector<QPoint>, 8> m_Points;
    mutable std::array<bool, 8> m_bPointsStale{};
    mutable std::vector<Quad> m_Quads;
    mutable bool m_bQuadsStale = false;
    mutable std::vector<int> m_Depth;
    bool m_bSampled = false;
    std::vector<int> m_DrawCols, m_DrawRows; // the cells of the lines drawn when sampled
    // Like m_Points over the drawn lines (rows, then the columns' copy), and slot 1's depths.
    mutable std::array<std::vector<QPoint>, 8> m_Drawn;
    mutable std::vector<int> m_DrawnDepth;
    mutable bool m_bDrawnStale = false; // slot 1's values changed since the last projection
    std::array<QPoint, 13> m_BoxPoints{};
    int m_nAngleX = kDefaultTilt;
    int m_nAngleY = -45;
    int m_nAngleZ = 0;
    std::array<double, 6> m_dRot{0, 1, 0, 1, 0, 1}; // sin X, cos X, sin Y, cos Y, sin Z, cos Z
    // Column, value and row centres, then their scales.
    std::array<double, 6> m_dAxis{0, 0, 0, 1, 1, 1};
    double m_dEyeDistance = kEyeDistance;
    bool m_bPerspective = true;
    int m_nCenterX = 0;
    int m_nCenterY = 0;
    double m_dProjScale = 128.0;
    ColorRamp m_Ramp;
};
