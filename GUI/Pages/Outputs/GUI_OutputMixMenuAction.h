// The mix and members menu of the Outputs page: for the output target it resets or clears the mix
// of the selected strips of the target's kind, clears VCA members, and replaces a mix (with its
// sources for matrices and personal mixes) or VCA members by another strip's. Each item carries
// a packed 32-bit code as its answer; the chosen code becomes one command record to the data
// model, which acts on the whole selection of the kind. Main thread only.
#pragma once

#include "GUI/Strips/GUI_InsertsPopup.h"

#include <cstdint>

class GUI_PopupMenu;

// The packed code of an item: the operation class in bits 31-30 (1 reset, 2 replace, 3 clear the
// sources, 0 nothing), the strip kind in bits 29-24, the strip index in bits 23-16, the receiving
// kind in bits 15-8 and, for replace items, the receiving index in bits 7-0.
struct GUI_MixMenuCode
{
    enum EClass : uint32_t
    {
        eClass_None = 0,
        eClass_Reset = 1,
        eClass_Replace = 2,
        eClass_ClearSources = 3,
    };

    static int32_t Pack(EClass inClass, int32_t inKind, int32_t inIndex, int32_t inReceivingKind,
                        int32_t inReceivingIndex);
    static EClass ClassOf(int32_t inCode) { return EClass((uint32_t(inCode) >> 30) & 3); }
    static int32_t KindOf(int32_t inCode) { return int32_t((uint32_t(inCode) >> 24) & 0x3F); }
    static int32_t IndexOf(int32_t inCode) { return int32_t((uint32_t(inCode) >> 16) & 0xFF); }
    static int32_t ReceivingKindOf(int32_t inCode)
    {
        return int32_t((uint32_t(inCode) >> 8) & 0xFF);
    }
};

class GUI_OutputMixMenuAction : public GUI_PopupButtonAction
{
public:
    GUI_OutputMixMenuAction() : GUI_PopupButtonAction(true, 1) {}

    // Disabled unless the output target is an output bus or a VCA.
    bool IsDisabled() override;
    GUI_PopupMenu* BuildMenu() override;
    void ExecuteChoice(int32_t inChoice) override;
};
