// Plug-in files change only while the plug-in racks are off: the host program has them open.
#pragma once

namespace GUI_PlugInRacks
{
// The plug-in host's process marker.
inline constexpr const char* cHostProcessName = "Kestro Process Palisk";
// How long the GUI waits for the host to end before it changes the files anyway.
inline constexpr unsigned cHostExitWait = 5000;

// Asks the data model to switch the racks on or off; switching off then waits (at most the
// bound) for the host program to end.
void SetRackOn(bool inOn);

// Runs the file work with the racks off, switching them on again also when the work throws.
template <class F> auto WithRacksOff(F inWork)
{
    struct RacksBackOn
    {
        ~RacksBackOn() { SetRackOn(true); }
    };
    SetRackOn(false);
    const RacksBackOn backOn;
    return inWork();
}
} // namespace GUI_PlugInRacks

using GUI_PlugInRacks::SetRackOn;
