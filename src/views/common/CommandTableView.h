#pragma once

#include "views/common/ViewBase.h"
#include "views/common/ViewCommands.h"

// The base of a view whose commands are all declared in its table, TView::Commands() (a
// static CViewCommandTable<TView>): which commands it handles, their enable and check rules,
// their radio marks and their handlers all come from there.
//   class CMapView : public CCommandTableView<CMapView> { ...
//       static const CViewCommandTable<CMapView>& Commands();
template <class TView> class CCommandTableView : public CViewBase {
public:
    using CViewBase::CViewBase;

    bool HandlesCommand(int nId) const override { return TView::Commands().Handles(nId); }
    bool IsCommandEnabled(int nId) const override {
        return TView::Commands().IsEnabled(Self(), nId);
    }
    bool IsCommandChecked(int nId) const override {
        return TView::Commands().IsChecked(Self(), nId);
    }
    bool IsCommandRadio(int nId) const override { return TView::Commands().IsRadio(nId); }
    void ExecuteCommand(int nId) override {
        TView::Commands().Execute(static_cast<TView&>(*this), nId);
    }

private:
    const TView& Self() const { return static_cast<const TView&>(*this); }
};
