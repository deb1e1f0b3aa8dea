/*
 * Edits the computer's IPv4 settings in a working copy and applies them only on OK. Show loads the
 * DHCP mode and the stored static addresses; the radio buttons and the three address rows then
 * change that copy through two small adapter classes. OK runs Apply, which checks the setting,
 * stores static addresses and starts the updater, and then hides the popup. Cancel only hides it,
 * and since the next Show loads everything again, unsaved changes are dropped.
 */
#include "GUI/Pages/Options/GUI_NetworkSettingsPopup.h"

#include "GUI/Pages/Options/GUI_OptionsControls.h"
#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Page/GUI_KeyHandler.h"
#include "GUI/Toolkit/Panes/GUI_ImagePane.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Registry.h"
#include "Shared/LS_NetworkConfig.h"

namespace
{
// The sizes fill the 250 by 104 address box exactly: 125 + 125 gives the width, and the third row
// starts at 2 * 40 = 80 and ends at 104.
constexpr Plt_Size cRowSize = {125, 24};
constexpr int32_t cRowFontHeight = 14;
constexpr int32_t cRowLeft = 125;
constexpr int32_t cRowPitch = 40;
constexpr int32_t cRadioFlags = GUI_Button::cFlag_DisabledRow | GUI_Button::cFlag_HoverRow;
// Apply indexes these names by row number, so their order must follow the eRow values or an
// address would be stored under the wrong name.
constexpr const char* cStaticPreferences[GUI_NetworkSettingsPopup::eRow_Count] = {
    "Static IP Address Entered", "Static Subnet Mask Entered", "Static Gateway Entered"};
} // namespace

// 1: the address from DHCP, 0: the static one.
class GUI_NetworkSettingsPopup::DHCPChoice : public GUI_RadioControlInterface
{
public:
    explicit DHCPChoice(GUI_NetworkSettingsPopup& inPopup) : mPopup(inPopup) {}
    int32_t GetValue() override { return mPopup.IsDHCP() ? 1 : 0; }
    // Any value other than 1 selects the static address. The mode itself lives in the popup, so
    // both radio buttons agree.
    void SetValue(int32_t inValue) override { mPopup.SetDHCP(inValue == 1); }
    void SetDisabled(bool inDisabled) override { mDisabled = inDisabled; }
    bool IsDisabled() override { return mDisabled; }

private:
    GUI_NetworkSettingsPopup& mPopup;
    bool mDisabled = false;
};

// One of the popup's three addresses.
class GUI_NetworkSettingsPopup::AddressValue : public GUI_NumericEditInterface
{
public:
    AddressValue(GUI_NetworkSettingsPopup& inPopup, int32_t inRow) : mPopup(inPopup), mRow(inRow) {}
    // An address with its top bit set turns negative as a signed number. SetValue casts back to
    // unsigned, which restores the same 32 bits.
    int32_t GetValue() override { return static_cast<int32_t>(mPopup.GetAddress(mRow)); }
    void SetValue(int32_t inValue) override
    {
        mPopup.SetAddress(mRow, static_cast<uint32_t>(inValue));
    }
    Cmn_String GetText() override
    {
        return LS_NetworkConfig::FormatIPAddress(mPopup.GetAddress(mRow));
    }
    // The limit for one of the four parts of an address, not for the 32-bit value that GetValue
    // returns.
    int32_t GetMaximum() override { return 255; }
    int32_t GetStepSize(bool) override { return 1; }

private:
    GUI_NetworkSettingsPopup& mPopup;
    int32_t mRow;
};

GUI_NetworkAddressRow::GUI_NetworkAddressRow(CGUIPage* inOwner, GUI_Pane* inParent,
                                             Plt_Point inPosition,
                                             GUI_NumericEditInterface* inInterface, bool inMaskMode,
                                             GUI_NetworkSettingsPopup* inPopup, int32_t inRow)
    : GUI_IPEntry(inOwner, inParent, inPosition, cRowSize, cRowFontHeight, inInterface,
                  GUI_NetworkSettingsPopup::cRowColour, 0, GUI_TextMargins{}, 1,
                  GUI_NetworkSettingsPopup::cRowColour, inMaskMode),
      mPopup(inPopup), mRow(inRow)
{
}

// Wraps from the last row to the first: (2 + 1) % 3 is 0.
void GUI_NetworkAddressRow::NextField()
{
    mPopup->BeginRowEdit((mRow + 1) % GUI_NetworkSettingsPopup::eRow_Count);
}

// Adding 2 steps back by one in a ring of three without going negative: row 0 leads to 2 and row 1
// to 0. The 2 holds only while there are three rows.
void GUI_NetworkAddressRow::PreviousField()
{
    mPopup->BeginRowEdit((mRow + 2) % GUI_NetworkSettingsPopup::eRow_Count);
}

