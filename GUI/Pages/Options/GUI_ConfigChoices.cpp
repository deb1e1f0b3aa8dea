/*
 * Maps the values of the edited system configuration to 1-based chooser items and back. The count
 * choosers share one path: Prepare has the subclass's Build fill the value list, Read and Put
 * reach the edited value, and SetChoice finishes with the editor's update. The list follows the
 * console's rack type, whereas an item's availability is tried out on the edited environment. The
 * input-mode chooser sets a flag of the edited configuration, and the format chooser bypasses the
 * editor by requesting its value from a data model property.
 */
#include "GUI/Pages/Options/GUI_ConfigChoices.h"

#include "GUI/Pages/Options/GUI_DSPConfigEditor.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"

#include <algorithm>

void GUI_ConfigCountChoices::Prepare()
{
    const CME_HWEnvironment console = GUI_DSPConfigEditor::ConsoleEnvironment();
    if (console.mMainRackType == mBuiltFor)
        return;
    // The Build functions only append, so the values of the former rack type have to go first.
    mChoices.clear();
    Build(console, mChoices);
    mBuiltFor = console.mMainRackType;
}

// With a list of 8, 16, 24 and an edited value of 16, find stops at index 1 and the choice is 2. A
// value missing from the list gives 0, which is no item.
int32_t GUI_ConfigCountChoices::GetChoice()
{
    Prepare();
    const auto found = std::find(mChoices.begin(), mChoices.end(), Read());
    return found == mChoices.end() ? 0 : static_cast<int32_t>(found - mChoices.begin()) + 1;
}

// Does not call Prepare itself: until a list has been built it is empty, and any value is refused
// here.
void GUI_ConfigCountChoices::SetChoice(int32_t inValue, int32_t, int32_t)
{
    if (!(inValue > 0 && inValue <= static_cast<int32_t>(mChoices.size())))
    {
        Cmn_Assert::FailedVerify("inValue > 0 && inValue <= (Cmn_Int32) mChoices.size()", __FILE__,
                                 __LINE__);
        return;
    }
    Put(mChoices[inValue - 1]);
    mEditor.Update();
}

// An index past the end is reported as a failed check, while 0 or less quietly gives an empty
// text.
Cmn_String GUI_ConfigCountChoices::GetItemText(int32_t inNthNumber)
{
    if (!(inNthNumber <= static_cast<int32_t>(mChoices.size())))
    {
        Cmn_Assert::FailedVerify("inNthNumber <= mChoices.size()", __FILE__, __LINE__);
        return "";
    }
    if (inNthNumber <= 0)
        return "";
    Cmn_String text("");
    text += mChoices[inNthNumber - 1];
    return text;
}

// Tries the value on the live edited configuration and takes it back before returning. The
// editor's update is not run, so the trial must be undone completely here.
bool GUI_ConfigCountChoices::IsItemEnabled(int32_t inNthNumber)
{
    if (inNthNumber <= 0 || inNthNumber > static_cast<int32_t>(mChoices.size()))
        return false;
    const int32_t value = mChoices[inNthNumber - 1];
    const int32_t previous = Read();
    // A copy, because Put may write to the environment itself, as the mix-engine chooser does.
    const CME_HWEnvironment environment = mEditor.GetEnvironment();
    Put(value);
    // Reading back catches a setter that did not take the value as given.
    const bool enabled =
        Read() == value && mEditor.GetEdited().IsSupported(mEditor.GetEnvironment());
    // Put restores a configuration field; the assignment after it restores the environment with
    // whatever else the setter changed in it.
    Put(previous);
    mEditor.GetEnvironment() = environment;
    return enabled;
}

void GUI_MixEngineChoices::Build(const CME_HWEnvironment& inEnvironment,
                                 std::vector<int32_t>& outChoices)
{
    for (int32_t cards = inEnvironment.GetMinNumberMixEngineCards();
         cards <= inEnvironment.GetMaxNumberMixEngineCards(); ++cards)
        outChoices.push_back(cards);
}

