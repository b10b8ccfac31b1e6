#pragma once

#include "resources/ResourceDialogs.h"
#include "views/common/CommandIds.h"

// The change "Set Value", "Add" or "Multiply by %" (Cmd::kSetValue, kAddValue,
// kMultiplyValue) makes.
inline ValueChange ValueChangeOf(int nId) {
    return nId == Cmd::kAddValue        ? ValueChange::kAdd
           : nId == Cmd::kMultiplyValue ? ValueChange::kMultiplyPercent
                                        : ValueChange::kSet;
}
