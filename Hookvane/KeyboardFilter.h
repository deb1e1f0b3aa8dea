// The launcher's keyboard filter: each key-down of the console's window becomes a chord (modifier
// mask and virtual key); two hidden sequence detectors enable the Support and Expert shortcut
// sets; a chord the shortcut map knows is taken and, when its set is enabled, becomes a launcher
// request. The GUI forwards the key-downs of its window to the request thread, which runs the
// filter: on this system the desktop's own keys are not ours to see or withhold.
#pragma once

#include "Hookvane/Hookvane_API.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

// Modifier mask bits of a chord.
inline constexpr uint32_t kShell_Ctrl = 1;
inline constexpr uint32_t kShell_Shift = 2;
inline constexpr uint32_t kShell_Alt = 4;
inline constexpr uint32_t kShell_Win = 8;

struct Shell_Chord
{
    uint32_t mMask = 0;
    uint32_t mKey = 0;
    auto operator<=>(const Shell_Chord&) const = default;
};

// A request the filter asks for: the launcher command and its parameter.
struct Shell_Request
{
    int32_t mCommand = 0;
    int32_t mParameter = 0;
};

class HOOKVANE_API Shell_SequenceDetector
{
public:
    // True when the chord is the next step of the sequence (the key is then taken); outCompleted
    // tells that it was the last one.
    bool Step(const Shell_Chord& inChord, bool& outCompleted);
    void SetSequence(std::vector<Shell_Chord> inSequence);

private:
    std::vector<Shell_Chord> mSequence;
    size_t mProgress = 0;
};

class HOOKVANE_API Shell_KeyboardFilter
{
public:
    Shell_KeyboardFilter();

    // Fills the shortcut map for this machine.
    void Fill(bool inEmbedded, bool inStandAlone);
    // Sets are only ever enabled.
    void EnableSupport() { mSupportEnabled = true; }
    void EnableExpert() { mExpertEnabled = true; }
    bool IsSupportEnabled() const { return mSupportEnabled; }
    bool IsExpertEnabled() const { return mExpertEnabled; }
    // Other access codes (for tests).
    void SetSequences(std::vector<Shell_Chord> inSupport, std::vector<Shell_Chord> inExpert);

    // A key-down (inSystemKey: a system key-down, which counts as Alt); true when the filter
    // takes the key. outRequests receives the request to post, when there is one.
    bool OnKeyDown(bool inSystemKey, uint32_t inVirtualKey, uint32_t inScanCode, uint32_t inMask,
                   std::vector<Shell_Request>& outRequests);

private:
    struct Entry
    {
        uint32_t mCommandWord = 0;
        int32_t mParameter = 0;
    };
    void Add(uint32_t inMask, uint32_t inKey, int32_t inCommand, uint32_t inSet,
             int32_t inParameter = 0);
    // A detector completed: the set is enabled and the GUI and the user are told.
    void OnSetEnabled(bool inExpert);

    std::map<Shell_Chord, Entry> mShortcuts;
    Shell_SequenceDetector mSupport;
    Shell_SequenceDetector mExpert;
    bool mSupportEnabled = false;
    bool mExpertEnabled = false;
};
