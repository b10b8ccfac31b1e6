#pragma once

#include <QEvent>

// The private messages the shell sends to view windows. Their numbers are the program's
// own: 1025 font change (900 text font, 901 graphic font), 1026 a deferred open request.
namespace ViewEvent {
constexpr QEvent::Type kFontChange = static_cast<QEvent::Type>(1025);
constexpr QEvent::Type kDeferredOpen = static_cast<QEvent::Type>(1026);
constexpr int kTextFont = 900;
constexpr int kGraphicFont = 901;
} // namespace ViewEvent

// The font-change event with the font it is about (kTextFont or kGraphicFont).
class CFontChangeEvent : public QEvent {
public:
    explicit CFontChangeEvent(int nWhich) : QEvent(ViewEvent::kFontChange), m_nWhich(nWhich) {}
    int Which() const { return m_nWhich; }

private:
    int m_nWhich;
};
