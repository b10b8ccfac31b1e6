/*
 * Gives the project a window that draws nothing: it fills its background with the cell colour of
 * the display settings and answers a hint with a repaint.
 */
#include "views/emulator/DataAquView.h"

#include "views/common/CommandIds.h"
#include "views/common/DisplaySettings.h"

CDataAquView::CDataAquView(COrvelDoc& doc, QWidget* pParent) : CViewBase(&doc, pParent) {
    SetCaptionSuffix("Data Acquisition");
    setAutoFillBackground(true);
    // palette() gives a copy, so the new colour takes effect at setPalette; it is read once, here.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, DisplaySettings().m_crCell);
    setPalette(pal);
}

void CDataAquView::OnUpdate(CDocView*, int, void*) {
    update();
}

CViewKind DataAquViewKind() {
    CViewKind kind;
    kind.nId = ViewKindId::kDataAqu;
    kind.strCaption = "Data Acquisition";
    kind.nOpenCommand = Cmd::kNewDataAqu;
    kind.factory = [](COrvelDoc& doc) -> CViewBase* { return new CDataAquView(doc); };
    kind.menu = {MenuParts::ShortFilePopup(), MenuParts::ViewPopup(), MenuParts::WindowPopup(),
                 MenuParts::HelpPopup()};
    return kind;
}
