#include "shell/DeferredIconStyle.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QStyleOption>

namespace {

bool IsDeferred(QStyle::StandardPixmap which) {
    switch (which) {
    case QStyle::SP_TitleBarMenuButton:
    case QStyle::SP_TitleBarMinButton:
    case QStyle::SP_TitleBarMaxButton:
    case QStyle::SP_TitleBarCloseButton:
    case QStyle::SP_TitleBarNormalButton:
    case QStyle::SP_TitleBarShadeButton:
    case QStyle::SP_TitleBarUnshadeButton:
    case QStyle::SP_TitleBarContextHelpButton:
    case QStyle::SP_ToolBarHorizontalExtensionButton:
    case QStyle::SP_ToolBarVerticalExtensionButton:
        return true;
    default:
        return false;
    }
}

// Stands for a style's icon and asks the style for it on first use, in the layout direction
// of the request (the extension buttons' arrows follow it). The style asked is the
// application's at that time (its base, when it is this proxy), so an icon outlives a change
// of style.
class CStyleIconEngine : public QIconEngine {
public:
    CStyleIconEngine(QStyle::StandardPixmap which, Qt::LayoutDirection direction)
        : m_which(which), m_direction(direction) {}

    void paint(QPainter* pPainter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        Icon().paint(pPainter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Icon().availableSizes(mode, state);
    }
    // Asking whether the icon is null, or for its name, already reads it: the answer comes from
    // the real icon.
    bool isNull() override { return Icon().isNull(); }
    QString iconName() override { return Icon().name(); }
    void addPixmap(const QPixmap& pm, QIcon::Mode mode, QIcon::State state) override {
        Icon().addPixmap(pm, mode, state);
    }
    void addFile(const QString& strFile, const QSize& size, QIcon::Mode mode,
                 QIcon::State state) override {
        Icon().addFile(strFile, size, mode, state);
    }
    QString key() const override { return QStringLiteral("CStyleIconEngine"); }
    // The copy takes the read flag and the icon along, so an icon already read is not asked for
    // again.
    QIconEngine* clone() const override { return new CStyleIconEngine(*this); }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return Icon().pixmap(size, scale, mode, state);
    }

private:
    // The base style has to be asked here. The deferring proxy would answer with another unread
    // engine, whose first use would come back to this point, and so on without end.
    QIcon& Icon() {
        if (!m_bRead) {
            const QStyle* pStyle = QApplication::style();
            if (const auto* pProxy = qobject_cast<const QProxyStyle*>(pStyle))
                pStyle = pProxy->baseStyle();
            QStyleOption option;
            option.direction = m_direction;
            m_icon = pStyle->standardIcon(m_which, &option);
            m_bRead = true;
        }
        return m_icon;
    }

    QStyle::StandardPixmap m_which;
    Qt::LayoutDirection m_direction;
    // A flag of its own, because a style may answer with a null icon; testing m_icon instead would
    // ask again on each call.
    bool m_bRead = false;
    QIcon m_icon;
};

} // namespace

QIcon CDeferredIconStyle::standardIcon(StandardPixmap which, const QStyleOption* pOption,
                                       const QWidget* pWidget) const {
    // The direction is copied now, since pOption need not live until the icon is first used.
    if (IsDeferred(which))
        return QIcon(new CStyleIconEngine(which, pOption ? pOption->direction
                                                         : QGuiApplication::layoutDirection()));
    return QProxyStyle::standardIcon(which, pOption, pWidget);
}

void CDeferredIconStyle::Install() {
    // The application takes ownership of the style passed to setStyle.
    if (!qobject_cast<CDeferredIconStyle*>(QApplication::style()))
        QApplication::setStyle(new CDeferredIconStyle);
}
