// What applying a new system configuration waits for: a small reference-counted set of gates that
// collects the answers before the software restart is asked for, and the question whether the
// gain changes made in virtual soundcheck go back to the stage inputs (gate 2).
#pragma once

#include "GUI/Toolkit/Alerts/GUI_Alert.h"

#include <atomic>
#include <cstdint>

class GUI_ConfigGateSet
{
public:
    static constexpr int32_t cGaters = 4;
    static constexpr int32_t cGainsGate = 2;

    // Created with one reference; an armed gate waits for its pass, the others stand passed.
    explicit GUI_ConfigGateSet(const bool (&inArmed)[cGaters]);
    GUI_ConfigGateSet(const GUI_ConfigGateSet&) = delete;
    GUI_ConfigGateSet& operator=(const GUI_ConfigGateSet&) = delete;

    void AddReference() { ++mReferences; }
    // The last release deletes the set.
    void Release();
    void Pass(int32_t inIndex);
    bool AllPassed() const;
    bool PassAndTest(int32_t inIndex);

private:
    ~GUI_ConfigGateSet() = default;

    uint8_t mArmed[cGaters];
    uint8_t mPassed[cGaters];
    std::atomic<int32_t> mReferences{1};
};

// "Apply <cards> Gain Changes?": Discard leaves the stage gains, Apply writes the virtual
// soundcheck's gain changes back to the stage inputs; either way the gate passes, and the restart
// follows once every gate passed.
class GUI_ApplyGainChangesAlert : public GUI_Alert
{
public:
    // Holds a reference of its own on the gates (may be null).
    explicit GUI_ApplyGainChangesAlert(GUI_ConfigGateSet* inGates);
    ~GUI_ApplyGainChangesAlert() override;

    void OnLeftButton() override;
    void OnRightButton() override;
    // Names the cards concerned and opens the alert; with neither flag the alert stays closed.
    void SetUp(bool inInputs1To48, bool inInputs49To96);

private:
    void Continue();

    GUI_ConfigGateSet* mGates;
    bool mAskWhetherToApplyVSC1GainChanges = false;
    bool mAskWhetherToApplyVSC2GainChanges = false;
};
