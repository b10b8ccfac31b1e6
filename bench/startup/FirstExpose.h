#pragma once
// Ends the application when its first window is exposed: the moment a start-up is over.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWindow>

class CQuitAtFirstExpose : public QObject {
public:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override {
        if (pEvent->type() == QEvent::Expose) {
            auto* pWindow = qobject_cast<QWindow*>(pObject);
            if (pWindow && pWindow->isExposed()) QCoreApplication::exit(0);
        }
        return false;
    }
};
