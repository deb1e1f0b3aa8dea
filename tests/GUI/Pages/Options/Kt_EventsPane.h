// What the events pane's tests share: the Options page on its events tab over a data model's
// console, events made to order, the requests sent as readable lines, and the points of the
// list's rows and of the trigger and action tables' rows.
#pragma once

#include "GUI/Pages/Options/GUI_EventActionPane.h"
#include "GUI/Pages/Options/GUI_EventTriggerPane.h"
#include "GUI/Pages/Options/GUI_EventsOptionsPane.h"
#include "GUI/Pages/Options/GUI_EventsTable.h"
#include "GUI/Pages/Options/GUI_PageOptions.h"
#include "GUI/Toolkit/Tables/GUI_ScrollPane.h"
#include "Mixcore/Commands/DM_CommandHandlers.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_ModifierKeys.h"
#include "Mixcore/Public/Events/DM_Event.h"
#include "tests/GUI/Strips/Kt_StripPaneTest.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace KtEvents
{
inline constexpr Plt_Rect cEventsFrame{0, 0, 1024, 675};
inline constexpr int32_t cEventsTab = 8;
// The list's first row on the page: pane (0, 47) + frame (31, 7).
inline constexpr int32_t cListLeft = 31;
inline constexpr int32_t cListTop = 54;

class PaneTest : public KtStrip::PaneTest
{
protected:
    PaneTest() : KtStrip::PaneTest(cEventsFrame) {}

    void Open()
    {
        gGUIMixcore->mOptionsTab.Set(cEventsTab);
        mDesk.reset();
        mDesk = std::make_unique<KtGUI::PageDesk>(
            cEventsFrame,
            std::make_unique<GUI_PageOptions>(&gGUIMixcore->mOptionsTab, true, false));
        mPage = static_cast<GUI_PageOptions*>(&mDesk->Page());
        mPane = static_cast<GUI_EventsOptionsPane*>(mPage->GetPane(eOptionsPane_Events));
        Draw();
        Take();
    }
    // Events 1..n named "Event n" unless inNames says otherwise; '1' in inSelected selects.
    void MakeEvents(int32_t inCount, const std::string& inSelected = "",
                    std::vector<std::string> inNames = {})
    {
        {
            DM_SnapshotsLock lock;
            DM_EventList& list = *mConsole->GetEventList();
            list.Resize(0);
            list.Resize(static_cast<uint32_t>(inCount));
            DM_Range range;
            for (int32_t i = 0; i < inCount; ++i)
            {
                DM_Event& event = list[static_cast<uint32_t>(i)];
                const auto at = static_cast<size_t>(i);
                event.SetName(Cmn_String(
                    (at < inNames.size() ? inNames[at] : "Event " + std::to_string(i + 1))
                        .c_str()));
                const bool selected = at < inSelected.size() && inSelected[at] == '1';
                event.SetIsSelected(selected);
                if (selected)
                {
                    range.mStartNumber = range.mStartNumber == 0 ? i + 1 : range.mStartNumber;
                    range.mEndNumber = i + 1;
                }
            }
            mConsole->mEventSelectionRange.SetValue(range);
        }
        Notice(1);
    }
    DM_Event& Event(int32_t inNumber)
    {
        return (*mConsole->GetEventList())[static_cast<uint32_t>(inNumber - 1)];
    }
    // The data model's notice of kind inKind, then a draw.
    void Notice(int32_t inKind)
    {
        mPane->OnEventsChanged(inKind);
        Draw();
        Take();
    }
    // From now on the data model carries out the commands sent.
    void InstallDataModel() { DM_InstallCommandHandlers(*mConsole); }
    // The data model carries out what was sent, then tells the pane of every change.
    void Deliver()
    {
        // Value requests through the request pipe, text messages through the message pipe.
        for (const KtStrip::Bytes& request : Take())
        {
            const uint32_t id = request[0] | (request[1] << 8) | (request[2] << 16);
            if (id == mConsole->mCommanders[0].GetPropertyID() && request[3] != 1)
                mConsole->mCommanders[0].DeliverMessage(
                    Cmn_String(std::string(request.begin() + 5, request.end() - 1).c_str()));
            else
                Apply({request});
        }
        for (int32_t kind : {1, 2, 4})
            mPane->OnEventsChanged(kind);
        Draw();
    }
    void HoldAlt(bool inHeld)
    {
        DM_GetModifierKeyProperty(*mConsole, eDM_Client_GUI, eDM_ModifierKey_Alt)->SetValue(inHeld);
    }

    // The requests sent since the last take (the input injected so far handled first).
    std::vector<std::string> Sent()
    {
        mDesk->Pump();
        std::vector<std::string> lines;
        for (const KtStrip::Bytes& bytes : Take())
            lines.push_back(Describe(bytes));
        mShell.Take();
        return lines;
    }
    std::string Describe(const KtStrip::Bytes& inBytes) const
    {
        const uint32_t id = inBytes[0] | (inBytes[1] << 8) | (inBytes[2] << 16);
        const uint8_t kind = inBytes[3];
        const auto word = [&](size_t inIndex)
        {
            int32_t value = 0;
            if (4 + 4 * inIndex + 4 <= inBytes.size())
                std::memcpy(&value, &inBytes[4 + 4 * inIndex], 4);
            return std::to_string(value);
        };
        const auto text = [&]
        {
            return std::string(inBytes.begin() + 4, inBytes.begin() + 12);
        };
        if (id == mConsole->mCommanders[0].GetPropertyID() && kind == 1)
            return "command " + word(0) + " " + word(1) + " " + word(2) + " " + word(3) + " " +
                   word(4);
        if (id == mConsole->mCommanders[0].GetPropertyID())
        {
            std::string message(inBytes.begin() + 5, inBytes.end() - 1);
            std::replace(message.begin(), message.end(), '\r', '|');
            return "text " + message;
        }
        if (id == DM_OperationRequest(*mConsole).GetPropertyID())
            return "pending " + word(0) + " " + word(1) + " bypass " +
                   std::to_string(inBytes[4 + 20]);
        if (id == mConsole->mEventsActive.GetPropertyID())
            return "events enabled kind " + std::to_string(kind);
        for (int32_t i = 0; i < 8; ++i)
        {
            if (id == mConsole->mGPIInputNames[i].GetPropertyID())
                return "input name " + std::to_string(i) + " " + text();
            if (id == mConsole->mGPIOutputNames[i].GetPropertyID())
                return "output name " + std::to_string(i) + " " + text();
            if (id == mConsole->mGPIOutputs[i].GetPropertyID())
                return "output " + std::to_string(i) + " kind " + std::to_string(kind);
            if (i < 2 && id == mConsole->mFootSwitchNames[i].GetPropertyID())
                return "footswitch name " + std::to_string(i) + " " + text();
        }
        return "property " + std::to_string(id) + " kind " + std::to_string(kind);
    }
    // A point of row r (0-based) of the events list as it lies on the page.
    Plt_Point Row(int32_t inRow, int32_t inX = 150)
    {
        const Plt_Point scroll = mPane->GetListFrame()->GetScrollOffset();
        return {cListLeft + inX, cListTop + inRow * 20 + 10 - scroll.y};
    }
    // A point of row r of the trigger table (inActions: the action table).
    Plt_Point ItemRow(bool inActions, int32_t inRow)
    {
        GUI_Pane* table = inActions ? static_cast<GUI_Pane*>(mPane->GetActionsPane()->GetTable())
                                    : mPane->GetTriggersPane()->GetTable();
        const Plt_Point origin = table->GetOrigin();
        return {origin.x + 100, origin.y + inRow * 20 + 10};
    }
    Kt::Desk& Input() { return mDesk->Desk(); }

    GUI_PageOptions* mPage = nullptr;
    GUI_EventsOptionsPane* mPane = nullptr;
};
} // namespace KtEvents
