// The commands that the data model sends the GUI as texts on the console's GUI command property
// (a script's or another client's record {command, first, second, ...} comes back as its text):
// 0 reveal a target in the Routing page's patchbay, 1 show a tab, 2 the Inputs or Outputs page,
// 3 the graphic EQ or mixer tab, 4 the targeted strip's insert or section, 5 reveal a section,
// 6 close the filing window, 7 scroll it, 8 the targeted strip's page or rack slot, 9 a registered
// command handler, 10 reveal an Options pane. Arguments out of range are reported and nothing is
// done; other commands do nothing.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"

class GUI_CommandMessageWatcher : public DM_ValueChangedBehavior<DM_Command>
{
public:
    void OnValueChanged(DM_Property<DM_Command>*, const DM_Command*) override {}
    void OnText(const Cmn_String& inText) override;

    // Carries out one record; the text is what came before the record's numbers.
    static void Execute(const DM_Command& inCommand, const Cmn_String& inArgument);
};
