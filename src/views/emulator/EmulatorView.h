#pragma once

#include "views/common/ViewBase.h"
#include "views/common/ViewKind.h"

#include <array>

// The emulator monitor: the bytes of memory 1 that changed in the last burst of changes
// (all byte hints between two paints), offset and new value, up to 64 of them.
class CEmulatorView : public CViewBase {
    Q_OBJECT
public:
    static constexpr int kMaxEntries = 64;

    explicit CEmulatorView(COrvelDoc& doc, QWidget* pParent = nullptr);

    void OnInitialUpdate() override;
    void OnUpdate(CDocView* pSender, int nHint, void* pObject) override;
    void PaintView(QPainter& painter, const QRect& rcArea) override;
    bool CanPrint() const override { return true; }

    int Entries() const { return m_nEntries; }
    int AddressAt(int i) const { return m_nAddress[static_cast<size_t>(i)]; }
    // The address as the unit sees it (the definition's base offset), as the list shows it.
    unsigned long long ShownAddressAt(int i) const;
    int ValueAt(int i) const { return m_nValue[static_cast<size_t>(i)]; }
    bool HasMore() const { return m_bMore; }
    bool IsPending() const { return m_bPending; }
    // The texts of the window, line by line, as they are drawn (empty lines included).
    QStringList Lines() const;

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    void RecordChange(int nOffset);
    void MeasureFont();

    int m_nLineHeight = 0;
    int m_nCharWidth = 0;
    std::array<int, kMaxEntries> m_nValue{};
    std::array<int, kMaxEntries> m_nAddress{};
    int m_nEntries = 0;
    bool m_bPending = false;
    bool m_bMore = false;
};

CViewKind EmulatorViewKind();
