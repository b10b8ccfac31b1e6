#include "shell/ViewWindowOpener.h"

#include "shell/OrvelApp.h"
#include "views/common/CommandIds.h"

void CViewWindowOpener::OpenView(COrvelDoc& doc, ViewKind kind) {
    OpenKind(doc, KindIdOf(kind));
}

bool CViewWindowOpener::OpenKind(COrvelDoc& doc, int nKindId) {
    CProject* pProject = m_app.ProjectOf(doc);
    return pProject && m_app.OpenViewWindow(*pProject, nKindId);
}

int CViewWindowOpener::KindIdOf(ViewKind kind) {
    switch (kind) {
    case ViewKind::Overview:
        return ViewKindId::kOverview;
    case ViewKind::Param:
        return ViewKindId::kParam;
    case ViewKind::Map:
        return ViewKindId::kMap;
    case ViewKind::Func:
        return ViewKindId::kFunc;
    case ViewKind::Checksum:
        return ViewKindId::kChecksum;
    case ViewKind::Hex:
        return ViewKindId::kHex;
    }
    return ViewKindId::kOverview;
}
