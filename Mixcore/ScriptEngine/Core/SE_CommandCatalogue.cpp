/*
 * Groups the registered commands and operations by help category into one table. Both kinds go
 * into the same entries, so a category they share is listed once. The commands come from the
 * keyword map, which has to be built before.
 */
#include "Mixcore/ScriptEngine/Core/SE_CommandCatalogue.h"

const char* const cSE_OtherCategoryName = "Other";

namespace
{
const char* CategoryOf(const char* inCategory)
{
    return inCategory ? inCategory : "";
}
} // namespace

void SE_SortCommandsByCategory(SE_HelpCategoryTable& outTable)
{
    SE_ForEachCommand(
        [&outTable](const SE_CommandRegistration& inCommand)
        { outTable[CategoryOf(inCommand.mCategory)].mCommands[inCommand.mKeyword] = &inCommand; });
}

void SE_BuildHelpCategoryTable(SE_HelpCategoryTable& outTable)
{
    // Naming the key creates the entry, so it exists even when every record has a category.
    outTable[""];
    SE_SortCommandsByCategory(outTable);
    std::map<Cmn_String, SE_OperationsByKeyword> operations;
    SE_GroupOperationsByCategory(operations);
    for (const auto& [category, byKeyword] : operations)
        outTable[category].mOperations.insert(byKeyword.begin(), byKeyword.end());
}
