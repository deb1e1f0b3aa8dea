/*
 * Edits the remote-control password and the link's name and port in a popup that keeps the changes
 * to itself until OK. Show fills the entries from the data model, the port entry works on mPort
 * through PortValue, and Apply sends the results on. The password entry shows a mask in place of
 * what it holds, and its changed flag tells Apply whether there is a new password to hand over.
 */
#include "GUI/Pages/Options/GUI_RemoteControlSettingsPopup.h"

#include "GUI/Client/GUI_NumericTextEntry.h"
#include "GUI/Pages/Options/GUI_OptionsControls.h"
#include "GUI/Pages/Options/GUI_VNCServerController.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Page/GUI_FooterMessages.h"
#include "GUI/Toolkit/Page/GUI_HelpText.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "GUI/Toolkit/Panes/GUI_ImagePane.h"
#include "GUI/Toolkit/Text/GUI_TextPane.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Platform/GUI/Plt_DC.h"

#include <string>

namespace
{
constexpr Plt_Colour cRemoteLabelColour = 0x5C5350;
constexpr Plt_Colour cRemoteEntryColour = 0xFDE3BB;
constexpr Plt_Colour cRemoteHighlight = 0x997F61;
constexpr uint32_t cRemoteLabelFormat = cPlt_DT_SingleLine | cPlt_DT_VCenter;

// Null while there is no console; Show then keeps the old name and port, and Apply sends neither.
DM_LinkProgramSettings* LinkSettings()
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    return console != nullptr ? &console->mLinkProgram : nullptr;
}

// The system name: a single press starts its edit.
class RemoteNameEntry : public GUI_TextEditPane
{
public:
    RemoteNameEntry(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize)
        : GUI_TextEditPane(inOwner, inParent, inPosition, inSize, "", cRemoteEntryColour, 14,
                           "Arial", cRemoteLabelFormat, false,
                           GUI_RemoteControlSettingsPopup::cNameLimit, false)
    {
    }
    bool OnLButtonDown(uint32_t, int32_t, int32_t) override
    {
        if (!IsEditing())
            BeginEditOnPage();
        return true;
    }
};
} // namespace

GUI_PasswordEntry::GUI_PasswordEntry(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                     Plt_Size inSize)
    : GUI_TextEditPane(inOwner, inParent, inPosition, inSize, "", cRemoteEntryColour, 13, "Arial",
                       cRemoteLabelFormat, false, cTextLimit, false)
{
    SetPassword(true);
    // The mask goes in through the base class, because this class's SetText would store the
    // asterisks as the password and mark it changed. The same holds wherever the mask is written
    // below.
    GUI_TextPane::SetText(cMask);
    SetHelpTextObject(
        new GUI_ComputedHelpText([this] { return mDisabled ? mHelp : Cmn_String(); }));
}

void GUI_PasswordEntry::SetDisabled(bool inDisabled, const char* inHelp)
{
    mDisabled = inDisabled;
    mHelp = inHelp != nullptr ? inHelp : "";
}

void GUI_PasswordEntry::SetText(const Cmn_String& inText)
{
    // The text is kept here and only the mask goes to the pane. Even an empty text sets the flag,
    // which is how Apply tells a password entered as blank from one left alone.
    mPassword = inText;
    mChanged = true;
    GUI_TextPane::SetText(cMask);
}

void GUI_PasswordEntry::Clear()
{
    mPassword.Clear();
    mChanged = false;
    GUI_TextPane::SetText(cMask);
}

void GUI_PasswordEntry::BeginEditOnPage()
{
    if (mDisabled)
        return;
    // The edit must not start from the asterisks, or they could be taken as typed text. Blanking
    // through the base class leaves mPassword and the flag as they were.
    GUI_TextPane::SetText("");
    GUI_TextEditPane::BeginEditOnPage();
}

void GUI_PasswordEntry::EndEdit()
{
    // The base ends the edit first; the mask then covers whatever text the pane was left with.
    GUI_TextEditPane::EndEdit();
    GUI_TextPane::SetText(cMask);
}

// The link's port as the popup holds it until OK.
class GUI_RemoteControlSettingsPopup::PortValue : public GUI_NumericEditInterface
{
public:
    explicit PortValue(GUI_RemoteControlSettingsPopup& inPopup) : mPopup(inPopup) {}
    int32_t GetValue() override { return mPopup.GetPort(); }
    // The cast keeps the low 16 bits, so 65536 would be stored as 0; values have to stay within
    // GetMaximum.
    void SetValue(int32_t inValue) override { mPopup.SetPort(static_cast<uint16_t>(inValue)); }
    Cmn_String GetText() override { return Cmn_String(static_cast<int32_t>(mPopup.GetPort())); }
    int32_t GetMinimum() override { return DM_LinkProgramSettings::cMinimumTCPPort; }
    int32_t GetMaximum() override { return DM_LinkProgramSettings::cMaximumTCPPort; }
    int32_t GetStepSize(bool) override { return 1; }

private:
    GUI_RemoteControlSettingsPopup& mPopup;
};

