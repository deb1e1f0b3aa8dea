// What keeps the console's model of the stage hardware in step: a stage rack's or the I/O hub's new
// card list rewrites the card types of the positions it feeds, a unit that comes up gets
// everything again, the hub's power supplies are reported, output card settings ask the tick to
// write the stage again, the control surface's type reaches the effect rack and the banking, and
// on the stand-alone editor a new hardware environment lays the card positions out anew and the
// stages' module tables follow the hardware. Outside stand-alone mode the stage hardware is
// written through the console's hardware layer.
#pragma once

#include "Mixcore/Behaviours/DM_ObserverBases.h"
#include "Mixcore/Public/DM_PropertySystem/DM_EngineValueTypes.h"
#include "Mixcore/Public/Vocabulary/DM_FOHCS.h"

#include <atomic>

class Cmn_Registry;
class DM_ServerConsole;

// A stage rack's card list (rack 1 with inRack1, else rack 2). It keeps the last list, which it
// applies to the card positions that the rack feeds, also when the rack's bank selector comes back
// to the rack.
class DM_StageRackCardsValueChangedBehavior
    : public DM_ValueChangedBehavior<SStageCards<PStageRackCards>>
{
public:
    // Attaches the notifier on the rack's bank selector (not run now).
    DM_StageRackCardsValueChangedBehavior(DM_ServerConsole& inConsole, bool inRack1);
    void OnValueChanged(DM_Property<SStageCards<PStageRackCards>>*,
                        const SStageCards<PStageRackCards>* inValue) override;
    void BankSelectorChanged(const EStageIOCardLocation& inLocation);

private:
    void ApplyCachedCards();

    DM_ServerConsole& mConsole;
    bool mRack1;
    SStageCards<PStageRackCards> mCards;
};

// The I/O hub's card list: kept and applied to the positions it feeds (also when the first bank
// selector comes to the hub), written to the hub, and the hardware configuration stored.
class DM_Brel48CardsValueChangedBehavior : public DM_ValueChangedBehavior<SStageCards<PBrel48Cards>>
{
public:
    // Attaches the notifiers on the first bank selector and the slot connections (not run now).
    DM_Brel48CardsValueChangedBehavior(DM_ServerConsole& inConsole, Cmn_Registry& inSettings);
    void OnValueChanged(DM_Property<SStageCards<PBrel48Cards>>*,
                        const SStageCards<PBrel48Cards>* inValue) override;
    void BankSelectorChanged(const EStageIOCardLocation& inLocation);
    void SlotConnectionsChanged(const SBrel48SlotConnections& inConnections);

private:
    void TraceSlots(const SBrel48SlotConnections& inConnections) const;
    // The kept list to the positions, the input slots and card types to the hub, the hardware
    // configuration to the registry.
    void ApplyCachedCards(const SBrel48SlotConnections& inConnections);

    DM_ServerConsole& mConsole;
    Cmn_Registry& mSettings;
    SStageCards<PBrel48Cards> mCards;
};

// A stage rack's status on the monitored network: when the rack reports itself up (every module
// answering), everything for it goes to it again.
class DM_StageRackStatusValueChangedBehavior
    : public DM_ValueChangedBehavior<SModuleStateInformation>
{
public:
    DM_StageRackStatusValueChangedBehavior(DM_ServerConsole& inConsole, bool inRack1)
        : mConsole(inConsole), mRack1(inRack1)
    {
    }
    void OnValueChanged(DM_Property<SModuleStateInformation>*,
                        const SModuleStateInformation* inValue) override;

private:
    DM_ServerConsole& mConsole;
    bool mRack1;
};

// The hub's power supplies to the first front-of-house power-supply status: both working, or one
// missing where a second one is expected (the rack type has it as standard, or one was seen once).
// Attaches itself to the hub status.
class DM_Brel48StatusObserver : public DM_ValueChangedBehavior<CME_Brel48Status>
{
public:
    explicit DM_Brel48StatusObserver(DM_ServerConsole& inConsole);
    void OnValueChanged(DM_Property<CME_Brel48Status>*, const CME_Brel48Status* inValue) override;

private:
    DM_ServerConsole& mConsole;
};

// Raises one of the tick's flags at every change.
class DM_FlagSetter : public DM_ValueChangedBehavior<bool>
{
public:
    explicit DM_FlagSetter(std::atomic<bool>& inFlag) : mFlag(inFlag) {}
    void OnValueChanged(DM_Property<bool>*, const bool*) override { mFlag = true; }

private:
    std::atomic<bool>& mFlag;
};

// The control surface's type reaches the effect rack and the fader banking; outside stand-alone
// mode the hardware configuration is stored. Attaches itself; a console without a surface type
// gets the first one.
class FOHCSChangedBehavior : public DM_ValueChangedBehavior<DM_FOHCS>
{
public:
    FOHCSChangedBehavior(DM_ServerConsole& inConsole, Cmn_Registry& inSettings);
    void OnValueChanged(DM_Property<DM_FOHCS>*, const DM_FOHCS* inValue) override;

private:
    DM_ServerConsole& mConsole;
    Cmn_Registry& mSettings;
};

// A new hardware environment (the stand-alone editor's choice) under a bulk change: the card
// positions laid out anew, the DSP card list rebuilt and the environment kept in the registry.
// Built, it lays the positions out for the present environment.
class DM_HWConfigurationValueChangedBehavior : public DM_ValueChangedBehavior<CME_HWEnvironment>
{
public:
    explicit DM_HWConfigurationValueChangedBehavior(DM_ServerConsole& inConsole);
    void OnValueChanged(DM_Property<CME_HWEnvironment>*, const CME_HWEnvironment* inValue) override;

private:
    void LayOut(const CME_HWEnvironment& inEnvironment);

    DM_ServerConsole& mConsole;
};

// The console's DSP card list from its hardware environment and configuration: one card per DSP
// card, the DSPs the configuration uses named "Mix Engine", the others "Available".
void DM_RefreshMixEngineCardList(DM_ServerConsole& inConsole);

// A stage's module table (the first stage with inFirst) as the hardware allows it: the stand-alone
// editor's request is brought into line, and the second stage's table follows every configuration
// change.
class DM_SetStageModulesPresentValueBehavior : public DM_SetValueBehavior<SStageModulesPresent>
{
public:
    // The second stage's attaches the notifier on the configuration (not run now).
    DM_SetStageModulesPresentValueBehavior(DM_ServerConsole& inConsole, bool inFirst);
    bool SetRequestedValue(DM_Property<SStageModulesPresent>* inProperty,
                           const SStageModulesPresent* inValue) override;
    void ConfigurationChanged(const CME_ConfigDescriptor& inConfiguration);

    // The table with the rack present or absent as the hardware and the configuration say: an
    // absent rack has no modules, a present one keeps them when its second byte says so.
    static SStageModulesPresent Adjusted(SStageModulesPresent inModules, bool inFirst,
                                         const CME_HWEnvironment& inEnvironment,
                                         const CME_ConfigDescriptor& inConfiguration);

private:
    DM_ServerConsole& mConsole;
    bool mFirst;
};
