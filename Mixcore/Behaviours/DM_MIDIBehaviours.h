// The behaviour of the console's MIDI-recording switch: a request sets the process's recording
// switch of the MIDI recorder first, so that the next message taken from the ring already follows
// it, and then stores the value for the clients.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"

class DM_SetIsRecordingMIDIValueBehavior : public DM_SetValueBehavior<bool>
{
public:
    bool SetRequestedValue(DM_Property<bool>* inProperty, const bool* inValue) override;
};
