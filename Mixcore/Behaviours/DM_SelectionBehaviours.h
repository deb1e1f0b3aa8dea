// What a select press, a target request and a page request do. A strip's select button does not
// simply toggle its flag: in the normal select-button mode it selects the strip (alone, or added
// to the selection) and targets it; in the other modes the press stands for something else or
// reaches only some kinds of strip. Selecting keeps the side's count and last selected strip; the
// targets keep the control surface's side and the GUI's page in step.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"

class DM_ServerConsole;
class DM_Strip;

// The strip's selection request (select, add): never stored; the result is always true.
class DM_SetStripSelectionRequestValueBehavior : public DM_SetValueBehavior<DM_SelectionRequest>
{
public:
    DM_SetStripSelectionRequestValueBehavior(DM_ServerConsole& inConsole, DM_Strip& inStrip)
        : mConsole(inConsole), mStrip(inStrip)
    {
    }
    bool SetRequestedValue(DM_Property<DM_SelectionRequest>* inProperty,
                           const DM_SelectionRequest* inValue) override;

private:
    void SelectNormally(bool inSelect, bool inAdd);
    // The select byte on the is-selected flag, for the modes that reach the strip.
    void RequestSelected(bool inSelect);
    void SelectForStereoPairing(bool inSelect);
    void SelectForFeed(bool inSelect);
    void SelectForPropagation(bool inSelect);
    // Clears the side's target when it names a strip that is not selected.
    void UntargetUnselected(bool inInputs);

    DM_ServerConsole& mConsole;
    DM_Strip& mStrip;
};

// The strip's is-selected flag: a strip the configuration does not offer is never selected; a
// change counts on its side, and a selected strip becomes its side's last and targeted one.
class DM_SetStripIsSelectedValueBehavior : public DM_SetValueBehavior<bool>
{
public:
    DM_SetStripIsSelectedValueBehavior(DM_ServerConsole& inConsole, DM_Strip& inStrip)
        : mConsole(inConsole), mStrip(inStrip)
    {
    }
    bool SetRequestedValue(DM_Property<bool>* inProperty, const bool* inValue) override;

private:
    void Target();

    DM_ServerConsole& mConsole;
    DM_Strip& mStrip;
};

// The input target (inInputs) or the output target; refused while targeting is suspended.
class DM_SetTargetValueBehavior : public DM_SetValueBehavior<DM_StripType>
{
public:
    DM_SetTargetValueBehavior(DM_ServerConsole& inConsole, bool inInputs)
        : mConsole(inConsole), mInputs(inInputs)
    {
    }
    bool SetRequestedValue(DM_Property<DM_StripType>* inProperty,
                           const DM_StripType* inValue) override;

private:
    DM_ServerConsole& mConsole;
    const bool mInputs;
};

// Which target the control surface works on.
class DM_SetCSTargetIsInputNotOutput : public DM_SetValueBehavior<bool>
{
public:
    explicit DM_SetCSTargetIsInputNotOutput(DM_ServerConsole& inConsole) : mConsole(inConsole) {}
    bool SetRequestedValue(DM_Property<bool>* inProperty, const bool* inValue) override;

private:
    DM_ServerConsole& mConsole;
};

// The GUI's active page: kept in the registry, and the inputs and outputs pages pick the control
// surface's side.
class DM_SetGUIActivePage : public DM_SetValueBehavior<int32_t>
{
public:
    explicit DM_SetGUIActivePage(DM_ServerConsole& inConsole) : mConsole(inConsole) {}
    bool SetRequestedValue(DM_Property<int32_t>* inProperty, const int32_t* inValue) override;

private:
    DM_ServerConsole& mConsole;
};

// A request for a page: another page is shown; the page shown already steps (backwards with
// Shift held). Never stored; the result is always false.
class DM_SetGUIActivePageRequest : public DM_SetValueBehavior<EGUIActivePage>
{
public:
    explicit DM_SetGUIActivePageRequest(DM_ServerConsole& inConsole) : mConsole(inConsole) {}
    bool SetRequestedValue(DM_Property<EGUIActivePage>* inProperty,
                           const EGUIActivePage* inValue) override;

private:
    DM_ServerConsole& mConsole;
};

// The select-button mode goes through the console's mode switch, which stores the mode it ends
// in; true when that differs from the mode before.
class DM_SetSelectButtonModeValueBehavior : public DM_SetValueBehavior<ESelectButtonMode>
{
public:
    explicit DM_SetSelectButtonModeValueBehavior(DM_ServerConsole& inConsole) : mConsole(inConsole)
    {
    }
    bool SetRequestedValue(DM_Property<ESelectButtonMode>* inProperty,
                           const ESelectButtonMode* inValue) override;

private:
    DM_ServerConsole& mConsole;
};