GUI_RemoteControlSettingsPopup::GUI_RemoteControlSettingsPopup(
    CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize,
    GUI_VNCServerController* inController)
    : GUI_EditorPane(inOwner, inParent, inPosition, inSize), mController(inController),
      mPort(DM_LinkProgramSettings::cDefaultTCPPort), mPortValue(std::make_unique<PortValue>(*this))
{
    auto label = [&](const char* inText, Plt_Point inAt, Plt_Size inLabelSize)
    {
        new GUI_TextPane(inOwner, this, inAt, inLabelSize, inText, cRemoteLabelColour, 14, "Arial",
                         cRemoteLabelFormat);
    };
    label("Remote Control Password:", {25, 25}, {175, 24});
    // Each frame image is made before its entry, so that the entry lies on top.
    new GUI_ImagePane(inOwner, this, {206, 25}, {80, 24}, cSmallFrameBitmap);
    mPassword = new GUI_PasswordEntry(inOwner, this, {208, 28}, {77, 19});
    label("System Name:", {330, 25}, {110, 24});
    new GUI_ImagePane(inOwner, this, {443, 25}, {160, 24}, cNameFrameBitmap);
    mName = new RemoteNameEntry(inOwner, this, {450, 25}, {153, 24});
    label("Tolva Link TCP/UDP Port:", {330, 70}, {185, 24});
    // The port stands in a well of its own beneath the entry.
    new GUI_ImagePane(inOwner, this, {520, 68}, {83, 24}, cSmallFrameBitmap);
    mPortEntry = new GUI_NumericTextEntry(inOwner, this, {520, 68}, {83, 24}, 14, mPortValue.get(),
                                          cRemoteEntryColour, 0, GUI_TextMargins{6, 0, 6, 0}, 1,
                                          cRemoteHighlight);
    mPortEntry->SetHelpTextObject(new GUI_StaticHelpText(cPortHelp));
    // Apply reads the entries before Hide closes the popup. Hide follows in any case, so the popup
    // also closes when Apply refuses a blank password.
    mOK = new GUI_TwoStateActionButton(inOwner, this, {163, 126}, cOKBitmap,
                                       new GUI_OptionsButtonAction(
                                           [this]
                                           {
                                               Apply();
                                               Hide();
                                           }));
    new GUI_TwoStateActionButton(inOwner, this, {28, 126}, cCancelBitmap,
                                 new GUI_OptionsButtonAction([this] { Hide(); }));
    SetVisible(false, false);
}

GUI_RemoteControlSettingsPopup::~GUI_RemoteControlSettingsPopup() = default;

void GUI_RemoteControlSettingsPopup::Show()
{
    // This resets the changed flag, so a password typed in an earlier opening is not sent again by
    // the next OK.
    mPassword->Clear();
    if (const DM_LinkProgramSettings* link = LinkSettings())
    {
        const DM_Name<64> name = link->mSystemName.GetValue();
        mName->SetText(std::string(name.mText, name.GetLength()).c_str());
        mPort = link->mTCPPort.GetValue();
    }
    SetVisible(true, true);
    BringToFront();
}

void GUI_RemoteControlSettingsPopup::Hide()
{
    mPortEntry->EndEdit();
    SetVisible(false, true);
}

void GUI_RemoteControlSettingsPopup::Apply()
{
    // The edit is ended before mPort is read, so that a number still being typed can reach it
    // through PortValue.
    mPortEntry->EndEdit();
    if (DM_LinkProgramSettings* link = LinkSettings())
    {
        link->mSystemName.RequestValue(DM_Name<64>(mName->GetText().c_str()));
        link->mTCPPort.RequestValue(mPort);
    }
    if (!mPassword->IsChanged())
        return;
    // The name and the port have already been requested by now, so a blank entry holds back the
    // password alone.
    if (mPassword->GetPassword().IsEmpty())
    {
        GUI_Shell::Get().SetFooterMessage(eFooterPriority_Error, cBlankPasswordMessage, -1);
        return;
    }
    // Without a controller a typed password is dropped; the name and the port are not affected.
    if (mController != nullptr)
        mController->SetPassword(mPassword->GetPassword());
}

bool GUI_RemoteControlSettingsPopup::OnLButtonDown(uint32_t, int32_t, int32_t)
{
    // Taken, so that a press beside the entries does not go on to what lies under the popup.
    return true;
}

bool GUI_RemoteControlSettingsPopup::OnDoubleClick(uint32_t, int32_t, int32_t)
{
    return true;
}
