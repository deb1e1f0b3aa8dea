// The console's output assignments in the engine: each physical output of the engine carries the
// TDM source of the user assigned to it (unless an override holds it), the 160 destination
// fields go to the master DSP in one block, and the direct-out ports follow the users.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_ValueChangedBehavior.h"
#include "Mixcore/Public/Vocabulary/DM_OutputAssignments.h"

class OutputAssignmentsInformMixEngine final : public DM_ValueChangedBehavior<DM_OutputAssignments>
{
public:
    // During a resync the fields are set locally only: the block read back stays on the DSP.
    void OnValueChanged(DM_Property<DM_OutputAssignments>* inProperty,
                        const DM_OutputAssignments* inValue) override;
};