// The card count lives in the environment, not in the configuration descriptor, hence the separate
// Read and Put.
int32_t GUI_MixEngineChoices::Read() const
{
    return mEditor.GetEnvironment().mNumMixEngineCards;
}

void GUI_MixEngineChoices::Put(int32_t inValue)
{
    mEditor.GetEnvironment().SetNumberMixEngineCards(inValue);
}

// The member pointer chosen by the subclass's constructor decides which count is read and written.
int32_t GUI_ConfigFieldChoices::Read() const
{
    return mEditor.GetEdited().*mField;
}

void GUI_ConfigFieldChoices::Put(int32_t inValue)
{
    mEditor.GetEdited().*mField = inValue;
}

// Unsupported counts leave gaps, so a choice has to be looked up in the list and cannot be
// computed from the count.
void GUI_ChannelChoices::Build(const CME_HWEnvironment& inEnvironment,
                               std::vector<int32_t>& outChoices)
{
    for (int32_t count = 16; count <= inEnvironment.GetMaxNumberChannels(); count += 8)
        if (inEnvironment.IsChannelCountSupported(count))
            outChoices.push_back(count);
}

void GUI_FXReturnChoices::Build(const CME_HWEnvironment& inEnvironment,
                                std::vector<int32_t>& outChoices)
{
    for (int32_t count = 8; count <= inEnvironment.GetMaxNumberFXReturns(); count += 8)
        outChoices.push_back(count);
}

// Zero is a listed value, so choice 1 means no graphic EQs and choice 2 means 8.
void GUI_GEQChoices::Build(const CME_HWEnvironment&, std::vector<int32_t>& outChoices)
{
    for (int32_t count = 0; count <= CME_HWEnvironment::cMaxNumberGEQs; count += 8)
        outChoices.push_back(count);
}

int32_t GUI_InputModeChoices::GetChoice()
{
    const CME_ConfigDescriptor& edited = mEditor.GetEdited();
    return (mInputs49To96 ? edited.mUseOrvend2ForVSC : edited.mUseOrvend1ForVSC) ? 1 : 2;
}

void GUI_InputModeChoices::SetChoice(int32_t inChoice, int32_t, int32_t)
{
    CME_ConfigDescriptor& edited = mEditor.GetEdited();
    (mInputs49To96 ? edited.mUseOrvend2ForVSC : edited.mUseOrvend1ForVSC) = inChoice == 1;
    mEditor.Update();
}

bool GUI_InputModeChoices::IsEnabled()
{
    const CME_ConfigDescriptor& edited = mEditor.GetEdited();
    if (!mInputs49To96)
        return !edited.IsInputs1To48FromStage();
    return edited.mEnableOrvend2 && !edited.IsInputs49To96FromStage();
}

Cmn_String GUI_InputModeChoices::GetItemText(int32_t inChoice)
{
    return inChoice == 1 ? "Virtual Soundcheck" : inChoice == 2 ? "Input Mode" : "";
}

// The enumeration starts at 0 and the choices at 1; 0 is returned when there is no property or no
// console to read from.
int32_t GUI_LurrenFormatChoices::GetChoice()
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (mFormat == nullptr || console == nullptr)
        return 0;
    return static_cast<int32_t>(console->GetImageValue(*mFormat)) + 1;
}

// The value is only requested; GetChoice goes on reading the console's image of the property.
void GUI_LurrenFormatChoices::SetChoice(int32_t inChoice, int32_t, int32_t)
{
    if (mFormat != nullptr && inChoice >= 1 && inChoice <= 3)
        mFormat->RequestValue(static_cast<ELurrenInputSource>(inChoice - 1));
}

bool GUI_LurrenFormatChoices::IsEnabled()
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    return mConfigMode != nullptr && console != nullptr && console->GetImageValue(*mConfigMode);
}

Cmn_String GUI_LurrenFormatChoices::GetItemText(int32_t inChoice)
{
    switch (inChoice)
    {
    case 1:
        return "Optical Priority";
    case 2:
        return "Coaxial";
    case 3:
        return "Optical";
    default:
        return "INVALID INPUT";
    }
}
