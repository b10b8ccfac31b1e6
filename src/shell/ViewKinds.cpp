/*
 * Links each view kind's number to the command that opens it and the function that describes it,
 * and gives some kinds a text name. The name table holds numbers, not descriptions, so a lookup
 * goes from name to number and then through the registry. RegisterViewKinds therefore has to fill
 * a registry before FindRenderKind can find a kind in it.
 */
#include "shell/ViewKinds.h"

#include "views/checksums/ChecksumView.h"
#include "views/common/CommandIds.h"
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

// kDataAqu is registered here but has no entry in kRenderNames, so it cannot be found by name.
void RegisterViewKinds(CViewRegistry& registry) {
    registry.Register(ViewKindId::kOverview, Cmd::kNewOverview, OverviewViewKind);
    registry.Register(ViewKindId::kParam, Cmd::kNewParam, ParamViewKind);
    registry.Register(ViewKindId::kMap, Cmd::kNewMap, MapViewKind);
    registry.Register(ViewKindId::kFunc, Cmd::kNewFunc, FuncViewKind);
    registry.Register(ViewKindId::kHex, Cmd::kNewHex, HexViewKind);
    registry.Register(ViewKindId::kChecksum, Cmd::kNewChecksum, ChecksumViewKind);
    registry.Register(ViewKindId::kEmulator, Cmd::kNewEmulator, EmulatorViewKind);
    registry.Register(ViewKindId::kDataAqu, Cmd::kNewDataAqu, DataAquViewKind);
    registry.Register(ViewKindId::kKali, Cmd::kNewKali, KaliViewKind);
    registry.Register(ViewKindId::kKestrom, Cmd::kKestrom, KestromViewKind);
    registry.Register(ViewKindId::kDifferences, Cmd::kNewDifferences, DiffViewKind);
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

// The match is exact and case-sensitive: "hex" leads to kHex, "Hex" to nullptr. "emulator" asks
// the registry for kKestrom, while "monitor" asks for kEmulator.
const CViewKind* FindRenderKind(const CViewRegistry& registry, const QString& strName) {
    for (const CRenderName& entry : kRenderNames)
        if (strName == entry.pszName) return registry.Find(entry.nKindId);
    return nullptr;
}
