// The commands that reach the console computer itself: a hardware monitor reading and a picture of
// the user interface.
#include "Mixcore/HWMonitor/HWM_Monitor.h"
#include "Mixcore/ScriptEngine/Core/SE_ArgumentCheck.h"
#include "Mixcore/ScriptEngine/Core/SE_Command.h"
#include "Mixcore/ScriptEngine/Core/SE_CommandWords.h"
#include "Mixcore/ScriptEngine/Core/SE_HelpLine.h"
#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"
#include "Shared/LS_ScreenCapture.h"

#include <cstdint>

namespace
{
// A degree sign and "C" in the system's code page.
constexpr const char* cCelsius = "\xB0"
                                 "C";

// One row of the table that turns a script's index into a monitor reading, with the name and unit
// reported for it.
struct MonitorEntry
{
    const char* mName;
    EHWM_Reading mReading;
    const char* mUnit;
};
// By the script's index, which is not the monitor's order.
constexpr MonitorEntry cMonitorEntries[] = {
    {"+3.3V", eHWM_Reading_3V3, "V"},
    {"+5V", eHWM_Reading_5V, "V"},
    {"+12V", eHWM_Reading_12V, "V"},
    {"CPU Core", eHWM_Reading_CPUCore, "V"},
    {"CPU IO", eHWM_Reading_CPUIO, "V"},
    {"-5V", eHWM_Reading_Minus5V, "V"},
    {"-12V", eHWM_Reading_Minus12V, "V"},
    {"CPU Temp", eHWM_Reading_CPUTemp, cCelsius},
    {"ASIC Temp", eHWM_Reading_SecondTemp, cCelsius},
    {"MB Temp", eHWM_Reading_ThirdTemp, cCelsius},
};
// Taken from the table, so a new row widens the accepted range by itself. Ten rows allow the
// indexes 0 to 9. Scripts use the position as the index, so a row inserted in the middle would
// shift the meaning of those after it.
constexpr int32_t cMonitorEntryCount = sizeof(cMonitorEntries) / sizeof(cMonitorEntries[0]);

// Copies one monitor reading into up to seven script variables. Words 2 to 6 take numbers (value,
// valid, alarm, minimum, maximum), words 7 and 8 take texts (name, unit). It finishes in a single
// call.
class SE_CommandGetHWMValue : public SE_Command
{
public:
    explicit SE_CommandGetHWMValue(const SE_Parameters& inWords) : mWords(inWords) {}
    bool Execute() override
    {
        const int32_t index = gSE_ScriptEngine.EvalInteger(mWords[1]);
        HWM_Monitor* monitor = gHWM_Monitor;
        // The index is signed, so a negative one is caught here before it can reach the table.
        if (!monitor || index < 0 || index >= cMonitorEntryCount)
        {
            // The variables are written even without a reading, so none keeps a value from an
            // earlier call. The valid flag in word 3 becomes 0, which lets a script tell this case
            // from a true reading of 0.
            for (uint32_t i = 2; i < mWords.Size(); ++i)
                if (i < 7)
                    Result(i).SetNumber(0);
                else
                    Result(i).SetText("");
            return true;
        }
        HWM_Readings readings;
        // One call fills the local readings, and the numbers written below come from that same
        // set.
        monitor->GetReadings(readings, false);
        const MonitorEntry& entry = cMonitorEntries[index];
        const HWM_Reading& reading = readings[entry.mReading];
        // The order must match the variables V1 to V5, since the loop below picks by position. The
        // two flags become 1 or 0 because script variables take them as numbers here.
        const double numbers[] = {reading.mValue, reading.mValid ? 1.0 : 0.0,
                                  reading.mAlarm ? 1.0 : 0.0, reading.mMin, reading.mMax};
        // Runs only over the variables the script named. "GetHWMValue 0 v ok" has 4 words: word 2
        // gets numbers[0], the value, and word 3 gets numbers[1], the valid flag. With all seven
        // variables, words 7 and 8 get "+3.3V" and "V".
        for (uint32_t i = 2; i < mWords.Size(); ++i)
            if (i < 7)
                Result(i).SetNumber(numbers[i - 2]);
            else
                Result(i).SetText(i == 7 ? entry.mName : entry.mUnit);
        return true;
    }
    static SE_Command* Create(const SE_Parameters& inWords)
    {
        constexpr ESE_WordType v = eSE_WordType_Variable;
        // At most 8 arguments, the index and seven variables, so the highest word is 8. The loops
        // in Execute count on this: any word from 7 on is a text.
        return SE_CheckArguments(inWords, 1, 8, eSE_WordType_Number, v, v, v, v, v, v, v)
                   ? new SE_CommandGetHWMValue(inWords)
                   : nullptr;
    }
    static void Help()
    {
        SE_HelpLine("GetHWMValue N V1 [V2 V3 V4 V5 V6 V7]", "Get hardware monitoring reading.",
                    gSE_HelpLinked);
        SE_HelpLine("", "N is the parameter index.", gSE_HelpLinked);
        SE_HelpLine("", "V1 is the parameter value read.", gSE_HelpLinked);
        SE_HelpLine("", "V2 tells if the parameter is valid (parameter available).",
                    gSE_HelpLinked);
        SE_HelpLine("", "V3 tells if the parameter has faulted.", gSE_HelpLinked);
        SE_HelpLine("", "V4 is the parameter min reading.", gSE_HelpLinked);
        SE_HelpLine("", "V5 is the parameter max reading.", gSE_HelpLinked);
        SE_HelpLine("", "V6 is the parameter name, null if N is too large.", gSE_HelpLinked);
        SE_HelpLine("", "V7 is the parameter unit, null if N is too large.", gSE_HelpLinked);
    }
    static SE_CommandRegistration sRegistration;

private:
    // Looks the variable up by its lower-cased name, so letter case does not matter. If a script
    // names one variable twice, the later word's result stays.
    SE_Value& Result(uint32_t inWord) const
    {
        return gSE_ScriptEngine.GetVariable(SE_LowerCased(mWords[inWord]));
    }
    const SE_Parameters mWords;
};
SE_CommandRegistration SE_CommandGetHWMValue::sRegistration("GetHWMValue",
                                                            &SE_CommandGetHWMValue::Create,
                                                            &SE_CommandGetHWMValue::Help, nullptr);

// Asks for a picture of the user interface, in a file the script may name. It finishes in one
// call, whether or not the capture succeeds.
class SE_CommandCreateScreenShot : public SE_Command
{
public:
    explicit SE_CommandCreateScreenShot(const SE_Parameters& inWords)
        : mFile(inWords.Size() > 1 ? inWords[1] : nullptr)
    {
    }
    bool Execute() override
    {
        // Stays empty when the script gives no file, and is passed on like that.
        Cmn_String path;
        if (mFile)
            gSE_ScriptEngine.EvalString(mFile, path);
        // A capture that fails says so rather than pass for one made.
        if (!LS_Startel::ScreenCapture(path))
            gSE_ScriptEngine.ScriptWarning("The screen capture '%s' could not be made.\n",
                                           path.c_str());
        // True after a failed capture too: the script gets the warning and goes on with its next
        // line.
        return true;
    }
    static SE_Command* Create(const SE_Parameters& inWords)
    {
        return SE_CheckArguments(inWords, 0, 1, eSE_WordType_String)
                   ? new SE_CommandCreateScreenShot(inWords)
                   : nullptr;
    }
    static void Help()
    {
        SE_HelpLine("CreateScreenShot [S]",
                    "Make a screen capture of the Kestro UI in the file S, or at the root of the "
                    "system disk by default.",
                    gSE_HelpLinked);
    }
    static SE_CommandRegistration sRegistration;

private:
    // Null when no file was given. The word is evaluated on each Execute, not when the command is
    // made, so a name built from variables follows their current values.
    const char* mFile;
};
SE_CommandRegistration
    SE_CommandCreateScreenShot::sRegistration("CreateScreenShot",
                                              &SE_CommandCreateScreenShot::Create,
                                              &SE_CommandCreateScreenShot::Help, nullptr);
} // namespace
