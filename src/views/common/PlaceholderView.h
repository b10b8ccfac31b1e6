#pragma once

#include "views/common/ViewBase.h"
#include "views/common/ViewKind.h"

// The window of a view kind that is not built yet: it says so plainly and does nothing
// else, so no command pretends to work.
class CPlaceholderView : public CViewBase {
    Q_OBJECT
public:
    CPlaceholderView(COrvelDoc& doc, const QString& strKind);
    void OnUpdate(CDocView*, int, void*) override {}
    QString Message() const;
    void PaintView(QPainter& painter, const QRect& rcArea) override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_strKind;
};

// A registration for such a kind: its menu repeats the project window's shared pop-ups.
CViewKind PlaceholderViewKind(int nId, const QString& strCaption, int nOpenCommand);
