// The host window of the offline editor on a screen larger than the console's: a captioned frame
// that the user moves, its client area the console's 1024 x 768. Its place is kept in the GUI
// settings ("StandAlone X-Pos", "StandAlone Y-Pos": the client area's screen position) each time
// it moves and when it closes, and taken up again at the next start on the display that holds it.
#pragma once

#include "GUI/App/GUI_HostWindow.h"
#include "Platform/GUI/Plt_Display.h"

#include <optional>

class Cmn_Registry;

// Where the frame's client area goes at start-up: at the saved point when a display (shrunk by 5
// pixels at its right and bottom) holds it, else centred on the primary screen; on a display
// exactly 1024 wide or 768 high it snaps to that display's left or top.
Plt_Point GUI_StandAloneFramePlace(const std::optional<Plt_Point>& inSaved,
                                   const Plt_Screens& inScreens);

// The host window the GUI starts in on the primary display. The console's own screen (and one of
// exactly its size) takes the borderless window at its top-left; the offline editor on a larger
// screen takes the frame; the offline editor cannot run on a smaller one. On the console's
// machine the borderless window is used whatever the screen (shown scaled down when smaller).
enum EGUI_HostChoice : int32_t
{
    eGUI_HostChoice_Background,
    eGUI_HostChoice_StandAloneFrame,
    eGUI_HostChoice_ScreenTooSmall,
};
EGUI_HostChoice GUI_ChooseHost(bool inStandAlone, const Plt_Rect& inPrimary);

// Tells the user that the screen is too small and asks the launcher to quit every program.
void GUI_RefuseSmallScreen();

class GUI_StandAloneFrame : public GUI_HostWindow
{
public:
    static constexpr const char* cXPosValue = "StandAlone X-Pos";
    static constexpr const char* cYPosValue = "StandAlone Y-Pos";

    GUI_StandAloneFrame(Plt_Display& inDisplay, Cmn_Registry& inSettings);

    // Frames the display's window and moves it to its place (GUI_StandAloneFramePlace of the
    // saved position).
    void RestorePosition();

protected:
    intptr_t WindowProc(uint32_t inMessage, uintptr_t inWParam, intptr_t inLParam) override;

private:
    void SavePosition();

    Plt_Display& mDisplay;
    Cmn_Registry& mSettings;
    Plt_Point mPosition;
};
