// The meters of the physical control surface read back from the DSP: the word of parameter image
// 1 that carries one meter's LEDs, fetched from the DSP as the command runs, gives the number of
// LEDs lit. A test script checks the surface's meters so without looking at it.
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Vocabulary/DM_FaderBankingTables.h"
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_WordsCommand.h"
#include "Mixcore/ScriptEngine/Commands/Surface/SE_SurfaceWords.h"
#include "Shared/LS_Startel.h"

#include <optional>

namespace
{
// These two form the DSP address in ReadLEDs: the image number goes into its top byte, and the
// bits per word turn a word index into a bit offset.
constexpr uint32_t cMeterImage = 1;
constexpr uint32_t cMeterWordBits = 24;
constexpr int32_t cSidecarMeters = 16;

// Only the beginning of the word counts, so "in" and "input" name the same meters. An unknown word
// is warned about here, and the caller just stops on the empty result.
std::optional<ESE_SurfaceMeter> ParseMeter(const Cmn_String& inWord)
{
    if (inWord.BeginsWith("in", false))
        return eSE_SurfaceMeter_Input;
    if (inWord.BeginsWith("out", false))
        return eSE_SurfaceMeter_Output;
    if (inWord.BeginsWith("main", false))
        return eSE_SurfaceMeter_Mains;
    if (inWord.BeginsWith("acs", false))
        return eSE_SurfaceMeter_ACS;
    gSE_ScriptEngine.ScriptWarning("Invalid meter type: '%s' is not recognized.\n", inWord.c_str());
    return std::nullopt;
}

// The meters of the type on the named surface; the input meters count the console's sidecars.
int32_t MeterCount(const DM_FOHCS& inSurface, ESE_SurfaceMeter inMeter)
{
    switch (inMeter)
    {
    case eSE_SurfaceMeter_Input:
    {
        const DM_SharedConsole* console = SE_GetConsole();
        const int32_t units = console ? console->mFOHUnitsLayout.GetValue().mCount : 0;
        // The layout packs two sidecar counts into one integer, one in each 16-bit half. A value
        // of 0x00010002 gives 2 + 1 = 3 sidecars, which add 48 input meters. Without a console no
        // sidecar is counted.
        const int32_t sidecars =
            static_cast<int16_t>(units & 0xFFFF) +
            static_cast<int16_t>((static_cast<uint32_t>(units) >> 16) & 0xFFFF);
        return inSurface.GetInputStripCount() + cSidecarMeters * sidecars;
    }
    case eSE_SurfaceMeter_Output:
        return inSurface.GetOutputStripCount();
    case eSE_SurfaceMeter_Mains:
        return inSurface.GetMainsMeterStripCount();
    case eSE_SurfaceMeter_ACS:
        return inSurface.GetACSMeterStripCount();
    }
    // Reached for a meter type without a case above; a count of 0 makes the caller's range check
    // refuse every number.
    return 0;
}

// Each format must take a number, a text and a number in that order, because the single call at
// the end passes the same three arguments whichever one was chosen.
void WarnMeterNumber(ESE_SurfaceMeter inMeter, int32_t inNumber, const Cmn_String& inSurface,
                     int32_t inCount)
{
    const char* format = nullptr;
    switch (inMeter)
    {
    case eSE_SurfaceMeter_Input:
        format = "Invalid strip number (%d). %s only has %d input strips.\n";
        break;
    case eSE_SurfaceMeter_Output:
        format = "Invalid output meter number (%d). %s only has %d output meters.\n";
        break;
    case eSE_SurfaceMeter_Mains:
        format = "Invalid mains meter number (%d). %s only has %d mains meters (1=Left, 2=Right, "
                 "3=Center).\n";
        break;
    case eSE_SurfaceMeter_ACS:
        format = "Invalid ACS meter number (%d). %s only has %d ACS meters (1=Left, 2=Right).\n";
        break;
    }
    gSE_ScriptEngine.ScriptWarning(format, inNumber, inSurface.c_str(), inCount);
}

// The LEDs lit; 0 for a Kestro fader that the banking places on no network strip.
uint32_t ReadLEDs(int32_t inKind, ESE_SurfaceMeter inMeter, int32_t inIndex)
{
    int32_t index = inIndex;
    // Input meters of this kind are addressed by network strip, not by fader position, so the
    // fader index is translated first. The other meters use their index as it is.
    if (inKind == 1 && inMeter == eSE_SurfaceMeter_Input)
    {
        index = DM_FaderBankingTables::GetCANStripIndex(inIndex);
        if (index < 0)
        {
            Cmn_Assert::FailedCheck("canStripIndex >= 0", __FILE__, __LINE__);
            return 0;
        }
    }
    // A negative word means that the meter has no place in the image, and it reads as no LED lit.
    // The test must come before the cast to unsigned, which would turn it into a huge offset.
    const int32_t word = SE_GetSurfaceMeterWord(inKind, inMeter, index);
    if (word < 0)
        return 0;
    // For word 5 the offset is 24 * 5 = 120 bits, which gives the address 0x01000078.
    const uint32_t address = (cMeterImage << 24) | (cMeterWordBits * static_cast<uint32_t>(word));
    const uint32_t value = CME_ImageTypes::ReadImageFieldFromDSP(address, cMeterWordBits, false);
    return SE_CountMeterLEDs(value, SE_GetSurfaceMeterWidth(inKind, inMeter));
}

// Checks its words in stages and writes V only once they have passed, or in stand-alone mode. A
// refused surface, meter type or number leaves V as it was.
class SE_CommandGetMeterValueFromCS : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        const Cmn_String surfaceName = Text(1);
        const int32_t kind = SE_ParseConsoleKind(surfaceName);
        if (kind == 0)
            return true;
        // A local description of the named surface, filled in only so that MeterCount can ask for
        // its strip counts. The sidecars, by contrast, are counted from the console itself.
        DM_FOHCS surface;
        surface.mCSType = kind;
        DM_FOHUnitsLayout::SetForConsoleKind(surface.mLayout, kind);
        const int32_t number = Integer(3);
        // Comes before the checks of type and number, so in stand-alone mode a wrong meter word or
        // number draws no warning and the DSP is not read.
        if (LS_Startel::IsStandAlone())
        {
            Result(4).SetText("");
            return true;
        }
        const std::optional<ESE_SurfaceMeter> meter = ParseMeter(Text(2));
        if (!meter)
            return true;
        const int32_t count = MeterCount(surface, *meter);
        if (number < 1 || number > count)
        {
            WarnMeterNumber(*meter, number, surfaceName, count);
            return true;
        }
        // Scripts count meters from 1 and ReadLEDs from 0; the range check above guarantees an
        // index of at least 0.
        Result(4).SetNumber(ReadLEDs(kind, *meter, number - 1));
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine(
            "GetMeterValueFromCS S1 S2 N V",
            "On the control surface S1 (\"Kestro\", \"Sarvel\" or \"TN48\"), read in V the "
            "number of LEDs lit in the Nth meter of type S2 (\"input\", \"output\", "
            "\"mains\" or \"ACS\").");
        SE_WriteHelpLine("",
                         "For Kestro input meters, N designates the Nth input fader from left to "
                         "right, including sidecars in logical order.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandGetMeterValueFromCS::sRegistration(
    "GetMeterValueFromCS", cSE_SurfaceCategory,
    &SE_CreateWordsCommand<SE_CommandGetMeterValueFromCS, 4, 4, cSE_String, cSE_String, cSE_Number,
                           cSE_Variable>,
    &SE_CommandGetMeterValueFromCS::Help, nullptr);
} // namespace
