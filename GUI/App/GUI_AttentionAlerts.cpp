/*
 * Shows two families of alerts that follow console properties. An attention alert belongs to one
 * ZK mix and rewrites its texts when the mix's name changes. An A-Net alert belongs to one stage
 * output card: values and texts on the card's test-mode property reach it through a watcher, and
 * its buttons lead to the same methods. Cards can form a pair, so the methods look up the pair
 * first, switch both cards together and leave the display to the first card's alert.
 */
#include "GUI/App/GUI_AttentionAlerts.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"

#include <cstring>

namespace
{
constexpr int32_t cAttentionAlertType = 3;
constexpr int32_t cTestModeAlertType = 2;
// These labels are also what Press compares with, so the text on a button decides what it does.
constexpr const char* cOK = "OK";
constexpr const char* cCancel = "Cancel";
constexpr const char* cEnableTestMode = "Enable Test Mode";
constexpr const char* cDisableTestMode = "Disable Test Mode";
// The racks a stage output card can stand in.
constexpr int32_t cStageRack1 = 1;
constexpr int32_t cStageRack2 = 2;
constexpr int32_t cMainRack = 3;

// Rebuilds the alert's texts whenever the mix's name changes.
class GUI_ZKControllerNameWatcher : public DM_ValueChangedBehavior<DM_Name<16>>
{
public:
    explicit GUI_ZKControllerNameWatcher(GUI_ZKAttentionAlert& inAlert) : mAlert(inAlert) {}
    void OnValueChanged(DM_Property<DM_Name<16>>*, const DM_Name<16>*) override
    {
        // The value passed in is not used; UpdateTexts reads the name again itself.
        mAlert.UpdateTexts();
    }

private:
    // A reference, so the alert must live as long as the watcher can be called.
    GUI_ZKAttentionAlert& mAlert;
};

// A value of the card's test-mode property, or a text on it.
class GUI_ANetTestModeWatcher : public DM_ValueChangedBehavior<bool>
{
public:
    explicit GUI_ANetTestModeWatcher(GUI_ANetTestModeAlert& inAlert) : mAlert(inAlert) {}
    void OnValueChanged(DM_Property<bool>*, const bool* inValue) override
    {
        if (*inValue)
            mAlert.ShowEnabled();
        else
            mAlert.Cancel();
    }
    void OnText(const Cmn_String& inText) override
    {
        // Any text that is not empty asks for the confirmation, and an empty one withdraws it.
        // ShowConfirm uses this path itself to hand the question to the other card of a pair.
        if (inText.GetLength() > 0)
            mAlert.ShowConfirm();
        else
            mAlert.Cancel();
    }

private:
    GUI_ANetTestModeAlert& mAlert;
};
} // namespace

// ---- Attention

GUI_ZKAttentionAlert::GUI_ZKAttentionAlert(DM_SharedConsole& inConsole, int32_t inMix)
    : GUI_DMAlert(DM_ZKAttentionAlert(inConsole, inMix), cAttentionAlertType, "Alert", "", "", cOK),
      mStrip(inConsole.mStrips.mZKStrips[inMix]), mMix(inMix)
{
    // Only the right button's response, that of "OK", becomes 0; the other two are passed back as
    // they were.
    SetResponses(GetLeftResponse(), 0, GetFarLeftResponse());
    mStrip.mName.AddValueChangedBehavior(new GUI_ZKControllerNameWatcher(*this), true);
    // The base class was given an empty text, so the first texts are made here without waiting for
    // a change of name.
    UpdateTexts();
}

void GUI_ZKAttentionAlert::UpdateTexts()
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    const DM_Name<16> name =
        console != nullptr ? console->GetImageValue(mStrip.mName) : mStrip.mName.GetValue();
    Cmn_String title;
    Cmn_String text;
    // Mixes count from 0 and controllers from 1: mix 0 without a name gives "ZK 1 Requests
    // Attention".
    const int32_t number = mMix + 1;
    if (name.mText[0] == '\0')
    {
        title.Printf("ZK %d Requests Attention", number);
        text.Printf("The artist using ZK Controller %d requests your attention.", number);
    }
    else
    {
        Cmn_String user;
        // strnlen stops at the end of the array, so a name that fills it without a closing zero is
        // not read beyond it. The %s below then gets a terminated string.
        user.Set(name.mText, static_cast<int32_t>(strnlen(name.mText, sizeof(name.mText))));
        title.Printf("%s Requests Attention", user.c_str());
        text.Printf("%s (ZK Controller %d) requests your attention.", user.c_str(), number);
    }
    SetTitle(title);
    SetText(text);
}

// ---- A-Net test mode

GUI_ANetTestModeAlert::GUI_ANetTestModeAlert(DM_SharedConsole& inConsole, int32_t inCard)
    : GUI_Alert(cTestModeAlertType, "A-Net Test Mode", "", "", cOK, ""), mConsole(inConsole),
      mCard(inCard)
{
    // The watcher is attached before the request, so that it also hears the answer. Each card is
    // asked to start with test mode off.
    DM_ANetTestMode(inConsole, inCard).AddValueChangedBehavior(new GUI_ANetTestModeWatcher(*this));
    DM_ANetTestMode(inConsole, inCard).RequestValue(false);
}

bool GUI_ANetTestModeAlert::FindOutput(int32_t& outFirst, int32_t& outSecond) const
{
    // A member of the pair that is absent stays negative, so either number has to be tested before
    // use; false means the card has no output to speak of, and callers then close the alert.
    return mConsole.GetStageOutputCardPair(mCard, outFirst, outSecond);
}

