#pragma once

#include <algorithm>
#include <string_view>
#include <vector>

// Column geometry of the parameter list, in pixels from the left edge: the name, one value
// column per loaded image, then the units. Every column is as wide as the widest text it
// shows (a value keeps a gap free on each side, so that values of neighbouring images never
// touch), or wider where the tuner dragged its divider. Values stand right-aligned on their
// decimal point: each value column keeps room for the widest part before the point and the
// widest part from the point on.
class CParamColumns {
public:
    static constexpr int kUnitsIndent = 4;
    // Column numbers: 0 the name, 1..images the values of image k at 1 + k, then the units.
    static constexpr int kNameColumn = 0;

    // Starts empty for nImages images and a font of average character width nCharWidth.
    void Reset(int nImages, int nCharWidth);
    void FitName(int nWidth);
    // A value text of image k measured in two parts: before its decimal point and from it on.
    // True when the column grew.
    bool FitValue(int k, int nBeforePoint, int nFromPoint);
    void FitHeader(int k, int nWidth);
    void FitUnits(int nWidth);
    // A width the tuner chose for column nColumn: the column is at least that wide.
    void SetChosenWidth(int nColumn, int nWidth);

    int Images() const { return static_cast<int>(m_values.size()); }
    int Columns() const { return Images() + 2; }
    int UnitsColumn() const { return Images() + 1; }
    int ColumnLeft(int nColumn) const;
    int ColumnWidth(int nColumn) const;
    int ColumnRight(int nColumn) const { return ColumnLeft(nColumn) + ColumnWidth(nColumn); }
    // The column whose right divider lies within nSlack pixels of x, or -1.
    int DividerAt(int x, int nSlack) const;

    int NameRight() const { return ColumnRight(kNameColumn); }
    int ValueLeft(int k) const { return ColumnLeft(1 + k); }
    int ValueRight(int k) const { return ColumnRight(1 + k); }
    // The free margin on each side of a value's text.
    int ValueGap() const { return m_nGap; }
    // Where the decimal point of a value of image k stands.
    int PointX(int k) const;
    int UnitsLeft() const { return ColumnLeft(UnitsColumn()); }
    // The width every column needs: beyond it the list scrolls sideways.
    int ContentWidth() const { return ColumnRight(UnitsColumn()); }
    // The client width the view opens with: (images + 8) x 8 characters, or the columns'
    // width where that is more.
    int OpeningWidth() const { return std::max((Images() + 8) * 8 * m_nCharWidth, ContentWidth()); }

    // Where a value text splits for the alignment: its first decimal point, or its end.
    static size_t PointIndex(std::string_view text);
    // A flag's value shows a switch left of its text: the box's side in a font of ascent
    // nAscent, and the room box and gap take before the text.
    static int SwitchSide(int nAscent) { return std::max(6, nAscent * 3 / 4); }
    static int SwitchRoom(int nAscent, int nCharWidth) {
        return SwitchSide(nAscent) + std::max(2, nCharWidth / 2);
    }

private:
    struct Value {
        int nBeforePoint = 0;
        int nFromPoint = 0;
        int nHeader = 0;
    };
    int Fitted(int nColumn) const;

    int m_nCharWidth = 8;
    int m_nGap = 4;
    int m_nName = 0;
    int m_nUnits = 0;
    std::vector<Value> m_values;
    std::vector<int> m_chosen; // per column, 0 where none was chosen
};