GUI_NetworkSettingsPopup::GUI_NetworkSettingsPopup(CGUIPage* inOwner, GUI_Pane* inParent,
                                                   Plt_Point inPosition, Plt_Size inSize)
    : GUI_EditorPane(inOwner, inParent, inPosition, inSize),
      mDHCPChoice(std::make_unique<DHCPChoice>(*this))
{
    // Both radio buttons share mDHCPChoice and differ in the value they stand for, 1 here and 0
    // below.
    new GUI_RadioButton(inOwner, this, {24, 25}, {230, 32}, 1, mDHCPChoice.get(),
                        "Obtain Address Automatically", GUI_RadioButton::cLabelledBitmap,
                        cRadioFlags);
    new GUI_RadioButton(inOwner, this, {24, 65}, {220, 32}, 0, mDHCPChoice.get(),
                        "Use the Following Address", GUI_RadioButton::cLabelledBitmap, cRadioFlags);
    mAddressBox = new GUI_ImagePane(inOwner, this, {313, 29}, {250, 104}, cAddressBoxBitmap);
    for (int32_t row = 0; row < eRow_Count; ++row)
    {
        // The value must exist before its row, which gets a bare pointer to it. Only the mask row
        // is created in mask mode.
        mValues[row] = std::make_unique<AddressValue>(*this, row);
        mRows[row] = new GUI_NetworkAddressRow(inOwner, mAddressBox, {cRowLeft, row * cRowPitch},
                                               mValues[row].get(), row == eRow_Mask, this, row);
    }
    mOK = new GUI_TwoStateActionButton(inOwner, this, {163, 126}, cOKBitmap,
                                       new GUI_OptionsButtonAction(
                                           [this]
                                           {
                                               // The popup closes even when Apply refuses the
                                               // addresses. The refusal then shows only in the
                                               // trace and in the network state.
                                               Apply();
                                               Hide();
                                           }));
    mCancel = new GUI_TwoStateActionButton(inOwner, this, {28, 126}, cCancelBitmap,
                                           new GUI_OptionsButtonAction([this] { Hide(); }));
    SetVisible(false, false);
}

GUI_NetworkSettingsPopup::~GUI_NetworkSettingsPopup() = default;

GUI_Pane* GUI_NetworkSettingsPopup::GetAddressBox() const
{
    return mAddressBox;
}

// Changes just the mode and the visibility of the address box. The addresses stay in mAddresses,
// so switching to DHCP and back brings them up again.
void GUI_NetworkSettingsPopup::SetDHCP(bool inDHCP)
{
    mDHCP = inDHCP;
    mAddressBox->SetVisible(!inDHCP, true);
    Invalidate(false, true);
}

void GUI_NetworkSettingsPopup::Show()
{
    mDHCP = LS_NetworkConfig::IsDHCPEnabled();
    mAddressBox->SetVisible(!mDHCP, false);
    // The stored static values, not the adapter's current address.
    mAddresses[eRow_Address] = LS_NetworkConfig::GetStaticIPAddress();
    mAddresses[eRow_Mask] = LS_NetworkConfig::GetStaticSubnetMask();
    mAddresses[eRow_Gateway] = LS_NetworkConfig::GetStaticGateway();
    SetVisible(true, true);
    BringToFront();
}

void GUI_NetworkSettingsPopup::Hide()
{
    // Edits are ended and the key focus is taken from the rows before the popup disappears, so
    // that key presses do not go on to a hidden row.
    for (GUI_NetworkAddressRow* row : mRows)
    {
        row->EndEdit();
        if (GUI_KeyHandler::GetFocused() == row)
            GUI_KeyHandler::SetFocus(nullptr);
    }
    SetVisible(false, true);
}

void GUI_NetworkSettingsPopup::Apply()
{
    // A row still being edited counts with what it shows.
    for (GUI_NetworkAddressRow* row : mRows)
        row->EndEdit();
    // With DHCP only the mode is filled in, and the stored static addresses are left as they are
    // for a later return to them.
    Plt_IPv4Setting setting;
    setting.mAutomatic = mDHCP;
    if (!mDHCP)
    {
        setting.mAddress = mAddresses[eRow_Address];
        setting.mMask = mAddresses[eRow_Mask];
        setting.mGateway = mAddresses[eRow_Gateway];
        // An empty text means the setting is valid. Otherwise the function returns before anything
        // is stored or started, so the previous settings remain in force.
        const std::string fault = Plt_CheckIPv4Setting(setting);
        if (!fault.empty())
        {
            Cmn_Trace("The network settings were not changed: %s.\n", fault.c_str());
            if (gGUIMixcore != nullptr)
                gGUIMixcore->mNetworkConfigState.Set(eGUI_NetworkStatus_Error);
            return;
        }
        for (int32_t row = 0; row < eRow_Count; ++row)
            Cmn_Preferences::Registry.Write(cStaticPreferences[row], mAddresses[row]);
    }
    // Reached in both modes; for static addresses only after the check has passed and the values
    // have been written.
    mUpdater.Start(setting);
}

// Ends the edit in all rows first, so that at most one row is being edited. NextField and
// PreviousField use this to move between rows.
void GUI_NetworkSettingsPopup::BeginRowEdit(int32_t inRow)
{
    for (GUI_NetworkAddressRow* row : mRows)
        row->EndEdit();
    GUI_NetworkAddressRow* row = mRows[inRow % eRow_Count];
    row->BeginEdit();
    row->Invalidate(false, false);
}

bool GUI_NetworkSettingsPopup::OnLButtonDown(uint32_t, int32_t, int32_t)
{
    return true;
}

bool GUI_NetworkSettingsPopup::OnDoubleClick(uint32_t, int32_t, int32_t)
{
    return true;
}
