#pragma once

#include <QProxyStyle>

// The application's style: the platform's own, except that the title-bar and tool-bar
// extension icons are read when first used. Every workspace window asks for five of them
// when it is made (for its system menu), every menu bar for one, and reading them decodes
// some twenty pictures and loads every image format plug-in before the first window shows.
class CDeferredIconStyle : public QProxyStyle {
    Q_OBJECT
public:
    QIcon standardIcon(StandardPixmap which, const QStyleOption* pOption = nullptr,
                       const QWidget* pWidget = nullptr) const override;

    // Makes this the application's style unless it already is.
    static void Install();
};
