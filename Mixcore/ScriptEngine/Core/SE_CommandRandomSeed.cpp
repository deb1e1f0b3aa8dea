// RandomSeed [B]: whether the Random operation seeds its generator afresh from the clock at every
// use (B true or absent) or continues its sequence (B false).
#include "Mixcore/ScriptEngine/Core/SE_ArgumentCheck.h"
#include "Mixcore/ScriptEngine/Core/SE_Command.h"
#include "Mixcore/ScriptEngine/Core/SE_HelpLine.h"
#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"

namespace
{
// Run by the engine like any other command, it evaluates its optional argument and hands the
// engine a switch; it does not touch the generator itself.
class SE_CommandRandomSeed : public SE_Command
{
public:
    // The argument is kept as text of the command's own, and an absent one as an empty text.
    explicit SE_CommandRandomSeed(const SE_Parameters& inParameters)
        : mSwitch(inParameters.Size() > 1 ? inParameters[1] : "")
    {
    }
    bool Execute() override
    {
        // The empty text stands for the absent argument and gives true before EvalBool is reached.
        gSE_ScriptEngine.SetReseedRandom(mSwitch.IsEmpty() ||
                                         gSE_ScriptEngine.EvalBool(mSwitch.c_str()));
        return true;
    }
    static SE_Command* Create(const SE_Parameters& inParameters)
    {
        // One optional argument: "RandomSeed 1 2" counts 2 against a maximum of 1 and builds no
        // command.
        if (!SE_CheckArguments(inParameters, 0, 1, eSE_WordType_Number))
            return nullptr;
        return new SE_CommandRandomSeed(inParameters);
    }
    static void Help()
    {
        SE_HelpLine("RandomSeed [B]",
                    "Set the random generator seed to a random value if B is true or absent.",
                    gSE_HelpLinked);
    }
    static SE_CommandRegistration sRegistration;

private:
    Cmn_String mSwitch;
};
// This constructor takes no category, so the help catalogue files the command under the empty
// text.
SE_CommandRegistration SE_CommandRandomSeed::sRegistration(
    "RandomSeed", &SE_CommandRandomSeed::Create, &SE_CommandRandomSeed::Help,
    "RandomSeed 1 // make the sequence returned by $Random change at each run.");
} // namespace
