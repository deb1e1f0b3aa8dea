// The Inputs page's keys: the arrows (and the wheel with Alt) step the input target, typed
// numbers and names find input strips.
#include "GUI/Pages/Inputs/GUIPage_Inputs.h"

#include "GUI/Strips/GUI_StripActions.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Strips/DM_InputStrips.h"

namespace
{
constexpr int32_t cTargetDomain = 8;
} // namespace

bool GUIPage_Inputs::OnWheel(int32_t inScrollCode, bool inShift, bool inControl)
{
    // The base page goes first: if it used the wheel, or Control is down, its answer stands and
    // the target stays.
    const bool used = CGUIPage::OnWheel(inScrollCode, inShift, inControl);
    if (used || inControl)
        return used;
    // Code 1 steps to the next strip and 0 to the previous one; any other code is left unused.
    if (inScrollCode != 0 && inScrollCode != 1)
        return false;
    // Shift on the keyboard and on the surface count alike.
    const bool add = inShift || GUI_Shell::Get().IsSurfaceShiftDown();
    StepTarget(inScrollCode == 1, add);
    return true;
}

void GUIPage_Inputs::StepTarget(bool inNext, bool inAdd)
{
    // Reported under the name of the console the commands go through.
    if (DM_SharedConsole::GetConsole() == nullptr)
    {
        Cmn_Assert::FailedVerify("gConsole", __FILE__, __LINE__);
        return;
    }
    // The command carries 0 for next and 2 for previous, then 1 when the step adds.
    GUI_Shell::Get().SendCommand(cTargetDomain, inNext ? 0 : 2, inAdd ? 1 : 0);
}

int32_t GUIPage_Inputs::FindByNumber(const Cmn_String& inText, int32_t)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return 2;
    const int32_t number = inText.AsInt32();
    // Mic/line strips and FX returns share one numbering: with 48 and 8 of them, 1 to 56 are
    // accepted. The answer is 1 when found and 2 when not.
    const int32_t count = console->GetNumberStrips(eStripType_Input_MicLine) +
                          console->GetNumberStrips(eStripType_Input_FXReturn);
    DM_InputStrip* strip =
        number >= 1 && number <= count ? console->mStrips.GetNthInputStrip(number) : nullptr;
    if (strip == nullptr)
        return 2;
    GUI_RequestSelection(*strip, true, false);
    return 1;
}

int32_t GUIPage_Inputs::FindByName(const Cmn_String& inText, int32_t inMode)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return 2;
    const int32_t count = console->GetNumberStrips(eStripType_Input_MicLine) +
                          console->GetNumberStrips(eStripType_Input_FXReturn);
    if (count < 1)
        return 2;
    const bool previous = inMode == 2;
    const int32_t step = previous ? -1 : 1;
    const auto wrap = [count](int32_t inNumber)
    {
        // Adding the count keeps the remainder from going negative: of 10 strips, 11 becomes 1 and
        // 0 becomes 10.
        return (inNumber - 1 + count) % count + 1;
    };
    int32_t start = 1;
    // The strip count may have changed since the last find, so the remembered number is checked
    // again.
    DM_InputStrip* remembered = mFoundNumber >= 1 && mFoundNumber <= count
                                    ? console->mStrips.GetNthInputStrip(mFoundNumber)
                                    : nullptr;
    // Modes 1 and 2 go on from the last find, provided that number still holds the same strip;
    // otherwise they start at 1. Any other mode starts at 1 and forgets the find.
    if ((inMode == 1 || previous) && remembered != nullptr &&
        remembered->GetStripType() == mFoundStrip)
        start = wrap(mFoundNumber + step);
    else if (inMode != 1 && !previous)
        mFoundStrip = DM_StripType();
    int32_t number = start;
    // Makes one full round at most. When continuing, the strip found last time is tested last, so
    // a sole match is found again.
    do
    {
        DM_InputStrip* strip = console->mStrips.GetNthInputStrip(number);
        if (strip != nullptr && strip->GetDisplayName().BeginsWith(inText, false))
        {
            GUI_RequestSelection(*strip, true, false);
            // Written on success alone, so a failed next or previous search keeps the earlier
            // find.
            mFoundNumber = number;
            mFoundStrip = strip->GetStripType();
            return 1;
        }
        number = wrap(number + step);
    } while (number != start);
    return 2;
}
