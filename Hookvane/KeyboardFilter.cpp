/*
 * Turns key-downs into launcher requests. Fill builds the map from chord to command for the kind
 * of machine, and OnKeyDown makes a chord of each key-down, offers it to the sequence detectors
 * and looks it up in the map only when neither took it. A completed sequence sets its set's flag,
 * and the flags decide whether a mapped chord yields a request or is merely swallowed. No command
 * is run here: requests go back to the caller in a vector. The state has no lock, so calls must
 * not overlap.
 */
#include "Hookvane/KeyboardFilter.h"

#include "LSCmn/Cmn_Dialog.h"
#include "Shared/LS_Startel.h"

namespace
{
// An entry's command word holds the command in its low 30 bits and the set that guards it in the
// top two; a word with neither set bit is open to everybody.
constexpr uint32_t cSupportSet = 1u << 30;
constexpr uint32_t cExpertSet = 1u << 31;
constexpr uint32_t cCommandBits = cSupportSet - 1;
constexpr uint32_t cAskEnabledInfo = 0x51040;

constexpr uint32_t cVK_Enter = 0x0D;
constexpr uint32_t cVK_Escape = 0x1B;
constexpr uint32_t cVK_Space = 0x20;
constexpr uint32_t cVK_Delete = 0x2E;
constexpr uint32_t cVK_Sleep = 0x5F;
constexpr uint32_t cVK_F1 = 0x70;
// The keyboard's power key reports this key with this scan code; it works as the sleep key.
constexpr uint32_t cVK_PowerKey = 0xFF;
constexpr uint32_t cPowerKeyScanCode = 0x5E;

// The function keys' codes are consecutive: F(1) gives 0x70 and F(12) gives 0x7B.
constexpr uint32_t F(int inNumber)
{
    return cVK_F1 + static_cast<uint32_t>(inNumber) - 1;
}

// The service staff's access codes.
constexpr uint32_t cAccessMask = kShell_Ctrl | kShell_Shift | kShell_Alt;
const std::vector<Shell_Chord> cSupportSequence = {
    {cAccessMask, '3'}, {cAccessMask, '1'}, {cAccessMask, '4'}, {cAccessMask, '1'},
    {cAccessMask, '5'}, {cAccessMask, '9'}, {cAccessMask, '2'}};
const std::vector<Shell_Chord> cExpertSequence = {{cAccessMask, '2'},
                                                  {cAccessMask, '7'},
                                                  {cAccessMask, '1'},
                                                  {cAccessMask, '8'},
                                                  {cAccessMask, '2'}};
} // namespace

void Shell_SequenceDetector::SetSequence(std::vector<Shell_Chord> inSequence)
{
    // Progress starts over with the new sequence: a position kept from a longer one could index
    // past its end in Step.
    mSequence = std::move(inSequence);
    mProgress = 0;
}

// Between calls mProgress is the number of chords matched so far and stays below the length. For a
// sequence A, B, C, the chords A and B take it to 2, and C completes it and returns it to 0, ready
// to be entered again.
bool Shell_SequenceDetector::Step(const Shell_Chord& inChord, bool& outCompleted)
{
    outCompleted = false;
    if (mSequence.empty())
        return false;
    if (mSequence[mProgress] != inChord)
    {
        if (mProgress == 0)
            return false;
        // A wrong chord may start the sequence anew.
        mProgress = 0;
        // With A, B, C, the input A, A, B, C still completes: the second A fails as step two but
        // counts as a new step one. Only the first step is retried, not a longer overlap.
        if (mSequence[0] != inChord)
            return false;
    }
    if (++mProgress == mSequence.size())
    {
        mProgress = 0;
        outCompleted = true;
    }
    return true;
}

Shell_KeyboardFilter::Shell_KeyboardFilter()
{
    SetSequences(cSupportSequence, cExpertSequence);
}

void Shell_KeyboardFilter::SetSequences(std::vector<Shell_Chord> inSupport,
                                        std::vector<Shell_Chord> inExpert)
{
    mSupport.SetSequence(std::move(inSupport));
    mExpert.SetSequence(std::move(inExpert));
}

void Shell_KeyboardFilter::Add(uint32_t inMask, uint32_t inKey, int32_t inCommand, uint32_t inSet,
                               int32_t inParameter)
{
    // A later Add for the same chord replaces the earlier entry. The command must fit below the
    // set bits: 15 in the Support set is stored as 0x4000000F.
    mShortcuts[{inMask, inKey}] = {static_cast<uint32_t>(inCommand) | inSet, inParameter};
}

