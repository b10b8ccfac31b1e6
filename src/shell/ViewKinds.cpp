#include "shell/ViewKinds.h"

#include "views/ChecksumView.h"
#include "views/CommandIds.h"
#include "views/DataAquView.h"
#include "views/EmulatorView.h"
#include "views/FuncView.h"
#include "views/KestromView.h"
#include "views/OverviewView.h"
#include "views/ParamView.h"
#include "views/PlaceholderView.h"
#include "views/ViewKind.h"

void RegisterViewKinds(CViewRegistry& registry) {
    registry.Register(OverviewViewKind());
    registry.Register(ParamViewKind());
    registry.Register(PlaceholderViewKind(ViewKindId::kMap, "Map", Cmd::kNewMap));
    registry.Register(FuncViewKind());
    registry.Register(PlaceholderViewKind(ViewKindId::kHex, "Hex", Cmd::kNewHex));
    registry.Register(ChecksumViewKind());
    registry.Register(EmulatorViewKind());
    registry.Register(DataAquViewKind());
    registry.Register(PlaceholderViewKind(ViewKindId::kKali, "Kaleidoscope", Cmd::kNewKali));
    registry.Register(KestromViewKind());
}