void GUI_ANetTestModeAlert::RequestTestMode(int32_t inFirst, int32_t inSecond, bool inOn)
{
    // With the pair -1 and 5, only card 5 is asked.
    for (int32_t card : {inFirst, inSecond})
        if (card >= 0)
            DM_ANetTestMode(mConsole, card).RequestValue(inOn);
}

Cmn_String GUI_ANetTestModeAlert::GetOutputName(int32_t inFirst, int32_t inSecond)
{
    const int32_t rack = mConsole.GetImageValue(mConsole.mStageOutputCardLocations[mCard]).mRack;
    Cmn_String name;
    // The rack constants 1 and 2 double as the number printed in the name.
    if (rack == cStageRack1 || rack == cStageRack2)
        name.Printf("Stage Rack %d", rack);
    else if (rack == cMainRack)
    {
        const CME_HWEnvironment hardware = mConsole.GetImageValue(mConsole.mCurrentHWEnvironment);
        name = CME_HWEnvironment::GetMainRackTypeName(hardware.mMainRackType);
    }
    else
    {
        Cmn_Assert::FailedVerify("false", __FILE__, __LINE__);
        Close();
        return Cmn_String();
    }
    const auto letter = [](int32_t inCard)
    {
        return Cmn_String() += DM_PatchBayIO::GetStageCardSlotLetter(false, inCard);
    };
    // On a stage rack, letters C and D give "Stage Rack 1 slots C & D", and a missing second card
    // gives "Stage Rack 1 slot C". The main rack skips this block and is named by the second card
    // alone.
    if (rack != cMainRack && inFirst >= 0)
    {
        if (inSecond >= 0)
            return name + " slots " + letter(inFirst) + " & " + letter(inSecond);
        return name + " slot " + letter(inFirst);
    }
    // Also reached by a stage rack whose first card is absent.
    if (inSecond >= 0)
        return name + " slot " + letter(inSecond);
    return name + " slot";
}

void GUI_ANetTestModeAlert::ShowEnabled()
{
    int32_t first = -1;
    int32_t second = -1;
    if (!FindOutput(first, second))
    {
        Close();
        return;
    }
    // Comes before the test below, so that both cards are switched on even when this alert stays
    // silent. For the pair 2 and 3, alert 3 asks for both and returns, and the change on card 2
    // brings up alert 2.
    RequestTestMode(first, second, true);
    // The alert of the first card speaks for the pair.
    if (first >= 0 && first != mCard)
        return;
    SetTitle("A-Net Test Mode Enabled");
    SetText(Cmn_String("A-Net test mode is enabled for ") + GetOutputName(first, second) + ".");
    SetLeftButton(cOK);
    SetRightButton(cDisableTestMode);
    Open();
}

void GUI_ANetTestModeAlert::ShowConfirm()
{
    int32_t first = -1;
    int32_t second = -1;
    if (!FindOutput(first, second))
    {
        Close();
        return;
    }
    if (first >= 0 && first != mCard)
    {
        // Passes the question on as a text on the first card's property, where that card's watcher
        // calls its own ShowConfirm. There the first card is its own, so the text is not passed on
        // again.
        DM_ANetTestMode(mConsole, first).SendTextMessage("test mode", kClientMask_GUI);
        return;
    }
    const int32_t card = first >= 0 ? first : second;
    // If test mode is already on there is nothing to confirm, and the alert that offers to disable
    // it is shown instead.
    if (mConsole.GetImageValue(DM_ANetTestMode(mConsole, card)))
    {
        ShowEnabled();
        return;
    }
    SetTitle("Confirm A-Net Test Mode");
    SetText(Cmn_String("Enabling test mode will send a test tone in place of program material to "
                       "all A-Net outputs in ") +
            GetOutputName(first, second) + ".\nDo you wish to continue?");
    // The same object also serves as the enabled alert, so both labels are set each time it is
    // shown.
    SetLeftButton(cCancel);
    SetRightButton(cEnableTestMode);
    Open();
}

void GUI_ANetTestModeAlert::Cancel()
{
    int32_t first = -1;
    int32_t second = -1;
    // Switches off both cards of the pair, not just this one. The alert closes even if no pair is
    // found.
    if (FindOutput(first, second))
        RequestTestMode(first, second, false);
    Close();
}

void GUI_ANetTestModeAlert::Press(const Cmn_String& inLabel)
{
    // "OK" only minimises: test mode stays on, and the alert remains at hand for disabling it.
    // "Cancel" and "Disable Test Mode" share one path, which asks for off in either case.
    if (inLabel == cOK)
        Minimize();
    else if (inLabel == cEnableTestMode)
        ShowEnabled();
    else if (inLabel == cDisableTestMode || inLabel == cCancel)
        Cancel();
    else
        Cmn_Assert::FailedVerify("false", __FILE__, __LINE__);
}

void GUI_InstallAttentionAlerts(DM_SharedConsole& inConsole)
{
    for (int32_t mix = 0; mix < cDM_NumberZKAttentionAlerts; ++mix)
        new GUI_ZKAttentionAlert(inConsole, mix);
}

void GUI_InstallANetTestModeAlerts(DM_SharedConsole& inConsole)
{
    // Every card gets its alert, whether or not it has an output now, because the pair is looked
    // up anew each time the alert is to be shown.
    for (int32_t card = 0; card < cMaxNumberStageOutputCards; ++card)
        new GUI_ANetTestModeAlert(inConsole, card);
}
