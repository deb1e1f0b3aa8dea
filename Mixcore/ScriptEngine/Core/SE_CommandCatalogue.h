// The registered vocabulary grouped by help category: built from the command and operation
// records themselves, so that a command set linked into the program appears here without an edit.
#pragma once

#include "LSCmn/Cmn_String.h"
#include "Mixcore/ScriptEngine/Core/SE_Command.h"
#include "Mixcore/ScriptEngine/Core/SE_KeywordLess.h"
#include "Mixcore/ScriptEngine/Core/SE_Operation.h"

#include <map>

// The commands and operations of one category, each by keyword without regard to case.
struct SE_HelpCategory
{
    std::map<const char*, const SE_CommandRegistration*, SE_KeywordLess> mCommands;
    SE_OperationsByKeyword mOperations;
};

// Category texts compared without regard to case, as keywords are.
using SE_HelpCategoryTable = std::map<Cmn_String, SE_HelpCategory, SE_OperationKeywordLess>;

// The category under which a record without one is listed, always last.
extern const char* const cSE_OtherCategoryName;

// Every command of the keyword map into the entry of its category (the empty text for none).
void SE_SortCommandsByCategory(SE_HelpCategoryTable& outTable);
// The whole table: the empty entry, then the commands and the operations by category.
void SE_BuildHelpCategoryTable(SE_HelpCategoryTable& outTable);
