// The Snapshots page's data-type scope: which kinds of console data a snapshot stores and recalls,
// 21 bits of which the page shows 19 (the two wide variants of VCA and Matrix make 21 buttons). A
// button shows the bit of the console's scope and a press asks the data model to set or clear
// it; the button never keeps a value of its own. Faded (alpha 50) while no target snapshot exists
// or the snapshot system is disabled, yet it still sends its command: the data model decides.
#pragma once

#include "GUI/Toolkit/Buttons/GUI_Button.h"

#include <cstdint>
#include <vector>

class GUI_Pane;

// The scope's bits.
enum ESnapshotScopeBit : int32_t
{
    eSnapshotScopeBit_Pre = 0,
    eSnapshotScopeBit_EQ = 1,
    eSnapshotScopeBit_Dynamics = 2,
    eSnapshotScopeBit_MonitorAux = 3,
    eSnapshotScopeBit_FXAux = 4,
    eSnapshotScopeBit_PlugIns = 5,
    eSnapshotScopeBit_Pan = 6,
    eSnapshotScopeBit_Fader = 7,
    eSnapshotScopeBit_Mute = 8,
    eSnapshotScopeBit_MIDI = 9,
    eSnapshotScopeBit_VCA = 10,
    eSnapshotScopeBit_Name = 11,
    eSnapshotScopeBit_Bus = 12,
    eSnapshotScopeBit_In = 13,
    eSnapshotScopeBit_Out = 14,
    eSnapshotScopeBit_HWInsert = 15,
    eSnapshotScopeBit_Matrix = 16,
    eSnapshotScopeBit_ZK = 17,
    eSnapshotScopeBit_Delay = 18,
    eSnapshotScopeBit_Tempo = 19,
};

class GUI_DataScopeButton : public GUI_LatchingButton
{
public:
    static constexpr uint8_t cFadedAlpha = 50;

    GUI_DataScopeButton(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                        Plt_Size inSize, int32_t inBitmapID, int32_t inBit);

    void SetValue(bool inValue) override;
    bool GetValue() override;
    bool IsDisabled() override;
    int32_t GetState() override;
    void OnDraw() override;
    int32_t GetBit() const { return mBit; }

private:
    int32_t mBit;
};

// One button of the scope pane: its bit, picture, place and whether it is a wide variant.
struct GUI_DataScopeButtonPlace
{
    int32_t bit;
    int32_t bitmap;
    Plt_Point position;
    Plt_Size size;
};

// The buttons in their order of creation.
const std::vector<GUI_DataScopeButtonPlace>& GUI_DataScopeButtonPlaces();

// The tooltip of a bit; bits 3, 4 and 12 read differently on a console with variable groups.
// Matrix and ZK (bits 16 and 17) name their strip kinds and are built when shown.
void GUI_SetDataScopeHelp(GUI_DataScopeButton& inButton, bool inVariableGroups);
