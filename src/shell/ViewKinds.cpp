#include "shell/ViewKinds.h"

#include "views/checksums/ChecksumView.h"
#include "views/common/CommandIds.h"
#include "views/common/PlaceholderView.h"
#include "views/common/ViewKind.h"
#include "views/differences/DiffView.h"
#include "views/emulator/DataAquView.h"
#include "views/emulator/EmulatorView.h"
#include "views/emulator/KestromView.h"
#include "views/function/FuncView.h"
#include "views/hex/HexView.h"
#include "views/kaleidoscope/KaliView.h"
#include "views/map/MapView.h"
#include "views/overview/OverviewView.h"
#include "views/params/ParamView.h"

void RegisterViewKinds(CViewRegistry& registry) {
    registry.Register(OverviewViewKind());
    registry.Register(ParamViewKind());
    registry.Register(MapViewKind());
    registry.Register(FuncViewKind());
    registry.Register(HexViewKind());
    registry.Register(ChecksumViewKind());
    registry.Register(EmulatorViewKind());
    registry.Register(DataAquViewKind());
    registry.Register(KaliViewKind());
    registry.Register(KestromViewKind());
    registry.Register(DiffViewKind());
}

namespace {
struct CRenderName {
    const char* pszName;
    int nKindId;
};
// "emulator" is the emulator's control panel; "monitor" the list of changed bytes.
constexpr CRenderName kRenderNames[] = {
    {"overview", ViewKindId::kOverview}, {"param", ViewKindId::kParam},
    {"checksum", ViewKindId::kChecksum}, {"map", ViewKindId::kMap},
    {"func", ViewKindId::kFunc},         {"hex", ViewKindId::kHex},
    {"kali", ViewKindId::kKali},         {"emulator", ViewKindId::kKestrom},
    {"monitor", ViewKindId::kEmulator},  {"diff", ViewKindId::kDifferences},
};
} // namespace

QStringList RenderKindNames() {
    QStringList names;
    for (const CRenderName& entry : kRenderNames)
        names << entry.pszName;
    return names;
}

const CViewKind* FindRenderKind(const CViewRegistry& registry, const QString& strName) {
    for (const CRenderName& entry : kRenderNames)
        if (strName == entry.pszName) return registry.Find(entry.nKindId);
    return nullptr;
}
