#include "GUI/App/GUI_PageBehaviors.h"

#include "GUI/App/GUIApp.h"

void GUI_ActivePageBehavior::OnValueChanged(DM_Property<int32_t>*, const int32_t*)
{
    // The value is read where the page table reads it, so both agree.
    theApp.SetActivePage(theApp.GetActivePageNumber());
}
