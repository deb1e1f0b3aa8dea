// The names by which scripts address strip controls, and the recall-safe data scope that goes with
// each control. The command scripts and the JavaScript classes have each their own words for the
// controls (the command scripts many aliases, the JavaScript classes one lower-case word or two);
// both build their lookup maps from these tables, in the tables' order, and look the numbers up in
// the console through the strip-control lookup. The tables hold names only: how a script's word is
// normalised before the lookup (blanks, letter case) is each engine's own rule.
#pragma once

#include "Mixcore/Public/Model/DM_SnapshotScopes.h"
#include "Mixcore/Public/Strips/DM_StripControlTypes.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// One name for control mFirst; or, with mCount above 1, a family of names for the controls mFirst
// to mFirst + mCount - 1, whose member k (1..mCount) is named by mName with k in place of "%d".
struct DM_StripControlNameRow
{
    const char* mName;
    int32_t mFirst;
    int32_t mCount = 1;
};

struct DM_StripControlName
{
    std::string mName;
    int32_t mNumber;
};

std::span<const DM_StripControlNameRow> DM_CommandScriptBoolControlNames();
std::span<const DM_StripControlNameRow> DM_CommandScriptIntControlNames();
std::span<const DM_StripControlNameRow> DM_JSBoolControlNames();
std::span<const DM_StripControlNameRow> DM_JSIntControlNames();

// The names of a table in its order, each family written out member by member.
std::vector<DM_StripControlName>
DM_ExpandStripControlNames(std::span<const DM_StripControlNameRow> inRows);

// The recall-safe data scope that keeps a control's setting through a recall;
// eRecallSafeDataScope_TotalNumber for a control that has none and for a number outside the
// numbering.
ERecallSafeDataScope DM_BoolControlRecallScope(int32_t inControl);
ERecallSafeDataScope DM_IntControlRecallScope(int32_t inControl);

// The name of recall-safe scope 1 to 22 ("Pre" to "ChSends"); null for the scopes without a name.
const char* DM_RecallSafeScopeName(ERecallSafeDataScope inScope);
// The command scripts' recall-safe scope words: the 22 names and their two aliases ("H/W" beside
// "HW", "ChSend" beside "ChSends"), in the command scripts' order.
std::span<const DM_StripControlNameRow> DM_CommandScriptRecallSafeScopeNames();
