#pragma once

#include <QFont>
#include <QHash>
#include <QSize>
#include <QString>
#include <QStyledItemDelegate>

// The overview's item delegate. The tree fits its column to the names it shows, so it
// measures every shown entry again on each change of its geometry; laying a name out costs
// far more than looking its size up, so the delegate keeps the size of each entry it has
// measured, by everything of the entry the size depends on.
class CNameSizeDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    struct CKey {
        QString m_strText;
        QFont m_font;
        QSize m_decoration;
        int m_nFeatures = 0;
        int m_nDecorationPosition = 0;
        bool operator==(const CKey& o) const = default;
    };
    friend size_t qHash(const CKey& key, size_t nSeed) noexcept;

    mutable QHash<CKey, QSize> m_sizes;
};
