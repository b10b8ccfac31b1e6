#pragma once

#include <QAbstractSlider>

#include <optional>

// Where a scroll bar action moves a view's first line (or column) from nPos: one line, a
// page of nPage lines, or the dragged slider's position. Other actions move nothing
// (nullopt); each view keeps its own limits.
inline std::optional<int> StepScrollPosition(const QAbstractSlider& bar, int nAction, int nPos,
                                             int nPage) {
    switch (nAction) {
    case QAbstractSlider::SliderSingleStepSub:
        return nPos - 1;
    case QAbstractSlider::SliderSingleStepAdd:
        return nPos + 1;
    case QAbstractSlider::SliderPageStepSub:
        return nPos - nPage;
    case QAbstractSlider::SliderPageStepAdd:
        return nPos + nPage;
    case QAbstractSlider::SliderMove:
        return bar.sliderPosition();
    default:
        return std::nullopt;
    }
}
