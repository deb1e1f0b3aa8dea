// The test commands, registered as every command is.
#include "tests/Mixcore/ScriptEngine/Core/Kt_ScriptCommands.h"

#include "Mixcore/ScriptEngine/Core/SE_ArgumentCheck.h"
#include "Mixcore/ScriptEngine/Core/SE_HelpLine.h"
#include "Mixcore/ScriptEngine/Core/SE_Operation.h"

#include <cstdlib>
#include <string>

namespace KtSE
{
int gSaid = 0;
std::string gLastSaid;

namespace
{

class KtSay : public KtWordsCommand
{
public:
    using KtWordsCommand::KtWordsCommand;
    bool Execute() override
    {
        ++gSaid;
        gLastSaid = mWords[1];
        return true;
    }
    static SE_Command* Create(const SE_Parameters& inParameters)
    {
        if (!SE_CheckArguments(inParameters, 1, 2, eSE_WordType_String, eSE_WordType_Number))
            return nullptr;
        return new KtSay(inParameters);
    }
    static void Help()
    {
        SE_HelpLine("KtSay S [N]", "Says S.", gSE_HelpLinked);
        SE_HelpLine("", "N is ignored.", gSE_HelpLinked);
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration KtSay::sRegistration("KtSay", "Test", &KtSay::Create, &KtSay::Help, nullptr);

class KtWait : public KtWordsCommand
{
public:
    using KtWordsCommand::KtWordsCommand;
    bool Execute() override { return ++mCalls >= std::strtol(mWords[1], nullptr, 10); }
    void Reset() override { mCalls = 0; }
    static SE_Command* Create(const SE_Parameters& inParameters)
    {
        if (!SE_CheckArguments(inParameters, 1, 1, eSE_WordType_Number))
            return nullptr;
        return new KtWait(inParameters);
    }
    static SE_CommandRegistration sRegistration;

private:
    int mCalls = 0;
};
SE_CommandRegistration KtWait::sRegistration("KtWait", &KtWait::Create, "Waits for N calls.",
                                             nullptr);
} // namespace

void RegisterCommands()
{
    static const bool sRegistered = (SE_RegisterCommands(), SE_RegisterOperations(), true);
    (void)sRegistered;
}
} // namespace KtSE
