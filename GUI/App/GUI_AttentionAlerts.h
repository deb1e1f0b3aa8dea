// The alerts by which the artists on the personal-monitor mixes call the engineer, and the A-Net
// test mode of the stage output cards (a test tone in place of the program on an A-Net output,
// confirmed before it is switched on). Main thread only; the alerts last for the run.
#pragma once

#include "GUI/Client/GUI_DMAlert.h"

#include <cstdint>

class DM_SharedConsole;
class DM_ZKMasterStrip;

// Personal-monitor mix j (0 to 7): the data model opens and closes it; "OK" writes 0 (close). Its
// title and text name the mix by the strip's name, rebuilt whenever that name changes.
class GUI_ZKAttentionAlert : public GUI_DMAlert
{
public:
    GUI_ZKAttentionAlert(DM_SharedConsole& inConsole, int32_t inMix);
    void UpdateTexts();

private:
    DM_ZKMasterStrip& mStrip;
    int32_t mMix;
};

// Stage output card k (0 to 11). A text on the card's test-mode property asks to confirm, the
// value true shows that test mode is on, false (or an empty text) cancels it. A double-width
// output is spoken for by the alert of its first card.
class GUI_ANetTestModeAlert : public GUI_Alert
{
public:
    // Switches the card's test mode off.
    GUI_ANetTestModeAlert(DM_SharedConsole& inConsole, int32_t inCard);

    void ShowEnabled();
    void ShowConfirm();
    void Cancel();
    void OnLeftButton() override { Press(GetLeftButton()); }
    void OnRightButton() override { Press(GetRightButton()); }

    // "Stage Rack 1 slots A & B" and the like; empty (the alert closes) for an unknown rack.
    Cmn_String GetOutputName(int32_t inFirst, int32_t inSecond);

private:
    void Press(const Cmn_String& inLabel);
    // The first and second card of the card's A-Net output; false when it is not one.
    bool FindOutput(int32_t& outFirst, int32_t& outSecond) const;
    void RequestTestMode(int32_t inFirst, int32_t inSecond, bool inOn);

    DM_SharedConsole& mConsole;
    int32_t mCard;
};

// The eight attention alerts (start-up, before the pipes connect).
void GUI_InstallAttentionAlerts(DM_SharedConsole& inConsole);
// The twelve test-mode alerts, in card order, once the GUI is in sync: every start switches the
// test mode of every card off.
void GUI_InstallANetTestModeAlerts(DM_SharedConsole& inConsole);
