// What the sections of the assignable channel strip (the EQ with the high-pass filter, the
// compressor/limiter and the expander/gate) offer through their graphs, their in switches and
// their menus: a reset of the section on the strip or on the selected input strips, the store
// commands that copy the section's settings to its clipboard and paste them, and whether a
// clipboard holds settings. Every change is a request to the data model. Main thread only.
#pragma once

#include "LSCmn/Cmn_String.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"

#include <cstdint>

class DM_InputStrip;
class DM_MicLineInputStrip;
class DM_SharedConsole;
class DM_Strip;

// The store command kinds and the scopes of the sections.
inline constexpr int32_t cGUI_StoreCopy = 5;
inline constexpr int32_t cGUI_StorePaste = 6;
inline constexpr int32_t cGUI_ScopeEQ = 2;
inline constexpr int32_t cGUI_ScopeCompLim = 4;
inline constexpr int32_t cGUI_ScopeExpGate = 5;
inline constexpr int32_t cGUI_ScopeDynamics = 6;

// A four-character tag as one word, its first character in the most significant byte.
constexpr uint32_t GUI_Tag(const char (&inTag)[5])
{
    return (uint32_t(uint8_t(inTag[0])) << 24) | (uint32_t(uint8_t(inTag[1])) << 16) |
           (uint32_t(uint8_t(inTag[2])) << 8) | uint32_t(uint8_t(inTag[3]));
}

// A section operation reaches every selected input strip: the strip is selected and the console
// does not count exactly one selected input strip.
bool GUI_InputSelectionApplies(DM_SharedConsole& inConsole, const DM_Strip& inStrip);
// The text, followed by the selection words when the selection applies.
Cmn_String GUI_WithSelectionWords(const char* inText, const char* inSelectionWords, bool inApplies);

// Every band of both EQ sets in, at its default gain, frequency and Q, its bell switch on (off for
// the high and low bands of the analog set), on the strip or on every selected channel and FX
// return.
void GUI_ResetEQSection(DM_SharedConsole& inConsole, DM_InputStrip& inStrip);
// The compressor/limiter (inCompressor) or the expander/gate out, every control at its default,
// its side chain reset, on the channel or on every selected channel.
void GUI_ResetDynamicsSection(DM_SharedConsole& inConsole, DM_MicLineInputStrip& inChannel,
                              bool inCompressor);

// A store command {kind, scope, 0, empty path} on the console's store-command property.
void GUI_SendStoreCommand(DM_SharedConsole& inConsole, int32_t inKind, int32_t inScope);
// The section's clipboard header names the console's maker and the section twice.
bool GUI_SectionClipboardHolds(DM_SharedConsole& inConsole, EDM_SectionClipboard inSection);
