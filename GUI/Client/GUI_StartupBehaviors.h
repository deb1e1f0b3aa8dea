// The page behaviours that the start-up ties to the console before the GUI connects its pipes: a
// change of a rack slot or a rack column, a strip's insert, a mix input of a matrix or personal
// mix, a channel's external source, a graphic EQ, a stage input's gain or switch, the output
// assignments, a channel format, an effect page, two console flags or the hardware environment
// reaches the page on screen through its hook. Each behaviour belongs to the chain it is appended
// to.
#pragma once

#include "GUI/Client/GUI_ShellBehaviors.h"
#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"

#include <cstdint>

class CME_HWEnvironment;
class DM_SharedConsole;

// One rack slot's setting (slot index 0 to 99); T is the setting's value type.
template <class T> class GUI_RackSlotBehavior : public DM_ValueChangedBehavior<T>
{
public:
    explicit GUI_RackSlotBehavior(int32_t inSlot) : mSlot(inSlot) {}
    void OnValueChanged(DM_Property<T>*, const T*) override;

protected:
    int32_t mSlot;
};
class GUI_RackEffectTypeChanged : public GUI_RackSlotBehavior<int32_t>
{
    using GUI_RackSlotBehavior::GUI_RackSlotBehavior;
};
class GUI_RackEffectUserActiveChanged : public GUI_RackSlotBehavior<bool>
{
    using GUI_RackSlotBehavior::GUI_RackSlotBehavior;
};
class GUI_RackEffectIsInCircuitChanged : public GUI_RackSlotBehavior<bool>
{
    using GUI_RackSlotBehavior::GUI_RackSlotBehavior;
};
class GUI_RackEffectActiveStateChanged : public GUI_RackSlotBehavior<EFX_EffectState>
{
    using GUI_RackSlotBehavior::GUI_RackSlotBehavior;
};
class GUI_RackEffectPatchChanged : public GUI_RackSlotBehavior<DM_EffectPatch>
{
    using GUI_RackSlotBehavior::GUI_RackSlotBehavior;
};
class GUI_RackSideChainChanged : public GUI_RackSlotBehavior<DM_ExternalSource>
{
public:
    using GUI_RackSlotBehavior::GUI_RackSlotBehavior;
    void OnValueChanged(DM_Property<DM_ExternalSource>*, const DM_ExternalSource*) override;
};

// A software insert of an audio strip (slot number minus one, 0 to 3).
class GUI_StripInsertChanged : public GUI_StripPageHookBehavior<int32_t>
{
public:
    GUI_StripInsertChanged(DM_StripType inStrip, int32_t inInsert)
        : GUI_StripPageHookBehavior(inStrip), mInsert(inInsert)
    {
    }
    void OnValueChanged(DM_Property<int32_t>*, const int32_t* inValue) override;

private:
    int32_t mInsert;
};

// One of the twelve mix inputs (record 0 to 11) of a matrix or personal-monitor strip: its source.
class GUI_MixInputChanged : public GUI_StripPageHookBehavior<int32_t>
{
public:
    GUI_MixInputChanged(DM_StripType inStrip, int32_t inRecord)
        : GUI_StripPageHookBehavior(inStrip),
          mIsMatrix(inStrip.GetType() == eStripType_Output_Matrix), mIndex(inStrip.GetIndex()),
          mRecord(inRecord)
    {
    }
    void OnValueChanged(DM_Property<int32_t>*, const int32_t* inValue) override;

private:
    bool mIsMatrix;
    int32_t mIndex;
    int32_t mRecord;
};

// A channel's external source (the key of its gate).
class GUI_StripExternalSourceChanged : public GUI_StripPageHookBehavior<DM_ExternalSource>
{
public:
    using GUI_StripPageHookBehavior::GUI_StripPageHookBehavior;
    void OnValueChanged(DM_Property<DM_ExternalSource>*, const DM_ExternalSource* inValue) override;
};

class GUI_OutputAssignmentsChanged : public DM_ValueChangedBehavior<DM_OutputAssignments>
{
public:
    void OnValueChanged(DM_Property<DM_OutputAssignments>*,
                        const DM_OutputAssignments* inValue) override;
};

