// The footswitch and GPI sections under the events list: a cell per footswitch, GPI input and GPI
// output with its 8-character name, which the user edits in place, and a lamp of its state. Only
// the inputs and outputs that the front-of-house surface's kind can have are shown; those the
// surface standing there lacks are drawn dimmed. A double click on a provided output toggles it.
// Names and states are console properties, changed by requests only. Main thread only.
#pragma once

#include "GUI/Pages/Options/GUI_OptionsSection.h"
#include "GUI/Toolkit/Panes/GUI_MultiStatePane.h"
#include "GUI/Toolkit/Text/GUI_TextEditPane.h"
#include "Mixcore/Public/DM_PropertySystem/DM_Name.h"
#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"

#include <array>
#include <cstdint>
#include <memory>

enum ESwitchKind : int32_t
{
    eSwitchKind_Footswitch = 0,
    eSwitchKind_GPIInput = 1,
    eSwitchKind_GPIOutput = 2,
};

// What a cell needs of its switch: its name and state properties, how many the surface provides,
// and its default name.
struct GUI_SwitchInfo
{
    ESwitchKind mKind;
    int32_t mIndex;

    DM_Property<DM_Name<8>>* NameProperty() const;
    DM_Property<bool>* StateProperty() const;
    // Provided by the surface that stands there.
    bool IsProvided() const;
    // "Switch 1", "Input 3", "Output 8" (at most 8 bytes).
    Cmn_String DefaultName() const;
};

// The most GPI inputs (and outputs) the surface's kind can have: 2 for the third kind, else 8.
int32_t GUI_MaxGPICount();

// The name of a switch; the commit sends the first 8 bytes, or the default name for an empty one.
class GUI_SwitchNameEntry : public GUI_TextEditPane
{
public:
    static constexpr int32_t cLimit = 8;

    GUI_SwitchNameEntry(CGUIPage* inOwner, GUI_Pane* inParent, GUI_SwitchInfo inSwitch);
    Cmn_String GetText() const override;
    void SetText(const Cmn_String& inText) override;

private:
    GUI_SwitchInfo mSwitch;
};

// The four-state lamp: state ? 1 : 0, + 2 while the surface provides the switch.
class GUI_SwitchStatePane : public GUI_MultiStatePane
{
public:
    GUI_SwitchStatePane(CGUIPage* inOwner, GUI_Pane* inParent, GUI_SwitchInfo inSwitch);
    int32_t GetState() override;
    // The help text for the provided state.
    void UpdateHelp();
    bool OnDoubleClick(uint32_t inFlags, int32_t inX, int32_t inY) override;

private:
    GUI_SwitchInfo mSwitch;
};
using GUI_FootswitchStatePane = GUI_SwitchStatePane;
using GUI_GPIStatePane = GUI_SwitchStatePane;
using GUI_GPOStatePane = GUI_SwitchStatePane;

// One section: the footswitch section (two cells) or the GPI section (eight inputs over eight
// outputs, with the column numbers).
class GUI_EventSwitchPanel : public GUI_OptionsSection
{
public:
    static constexpr int32_t cCellBitmap = -1313;
    static constexpr Plt_Colour cNameColour = Plt_RGB(187, 227, 253);

    ~GUI_EventSwitchPanel() override;

    // The visible cells follow the surface's kind; everything redraws.
    void Refresh();
    GUI_Pane* GetCell(ESwitchKind inKind, int32_t inIndex) const;
    GUI_SwitchNameEntry* GetNameEntry(ESwitchKind inKind, int32_t inIndex) const;
    GUI_SwitchStatePane* GetStatePane(ESwitchKind inKind, int32_t inIndex) const;
    void OnDraw() override;

protected:
    // inGPI: the GPI section, else the footswitch section.
    GUI_EventSwitchPanel(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                         Plt_Size inSize, bool inGPI);

private:
    struct Cell
    {
        GUI_SwitchInfo mSwitch{eSwitchKind_Footswitch, -1};
        GUI_Pane* mPane = nullptr;
        GUI_SwitchNameEntry* mName = nullptr;
        GUI_SwitchStatePane* mState = nullptr;
    };
    const Cell* Find(ESwitchKind inKind, int32_t inIndex) const;
    void AddCell(GUI_SwitchInfo inSwitch, Plt_Point inAt);

    bool mGPI;
    std::array<Cell, 16> mCells{};
    // The behaviour on the surface property reaches the panel through this link.
    std::shared_ptr<GUI_EventSwitchPanel*> mLink;
};

// The two footswitches.
class GUI_FootswitchSection : public GUI_EventSwitchPanel
{
public:
    GUI_FootswitchSection(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                          Plt_Size inSize)
        : GUI_EventSwitchPanel(inOwner, inParent, inPosition, inSize, false)
    {
    }
};

// The eight GPI inputs over the eight GPI outputs.
class GUI_GPISection : public GUI_EventSwitchPanel
{
public:
    GUI_GPISection(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize)
        : GUI_EventSwitchPanel(inOwner, inParent, inPosition, inSize, true)
    {
    }
};
