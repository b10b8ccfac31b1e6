#pragma once
// Ends a start-up at its first painted window: when the first window is exposed the probe
// posts itself an event, which arrives once the expose and the paint it causes are done;
// it then writes the time (CLOCK_MONOTONIC, nanoseconds) to standard output and ends the
// application. The benchmark takes the start-up as that time less the time it started the
// process, so what the process does on its way out is not counted.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWindow>

#include <cstdio>
#include <ctime>

class CQuitAtFirstExpose : public QObject {
public:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override {
        if (pEvent->type() == QEvent::Expose && !m_bExposed) {
            auto* pWindow = qobject_cast<QWindow*>(pObject);
            if (pWindow && pWindow->isExposed()) {
                m_bExposed = true;
                QCoreApplication::postEvent(this, new QEvent(kPainted));
            }
        } else if (pObject == this && pEvent->type() == kPainted) {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
            std::fflush(stdout);
            QCoreApplication::exit(0);
        }
        return false;
    }

private:
    static constexpr QEvent::Type kPainted = QEvent::User;
    bool m_bExposed = false;
};