// Graphic EQ 1 to 24: its in-circuit switch, its output control and its bands 1 to 31. The
// control and the bands also show their value text in the footer.
class GUI_GEQSwitchChanged : public DM_ValueChangedBehavior<bool>
{
public:
    explicit GUI_GEQSwitchChanged(int32_t inGEQ) : mGEQ(inGEQ) {}
    void OnValueChanged(DM_Property<bool>*, const bool*) override;

private:
    int32_t mGEQ;
};
class GUI_GEQControlChanged : public DM_ValueChangedBehavior<int32_t>
{
public:
    explicit GUI_GEQControlChanged(int32_t inGEQ) : mGEQ(inGEQ) {}
    void OnValueChanged(DM_Property<int32_t>*, const int32_t*) override;

private:
    int32_t mGEQ;
};
class GUI_GEQBandChanged : public DM_ValueChangedBehavior<int32_t>
{
public:
    GUI_GEQBandChanged(int32_t inGEQ, int32_t inBand) : mGEQ(inGEQ), mBand(inBand) {}
    void OnValueChanged(DM_Property<int32_t>*, const int32_t*) override;

private:
    int32_t mGEQ;
    int32_t mBand;
};

// A stage input's gain control (the first number is 0 wherever the start-up builds one).
class GUI_InputGainChanged : public DM_ValueChangedBehavior<int32_t>
{
public:
    GUI_InputGainChanged(int32_t inFirst, int32_t inInput) : mFirst(inFirst), mInput(inInput) {}
    void OnValueChanged(DM_Property<int32_t>*, const int32_t*) override;

private:
    int32_t mFirst;
    int32_t mInput;
};

// A switch of the stage inputs: its kind (0 to 7) and its element (a stage input number for kinds
// 0 to 3, else the switch's place from 0).
class GUI_InputSwitchChanged : public DM_ValueChangedBehavior<bool>
{
public:
    GUI_InputSwitchChanged(int32_t inKind, int32_t inElement) : mKind(inKind), mElement(inElement)
    {
    }
    void OnValueChanged(DM_Property<bool>*, const bool*) override;

private:
    int32_t mKind;
    int32_t mElement;
};

// The control surface's target side: the page hears of it, and the console's alert closes.
class GUI_ConsoleFlagChanged : public DM_ValueChangedBehavior<bool>
{
public:
    void OnValueChanged(DM_Property<bool>*, const bool*) override;
};

// The strips' display flag (faders showing their VCAs' contribution).
class GUI_ConsoleFlagWatcher : public DM_ValueChangedBehavior<bool>
{
public:
    void OnValueChanged(DM_Property<bool>*, const bool*) override;
};

// One of the four plug-in rack columns (index 0 to 3), which the console holds as their names.
class GUI_RackColumnChanged : public DM_ValueChangedBehavior<DM_Name<31>>
{
public:
    explicit GUI_RackColumnChanged(int32_t inColumn) : mColumn(inColumn) {}
    void OnValueChanged(DM_Property<DM_Name<31>>*, const DM_Name<31>*) override;

private:
    int32_t mColumn;
};

// Closes the alert of the console's first alert-control property when it holds a code: a
// set-value request of 0.
void GUI_CloseConsoleAlert();

// A channel format of the option cards: heard only while the Routing page is the active page.
class GUI_LurrenFormatChanged : public DM_ValueChangedBehavior<ELurrenChannelFormat>
{
public:
    void OnValueChanged(DM_Property<ELurrenChannelFormat>*, const ELurrenChannelFormat*) override;
};

// The target page of the surface's effect pages (1 main, 2 EQ, 3 compressor, 4 gate).
class GUI_TargetEffectPageChanged : public DM_ValueChangedBehavior<DM_TargetEffectPage>
{
public:
    explicit GUI_TargetEffectPageChanged(int32_t inWhich) : mWhich(inWhich) {}
    void OnValueChanged(DM_Property<DM_TargetEffectPage>*,
                        const DM_TargetEffectPage* inValue) override;

private:
    int32_t mWhich;
};

// Every page, not only the one on screen, learns of a new hardware environment. Marks the property
// changed, so that the pages hear of it once the GUI is in sync.
class GUI_HWEnvironmentChanged : public DM_ValueChangedBehavior<CME_HWEnvironment>
{
public:
    explicit GUI_HWEnvironmentChanged(DM_Property<CME_HWEnvironment>& inProperty);
    void OnValueChanged(DM_Property<CME_HWEnvironment>*, const CME_HWEnvironment* inValue) override;
};

// Appends every behaviour above to its console property.
void GUI_InstallStartupBehaviors(DM_SharedConsole& inConsole);
