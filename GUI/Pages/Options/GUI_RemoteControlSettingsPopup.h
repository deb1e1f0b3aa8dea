// The remote-control settings popup of the Ethernet control section: the remote-control password,
// and the studio link's system name and TCP/UDP port. OK sends the name and the port to the data
// model and, when the password was typed since the popup opened, hands it to the remote-control
// server; Cancel closes it.
#pragma once

#include "GUI/Toolkit/Panes/GUI_EditorPane.h"
#include "GUI/Toolkit/Text/GUI_NumericEditInterface.h"
#include "GUI/Toolkit/Text/GUI_TextEditPane.h"

#include <cstdint>
#include <memory>

class GUI_ActionButton;
class GUI_NumericTextEntry;
class GUI_VNCServerController;

// A password field: it shows eight asterisks whatever it holds, and edits through the page's
// password-style edit control, which masks what is typed. Setting its text marks it changed.
class GUI_PasswordEntry : public GUI_TextEditPane
{
public:
    static constexpr int32_t cTextLimit = 8;
    static constexpr const char* cMask = "********";

    GUI_PasswordEntry(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize);

    void SetText(const Cmn_String& inText) override;
    // Empties the password and clears the changed flag.
    void Clear();
    const Cmn_String& GetPassword() const { return mPassword; }
    bool IsChanged() const { return mChanged; }
    // A disabled entry starts no edit and gives the help text why.
    void SetDisabled(bool inDisabled, const char* inHelp);
    bool IsDisabled() const { return mDisabled; }

    // The edit starts empty and ends showing the mask again.
    void BeginEditOnPage() override;
    void EndEdit() override;

private:
    Cmn_String mPassword;
    bool mChanged = false;
    bool mDisabled = false;
    Cmn_String mHelp;
};

class GUI_RemoteControlSettingsPopup : public GUI_EditorPane
{
public:
    static constexpr int32_t cNameFrameBitmap = -1165;
    static constexpr int32_t cSmallFrameBitmap = -1188;
    static constexpr int32_t cOKBitmap = -784;
    static constexpr int32_t cCancelBitmap = -785;
    static constexpr int32_t cNameLimit = 32;
    static constexpr const char* cPortHelp =
        "Enter a valid TCP/UDP port number between 1024 and 65535.\nThe default port number is "
        "29292.";
    static constexpr const char* cBlankPasswordMessage =
        "A blank password is not allowed. The password wasn't changed.";

    // Hidden until shown; inController may be null (no remote control).
    GUI_RemoteControlSettingsPopup(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                   Plt_Size inSize, GUI_VNCServerController* inController);
    ~GUI_RemoteControlSettingsPopup() override;

    // Clears the password and loads the link's name and port.
    void Show();
    void Apply();
    void Hide();
    bool CanApply() const { return true; }

    GUI_PasswordEntry* GetPasswordEntry() const { return mPassword; }
    GUI_TextEditPane* GetNameEntry() const { return mName; }
    GUI_NumericTextEntry* GetPortEntry() const { return mPortEntry; }
    uint16_t GetPort() const { return mPort; }
    void SetPort(uint16_t inPort) { mPort = inPort; }
    GUI_ActionButton* GetOKButton() const { return mOK; }

    bool OnLButtonDown(uint32_t inFlags, int32_t inX, int32_t inY) override;
    bool OnDoubleClick(uint32_t inFlags, int32_t inX, int32_t inY) override;

private:
    class PortValue;

    GUI_VNCServerController* mController;
    GUI_PasswordEntry* mPassword = nullptr;
    GUI_TextEditPane* mName = nullptr;
    uint16_t mPort = 0;
    std::unique_ptr<PortValue> mPortValue;
    GUI_NumericTextEntry* mPortEntry = nullptr;
    GUI_ActionButton* mOK = nullptr;
};
