#pragma once

#include "resources/ResourceDialogs.h"

// The definition dialogs of parameters, maps, functions and checksums as the resources
// ask for them: each runs
// modally on the copy it is given and writes the fields back on OK.
class CQtDefinitionDialogs : public DefinitionDialogs {
public:
    bool EditParamDefinition(CParamRes& item) override;
    bool EditMapDefinition(CMapRes& item) override;
    bool EditFuncDefinition(CFuncRes& item) override;
    bool EditChecksumDefinition(CChecksumRes& item) override;
    bool EditPatchDefinition(CPatchRes& item) override;
};
