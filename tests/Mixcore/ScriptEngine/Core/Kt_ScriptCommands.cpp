// The test commands, registered as every command is.
#include "tests/Mixcore/ScriptEngine/Core/Kt_ScriptCommands.h"

#include "Mixcore/ScriptEngine/Core/SE_ArgumentCheck.h"
#include "Mixcore/ScriptEngine/Core/SE_Control.h"
#include "Mixcore/ScriptEngine/Core/SE_HelpLine.h"
#include "Mixcore/ScriptEngine/Core/SE_Operation.h"
#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"

#include <cstdlib>
#include <string>

namespace KtSE
{
// Counts for the whole process: nothing here sets it back, so a test has to compare with an
// earlier value or clear it itself.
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
        // Word 0 is the keyword, so word 1 is S.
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

// Waits by count, not by the clock, so a test knows how many turns the line takes.
class KtWait : public KtWordsCommand
{
public:
    using KtWordsCommand::KtWordsCommand;
    // KtWait 3 gives false, false, true as the count goes 1, 2, 3; with N of 1 or less the first
    // call is done.
    bool Execute() override { return ++mCalls >= std::strtol(mWords[1], nullptr, 10); }
    // Without this, a finished line that is run again would go on from its old count and be done
    // at once.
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
// KtCtl K D B: a flow-control line of kind K with nesting delta D, dividing a block when B is 1,
// so that the engine's scans can be tried on any block shape; when it runs, an opener opens its
// block on the block stack and any other does nothing.
class KtCtl : public SE_Control
{
public:
    // Create has checked that three numbers follow the keyword. The kind is cast unchecked, so K
    // has to be the value of an ESE_ControlKind.
    explicit KtCtl(const SE_Parameters& inParameters)
        : mKind(static_cast<ESE_ControlKind>(std::strtol(inParameters[1], nullptr, 10))),
          mDelta(static_cast<int32_t>(std::strtol(inParameters[2], nullptr, 10))),
          mBranch(std::strtol(inParameters[3], nullptr, 10) != 0)
    {
    }
    bool Execute() override
    {
        // A delta of 2 pushes one entry, just as 1 does; 0 and negative deltas push none.
        if (mDelta > 0)
            gSE_ScriptEngine.PushLoop();
        return true;
    }
    ESE_ControlKind GetControlKind() const override { return mKind; }
    int32_t GetNestingDelta() const override { return mDelta; }
    bool IsBranch() const override { return mBranch; }
    static SE_Command* Create(const SE_Parameters& inParameters)
    {
        if (!SE_CheckArguments(inParameters, 3, 3, eSE_WordType_Number, eSE_WordType_Number,
                               eSE_WordType_Number))
            return nullptr;
        return new KtCtl(inParameters);
    }
    static SE_CommandRegistration sRegistration;

private:
    ESE_ControlKind mKind;
    int32_t mDelta;
    bool mBranch;
};
SE_CommandRegistration KtCtl::sRegistration("KtCtl", &KtCtl::Create, "A block line.", nullptr);

// $KtThird: 0, then 0, then 1, and again.
void PushEveryThird()
{
    // The count belongs to the process and goes on from one script to the next, so the first draw
    // of a script may already be the 1.
    static int sDraws = 0;
    gSE_ScriptEngine.PushNumber(++sDraws % 3 == 0 ? 1 : 0);
}
const SE_OperationRegistration cEveryThird("KtThird", &PushEveryThird);
} // namespace

void RegisterCommands()
{
    // The registration records are static objects, built in no fixed order between files, so the
    // maps wait for the first call, when the records are in place.
    static const bool sRegistered = (SE_RegisterCommands(), SE_RegisterOperations(), true);
    (void)sRegistered;
}
} // namespace KtSE
