/*
 * Switches the recorder whatever SetValue then answers, and returns only the property's answer.
 */
#include "Mixcore/Behaviours/DM_MIDIBehaviours.h"

#include "Mixcore/MIDI/DM_MIDI_Recorder.h"

bool DM_SetIsRecordingMIDIValueBehavior::SetRequestedValue(DM_Property<bool>* inProperty,
                                                           const bool* inValue)
{
    DM_MIDI_Recorder::SetRecording(*inValue);
    return inProperty->SetValue(*inValue);
}
