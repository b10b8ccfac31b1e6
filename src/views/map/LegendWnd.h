#pragma once

#include <QColor>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <vector>

struct CMapGraphFrame;
class QPainter;
class CMapGraph;

// One line of the legend of the row and column graphs: a check box in the line's colour
// with its label. A click toggles the check mark and tells the parent (QEvent::User,
// the first private message number) to repaint the graph, which then shows or hides the
// line in every image.
class CLegendWnd : public QWidget {
    Q_OBJECT
public:
    // The rectangle (10, 10 + 20 i) .. (130, 26 + 20 i) of line i.
    static QRect LineRect(int nLine);

    CLegendWnd(QWidget* pParent, int nLine, const QString& strLabel, const QColor& crColor);

    int Line() const { return m_nLine; }
    int Id() const { return 30000 + m_nLine; }
    void SetColor(const QColor& crColor);
    QColor Color() const { return m_crColor; }
    void SetChecked(bool bChecked);
    bool IsChecked() const { return m_bChecked; }
    QString Label() const { return m_strLabel; }
    // The window's face at the painter's origin: the one routine of the screen and of
    // pictures of the graph.
    void PaintFace(QPainter& painter) const;

signals:
    void Toggled(int nLine, bool bChecked);

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;

private:
    int m_nLine;
    QString m_strLabel;
    bool m_bChecked = true;
    QColor m_crColor;
};

// The legend windows of a row or column graph, one per line, created checked.
class CLegendSet {
public:
    CLegendSet() = default;
    ~CLegendSet() { DestroyLegend(); }
    CLegendSet(const CLegendSet&) = delete;
    CLegendSet& operator=(const CLegendSet&) = delete;

    // nLines windows on pParent labelled from labels ("[i]" where missing), coloured with
    // the graph's legend colours. Does nothing while windows exist.
    void CreateLegend(QWidget* pParent, const QStringList& labels, int nLines,
                      const CMapGraph& graph);
    void DestroyLegend();
    bool IsEmpty() const { return m_Windows.empty(); }
    int Count() const { return static_cast<int>(m_Windows.size()); }
    CLegendWnd* Window(int i) const { return m_Windows[i].data(); }
    // Draws every box onto a picture of the parent (windows are not part of it).
    void PaintFaces(QPainter& painter) const;
    // Puts the check marks and colours into a frame of the graph.
    void FillFrame(CMapGraphFrame& frame) const;

private:
    std::vector<QPointer<CLegendWnd>> m_Windows;
};
