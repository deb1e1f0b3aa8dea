// The snake link between the main rack and one stage rack: four link lines drawn by their state,
// the CRC error watch that raises the snake's alert, and for side 2 the missing clock cable
// between the two snake cards. On the console its menu clears the stage-link warning and, in test
// mode, drives the snake's test control.
#pragma once

#include "GUI/Toolkit/Alerts/GUI_Alert.h"
#include "GUI/Toolkit/Panes/GUI_Pane.h"
#include "Mixcore/Public/DM_PropertySystem/DM_EngineValueTypes.h"

#include <cstdint>
#include <memory>

class GUI_DevicesOptionsPane;
class GUI_PopupMenu;
class GUI_StageRackUnitPane;

class GUI_SnakeLinkPane : public GUI_Pane
{
public:
    // New errors (both directions together) that raise the alert; one in test mode.
    static constexpr uint32_t cCRCThreshold = 10;

    GUI_SnakeLinkPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize,
                      GUI_DevicesOptionsPane* inDevices, int32_t inSide,
                      GUI_StageRackUnitPane* inStageRack);

    void OnDraw() override;
    void OnPageShown() override { UpdateSnake(); }
    bool OnRButtonDown(uint32_t inFlags, int32_t inX, int32_t inY) override;
    void OnPopupText(const Cmn_String& inText, int32_t inFirst, int32_t inSecond) override;

    void UpdateSnake();
    std::unique_ptr<GUI_PopupMenu> BuildMenu(bool inShift, bool inControl);
    GUI_Alert* GetCRCAlert() const { return mCRCAlert.Get(); }
    GUI_Alert* GetClockAlert() const { return mClockAlert.Get(); }

private:
    void WatchCRCErrors(const CME_SnakeDescription& inSnake);
    void WatchClockCable(const CME_SnakeDescription& inSnake);
    void DrawLine(Plt_DC* inDC, int32_t inY, uint32_t inState, bool inPointsRight);
    char SideCharacter() const { return mSide == 1 ? '1' : '2'; }

    GUI_DevicesOptionsPane* mDevices;
    int32_t mSide;
    GUI_StageRackUnitPane* mStageRack;
    GUI_KeptAlert<GUI_Alert> mCRCAlert;
    GUI_KeptAlert<GUI_Alert> mClockAlert;
    uint32_t mBase[2] = {};
    bool mSaturatedAtAlert[2] = {};
    uint32_t mSeenCount[2] = {};
    bool mSeenSaturated[2] = {};
    std::shared_ptr<GUI_SnakeLinkPane*> mLink;
};
