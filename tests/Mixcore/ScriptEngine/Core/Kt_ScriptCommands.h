// Two small test commands: KtSay S [N] (counts its runs, keeps its word S) and KtWait N (done at
// its Nth call). Both keep the words they were built from, so that listings show what the loader
// made of a line.
#pragma once

#include "Mixcore/ScriptEngine/Core/SE_Command.h"

#include <string>

namespace KtSE
{
class KtWordsCommand : public SE_Command
{
public:
    explicit KtWordsCommand(const SE_Parameters& inParameters) : mWords(inParameters) {}
    const SE_Parameters mWords;
};

// How many times KtSay ran, and the text it last said.
extern int gSaid;
extern std::string gLastSaid;

// Builds the keyword and operation maps, once per process.
void RegisterCommands();
} // namespace KtSE
