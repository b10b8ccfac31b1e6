#include "shell/ViewKinds.h"

#include "views/ChecksumView.h"
#include "views/CommandIds.h"
#include "views/DataAquView.h"
#include "views/EmulatorView.h"
#include "views/HexView.h"
#include "views/KaliView.h"
#include "views/KestromView.h"
#include "views/OverviewView.h"
#include "views/ParamView.h"
#include "views/PlaceholderView.h"
#include "views/ViewKind.h"

void RegisterViewKinds(CViewRegistry& registry) {
    registry.Register(OverviewViewKind());
    registry.Register(ParamViewKind());
    registry.Register(PlaceholderViewKind(ViewKindId::kMap, "Map", Cmd::kNewMap));
    registry.Register(PlaceholderViewKind(ViewKindId::kFunc, "Function", Cmd::kNewFunc));
    registry.Register(HexViewKind());
    registry.Register(ChecksumViewKind());
    registry.Register(EmulatorViewKind());
    registry.Register(DataAquViewKind());
    registry.Register(KaliViewKind());
    registry.Register(KestromViewKind());
}