void Shell_KeyboardFilter::Fill(bool inEmbedded, bool inStandAlone)
{
    constexpr uint32_t W = kShell_Win, S = kShell_Shift, C = kShell_Ctrl, A = kShell_Alt;
    constexpr uint32_t cSup = cSupportSet, cExp = cExpertSet;
    const bool pc = !inEmbedded && !inStandAlone;
    // Only the map is rebuilt; the enabled flags and the detectors' progress stay as they are.
    mShortcuts.clear();
    if (inEmbedded)
    {
        Add(0, cVK_Sleep, 5, 0);
        Add(C, 'Q', 5, 0);
        Add(W, F(6), 26, cSup);
        Add(W, 'E', 10, cSup);
        Add(W, 'R', 8, cSup);
        Add(W | S, 'T', 55, cExp);
        Add(C | S, 'N', 75, cExp);
        Add(C | S, 'U', 43, 0);
    }
    // Command 0 swallows the chord: OnKeyDown takes it but makes no request when the command bits
    // are zero.
    Add(A, cVK_Space, 0, 0);
    Add(W, cVK_Escape, 6, cSup);
    Add(W, cVK_Delete, 18, cSup);
    Add(W, cVK_Enter, 17, cSup);
    Add(W, cVK_Space, 27, cSup);
    Add(W, F(1), 44, cSup);
    Add(W, F(2), 29, cSup);
    Add(W, F(3), 28, cSup);
    Add(W, F(4), 21, cSup);
    Add(W, F(5), 19, cSup);
    Add(W, F(7), 22, cSup);
    Add(W, F(8), 24, cSup);
    Add(W, F(9), 60, cSup);
    Add(W, F(11), 42, cSup);
    Add(W, 'A', 63, cExp);
    Add(W, 'C', 33, cSup);
    Add(W, 'D', 72, cExp);
    if (pc)
        Add(W, 'F', 37, cExp);
    Add(W, 'G', 39, cSup);
    Add(W, 'H', 30, cSup);
    Add(W, 'I', 54, cSup);
    Add(W, 'J', 51, cExp);
    Add(W, 'K', 31, cSup);
    Add(W, 'L', 32, cSup);
    Add(W, 'M', 73, cSup);
    Add(W, 'N', 49, cSup);
    Add(W, 'O', 74, cSup);
    Add(W, 'P', 40, cSup);
    Add(W, 'Q', 53, cSup);
    Add(W, 'S', 41, cSup);
    Add(W, 'T', 56, cSup);
    Add(W, 'U', 61, cSup);
    Add(W, 'V', 47, cExp);
    Add(W, 'W', 48, cExp);
    Add(W, 'X', 50, cExp);
    Add(W, 'Y', 46, cExp);
    Add(W, 'Z', 52, cExp);
    Add(W | S, cVK_Enter, 35, cSup);
    for (int32_t index = 0; index < 6; ++index)
    {
        // The index travels as the parameter: Win+Shift+F1 asks for command 15 with 0,
        // Win+Shift+F6 with 5.
        Add(W | S, F(1 + index), 15, cSup, index);
        Add(W | S | A, F(1 + index), 16, cExp, index);
    }
    Add(W | S, F(11), 36, cSup);
    Add(W | S, F(12), 34, cSup);
    Add(W | S, 'G', 38, cSup);
    if (!inStandAlone)
    {
        Add(W | C | S, 'B', 66, cExp);
        Add(C | S, 'O', 65, cSup);
        Add(C | S, 'R', 64, cSup);
    }
    Add(C | S, 'A', 62, 0);
    Add(C | S, 'L', 57, cSup);
    Add(C | S, 'M', 58, 0);
    Add(C | S, 'V', 59, 0);
    for (int32_t request = 67; request <= 71; ++request)
        Add(C | S, F(2 + request - 67), request, cSup);
}

bool Shell_KeyboardFilter::OnKeyDown(bool inSystemKey, uint32_t inVirtualKey, uint32_t inScanCode,
                                     uint32_t inMask, std::vector<Shell_Request>& outRequests)
{
    uint32_t key = inVirtualKey;
    if (!inSystemKey && key == cVK_PowerKey && inScanCode == cPowerKeyScanCode)
        key = cVK_Sleep;
    if (key == 0)
        return false;
    // Alt comes from the system-key flag alone; an Alt bit or an unknown bit in inMask is dropped,
    // as the map compares masks exactly. A system key-down of F1 with Win and Shift gives mask 14
    // and finds command 16.
    const Shell_Chord chord{
        (inSystemKey ? kShell_Alt : 0) | (inMask & (kShell_Ctrl | kShell_Shift | kShell_Win)), key};
    bool taken = false, completed = false;
    // An enabled set's detector is no longer stepped, so its chords then reach the map. One chord
    // may advance both detectors; Step clears completed first, so the second test cannot see the
    // first one's result.
    if (!mSupportEnabled && mSupport.Step(chord, completed))
    {
        taken = true;
        if (completed)
            OnSetEnabled(false);
    }
    if (!mExpertEnabled && mExpert.Step(chord, completed))
    {
        taken = true;
        if (completed)
            OnSetEnabled(true);
    }
    if (taken)
        return true;
    const auto found = mShortcuts.find(chord);
    if (found == mShortcuts.end())
        return false;
    const uint32_t word = found->second.mCommandWord;
    // Expert includes Support: with Expert alone enabled a Support chord passes, but with Support
    // alone an Expert chord is refused. A refused chord is still taken, without a request.
    const bool refused = ((word & cSupportSet) && !mSupportEnabled && !mExpertEnabled) ||
                         ((word & cExpertSet) && !mExpertEnabled);
    if (!refused && (word & cCommandBits) != 0)
        outRequests.push_back(
            {static_cast<int32_t>(word & cCommandBits), found->second.mParameter});
    return true;
}

void Shell_KeyboardFilter::OnSetEnabled(bool inExpert)
{
    (inExpert ? mExpertEnabled : mSupportEnabled) = true;
    LS_Startel::SendGUIRequest(eIPCGUIRequest_ShortcutsEnabled, inExpert ? 1 : 0);
    const char* name = inExpert ? "Expert" : "Support";
    const Cmn_String text = Cmn_String("The ") + name + " shortcuts are now enabled!";
    const Cmn_String title = Cmn_String(name) + " Shortcuts Enabled!";
    Cmn_Dialog::AskUser(text.c_str(), title.c_str(), cAskEnabledInfo, "OK");
}
