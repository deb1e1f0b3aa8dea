// The network settings popup of the Ethernet control section: a choice between an address from
// DHCP and a static address, subnet mask and gateway typed field by field. OK applies the choice
// through the network settings updater (on its own thread) and stores the static values as the
// user's preferences, so that the popup offers them again; Cancel closes it. An address that the
// network cannot take is refused before it reaches the network tool.
#pragma once

#include "GUI/Pages/Options/GUI_IPEntry.h"
#include "GUI/Pages/Options/GUI_NetworkSettingsUpdater.h"
#include "GUI/Toolkit/Buttons/GUI_RadioButton.h"
#include "GUI/Toolkit/Panes/GUI_EditorPane.h"
#include "GUI/Toolkit/Text/GUI_NumericEditInterface.h"

#include <cstdint>
#include <memory>

class GUI_ActionButton;
class GUI_ImagePane;
class GUI_NetworkSettingsPopup;

// A row of the address box: Tab and Shift+Tab commit it and go on to the next or previous row.
class GUI_NetworkAddressRow : public GUI_IPEntry
{
public:
    GUI_NetworkAddressRow(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                          GUI_NumericEditInterface* inInterface, bool inMaskMode,
                          GUI_NetworkSettingsPopup* inPopup, int32_t inRow);

    void NextField() override;
    void PreviousField() override;

private:
    GUI_NetworkSettingsPopup* mPopup;
    int32_t mRow;
};

class GUI_NetworkSettingsPopup : public GUI_EditorPane
{
public:
    enum ERow : int32_t
    {
        eRow_Address = 0,
        eRow_Mask = 1,
        eRow_Gateway = 2,
        eRow_Count = 3,
    };
    static constexpr int32_t cAddressBoxBitmap = -939;
    static constexpr int32_t cOKBitmap = -784;
    static constexpr int32_t cCancelBitmap = -785;
    static constexpr Plt_Colour cRowColour = 0xFDE3BB;

    // Hidden until shown.
    GUI_NetworkSettingsPopup(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                             Plt_Size inSize);
    ~GUI_NetworkSettingsPopup() override;

    // Loads the adapter's DHCP state and the stored static values, and shows the popup in front.
    void Show();
    // Sends the choice to the updater (dropped while it still runs the last one).
    void Apply();
    void Hide();
    bool CanApply() const { return true; }

    // Ends the edit of every row and begins one in inRow.
    void BeginRowEdit(int32_t inRow);
    void SetDHCP(bool inDHCP);

    bool IsDHCP() const { return mDHCP; }
    uint32_t GetAddress(int32_t inRow) const { return mAddresses[inRow]; }
    void SetAddress(int32_t inRow, uint32_t inAddress) { mAddresses[inRow] = inAddress; }
    GUI_NetworkAddressRow* GetRow(int32_t inRow) const { return mRows[inRow]; }
    GUI_Pane* GetAddressBox() const;
    GUI_ActionButton* GetOKButton() const { return mOK; }
    GUI_ActionButton* GetCancelButton() const { return mCancel; }
    GUI_NetworkSettingsUpdater& GetUpdater() { return mUpdater; }

    // Presses on the popup reach nothing behind it.
    bool OnLButtonDown(uint32_t inFlags, int32_t inX, int32_t inY) override;
    bool OnDoubleClick(uint32_t inFlags, int32_t inX, int32_t inY) override;

private:
    class DHCPChoice;
    class AddressValue;

    bool mDHCP = true;
    uint32_t mAddresses[eRow_Count] = {};
    std::unique_ptr<DHCPChoice> mDHCPChoice;
    std::unique_ptr<AddressValue> mValues[eRow_Count];
    GUI_ImagePane* mAddressBox = nullptr;
    GUI_NetworkAddressRow* mRows[eRow_Count] = {};
    GUI_ActionButton* mOK = nullptr;
    GUI_ActionButton* mCancel = nullptr;
    GUI_NetworkSettingsUpdater mUpdater;
};
