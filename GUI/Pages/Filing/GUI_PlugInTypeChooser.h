// The effect types as the menus offer them: the categories that group them, the identifier text by
// which a menu item names a type, and the chooser of the Transfer tab's plug-in presets (every
// type in its category submenus). Main thread only.
#pragma once

#include "LSCmn/Cmn_String.h"
#include "Mixcore/Public/Engine/FX_EffectTypeID.h"

#include <array>
#include <cstdint>

class GUI_PopupMenu;

// Press flags of the menus.
inline constexpr uint32_t cGUI_MenuShift = 0x4;
inline constexpr uint32_t cGUI_MenuControl = 0x8;

// The categories in menu order, by their bit in a type's category mask (bits 0 to 11); a type
// with none of them is under "Other".
inline constexpr int32_t cGUI_EffectCategoryCount = 12;
inline constexpr std::array<const char*, cGUI_EffectCategoryCount> cGUI_EffectCategoryNames = {
    "EQ",       "Dynamics",        "Pitch Shift", "Reverb",      "Delay",         "Modulation",
    "Harmonic", "Noise Reduction", "Dither",      "Sound Field", "HW Generators", "SW Generators"};
inline constexpr uint32_t cGUI_EffectCategoryMask = 0xFFF;

// A type's channel layout as its menus name it: "(mono)", "(stereo)" or "(N in, M out)".
Cmn_String GUI_EffectLayoutText(int32_t inInputs, int32_t inOutputs);
// ":%x:%x:%x:" of the type's three identifiers.
Cmn_String GUI_EffectTypeIdentifierText(const FX_EffectTypeID& inType);
// The 1-based number of the type whose identifier text is the answer; 0 when none is.
int32_t GUI_FindEffectTypeByIdentifierText(const Cmn_String& inAnswer);

// Fills the menu with one submenu per category that holds a type, "Other" last: a type of one or
// two inputs under each of its categories, a type of none under "Other" whatever its channels,
// each list by name. The type inMarkType (1-based, 0 for none) and its submenus are marked. The
// compact menu names each type once (its channel layouts left out), the other adds the layout to
// the name; with the tag, the second name and product identifier follow.
void GUI_FillPlugInTypeChooser(GUI_PopupMenu& ioMenu, int32_t inMarkType, bool inCompact,
                               bool inTag);
