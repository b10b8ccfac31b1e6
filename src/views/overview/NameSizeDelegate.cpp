/*
 * Measures an item's size for a view and remembers the result under the option's text, font,
 * decoration and features. A size the model supplies itself wins and is never stored, and wrapped
 * text bypasses the store.
 */
#include "views/overview/NameSizeDelegate.h"

#include <QApplication>
#include <QStyle>

namespace {
// Names renamed over and over cannot make the store grow without end.
constexpr qsizetype kMostSizes = 1 << 18;
} // namespace

// Covers the same fields the defaulted equality compares, so equal keys hash alike, as QHash
// requires.
size_t qHash(const CNameSizeDelegate::CKey& key, size_t nSeed) noexcept {
    return qHashMulti(nSeed, key.m_strText, key.m_font, key.m_decoration.width(),
                      key.m_decoration.height(), key.m_nFeatures, key.m_nDecorationPosition);
}

QSize CNameSizeDelegate::sizeHint(const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    const QVariant given = index.data(Qt::SizeHintRole);
    if (given.isValid()) return given.toSize();
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* pWidget = opt.widget;
    const QStyle* pStyle = pWidget ? pWidget->style() : QApplication::style();
    const auto measured = [&] {
        return pStyle->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), pWidget);
    };
    // A wrapped text's size also depends on the width it is given.
    if (opt.features & QStyleOptionViewItem::WrapText) return measured();
    // Built from opt, not option: initStyleOption has filled in this index's text, font and
    // decoration by now.
    CKey key{opt.text, opt.font, opt.decorationSize, static_cast<int>(opt.features),
             static_cast<int>(opt.decorationPosition)};
    if (auto it = m_sizes.constFind(key); it != m_sizes.constEnd()) return *it;
    const QSize size = measured();
    // At 262,144 sizes the whole store is emptied before the insert, and entries are simply
    // measured again.
    if (m_sizes.size() >= kMostSizes) m_sizes.clear();
    m_sizes.insert(std::move(key), size);
    return size;
}
