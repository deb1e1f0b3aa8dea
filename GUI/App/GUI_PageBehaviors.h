// Behaviours through which the data model's changes reach the pages on screen.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"

// The console's active-page property: shows the page it names.
class GUI_ActivePageBehavior : public DM_ValueChangedBehavior<int32_t>
{
public:
    void OnValueChanged(DM_Property<int32_t>* inProperty, const int32_t* inValue) override;
};
