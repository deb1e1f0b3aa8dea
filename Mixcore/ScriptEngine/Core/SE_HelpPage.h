// The steps of the engine's HTML help: the help page (introduction, an index and the help entries
// of every category) and the code-samples page, both written from the registration records.
#pragma once

#include "LSCmn/Cmn_String.h"
#include "Mixcore/ScriptEngine/Core/SE_CommandCatalogue.h"

#include <cstdint>

extern const char* const cSE_HelpPageName;
extern const char* const cSE_SamplesPageName;

// 5 index columns on a display wider than 1280 pixels, else 4.
int32_t SE_HelpIndexColumns(uint32_t inDisplayWidth);
// "<name>[ Commands &amp; Tokens| Commands| Tokens] <word>".
Cmn_String SE_HelpSectionTitle(const char* inName, const char* inWord, size_t inCommands,
                               size_t inOperations);
// The introduction to the script language that opens the help page.
void SE_WriteHelpIntroduction();
// Writes the help page into the open HTML output file.
void SE_WriteHelpPage(const SE_HelpCategoryTable& inTable, int32_t inColumns);
// Writes the samples page into the open HTML output file.
void SE_WriteSamplesPage(const SE_HelpCategoryTable& inTable);
