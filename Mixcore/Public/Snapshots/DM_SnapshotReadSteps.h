// The steps that both snapshot readers share: a stored MIDI word, output word and plug-in entry
// carried into a record, with the read's conversions.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_Name.h"
#include "Storage/St_Serial.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

class DM_OutputAssignments;
class DM_Snapshot;
struct DM_SnapshotReadParams;

// Appends the message of a stored word; a full list reports and drops it.
void DM_AddStoredMIDIMsg(DM_Snapshot& ioSnapshot, uint32_t inWord);
// Output inNth (1-160) takes a stored strip-output user, its channel moved with the convertor;
// other users leave it unassigned.
void DM_ApplyStoredOutput(DM_OutputAssignments& ioOutputs, int32_t inNth, uint32_t inWord,
                          const DM_SnapshotReadParams& inParams);
// One plug-in entry at the read position, whose settings may take at most inRemaining bytes from
// the entry's start. False when the entry cannot be read whole (the list ends there).
bool DM_ReadStoredPlugIn(DM_Snapshot& ioSnapshot, St_Serial& inSerial, uint32_t inRemaining,
                         DM_SnapshotReadParams& ioParams, const char* inDataPtrCheck);

// A stored text into a name, cut to the name's length; false when the stream holds no text.
template <int N> bool DM_GetStoredText(St_Serial& inSerial, DM_Name<N>& outName)
{
    const char* text = nullptr;
    uint32_t length = 0;
    if (!inSerial.GetText(text, length))
        return false;
    // Assignment would keep the bytes after the old text's end.
    memset(outName.mText, 0, N);
    memcpy(outName.mText, text, std::min<size_t>(length, N));
    return true;
}
