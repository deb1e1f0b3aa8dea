/*
 * Serves the Outputs page's matrix mix pane, its two mix buttons and the graphic-EQ menu, looking
 * up the console and its output target afresh on each use. Visibility changes of the matrix mix
 * pane run through Report into Send, which requests a change only when the console holds another
 * value; OnReportChanged closes that loop from the console's side. The menu works by strings:
 * BuildMenu attaches one to each item and OnPopupText compares against the same constants. The
 * fader mix button turns the target's kind into a mode and requests it.
 */
#include "GUI/Pages/Outputs/GUI_OutputsPanes.h"

#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Strips/GUI_GEQPanes.h"
#include "GUI/Strips/GUI_SectionCommands.h"
#include "GUI/Strips/GUI_StripActions.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "GUI/Toolkit/Page/GUIPage.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Strips/DM_31BandEQ.h"
#include "Mixcore/Public/Strips/DM_MasterStrips.h"
#include "Platform/GUI/Plt_DC.h"

#include <cstring>

namespace
{
constexpr const char* cResetGEQ = "Reset";
constexpr const char* cCopyGEQ = "Copy";
constexpr const char* cPasteGEQ = "Paste";
// Sent with both copy and paste, so that the two store commands address the same section.
constexpr int32_t cScopeGEQ = 3;

DM_SharedConsole* OutputsConsole()
{
    return DM_SharedConsole::GetConsole();
}

DM_StripType OutputTarget(const DM_SharedConsole& inConsole)
{
    return inConsole.GetLastTarget(1);
}

bool SlowBlinkOn(const DM_SharedConsole& inConsole)
{
    return inConsole.mBlinkPhases[1].GetValue();
}

// The graphic EQs assigned to an output strip's sides.
void ResetAssignedGEQs(DM_SharedConsole& inConsole, DM_AudioMasterStrip& inStrip)
{
    const DM_31BandEQsAssigned assigned = inStrip.m31BandEQsAssigned.GetValue();
    // EQ numbers count from 1 and the array from 0, so number 1 resets m31BandEQs[0]. A number
    // outside 1 to cMaxNumberGEQs, such as 0, is skipped.
    for (int32_t number : {assigned.GetLeftSideEQNum(), assigned.GetRightSideEQNum()})
        if (number >= 1 && number <= CME_HWEnvironment::cMaxNumberGEQs)
            inConsole.m31BandEQs[number - 1].Reset(false);
}

// The graphic EQ of the strip, or of every selected output strip while the strip is one of
// several selected.
void ResetGEQSection(DM_SharedConsole& inConsole, DM_AudioMasterStrip& inStrip)
{
    // An unselected strip is reset alone, even while other strips are selected; a strip that is
    // the only selected one needs no walk either.
    if (!inStrip.mIsSelected.GetValue() ||
        DM_SelectedStripCounter(inConsole, false).GetValue() == 1)
    {
        ResetAssignedGEQs(inConsole, inStrip);
        return;
    }
    // The walk finds the strip itself again through its selected flag, so it gets no call of its
    // own here. Strips that are null or not audio master strips drop out at the dynamic_cast.
    for (EStripType kind : {eStripType_Output_Aux, eStripType_Output_Group,
                            eStripType_Output_Matrix, eStripType_Output_ZK, eStripType_Output_LCR})
        for (int32_t index = 0; index < inConsole.GetNumberStrips(kind); ++index)
            if (auto* strip = dynamic_cast<DM_AudioMasterStrip*>(
                    inConsole.GetStrip(DM_StripType(kind, index)));
                strip != nullptr && strip->mIsSelected.GetValue())
                ResetAssignedGEQs(inConsole, *strip);
}
} // namespace

// A kind without a mode, a matrix for instance, yields cGUI_FaderMixNone. GUI_FaderMixAction then
// stays at state 0 and ignores the press.
int32_t GUI_FaderMixModeOf(EStripType inKind)
{
    switch (inKind)
    {
    case eStripType_Output_Group:
        return cGUI_FaderMixGroup;
    case eStripType_Output_Aux:
        return cGUI_FaderMixAux;
    case eStripType_VCA:
        return cGUI_FaderMixVCA;
    default:
        return cGUI_FaderMixNone;
    }
}

// ---- Matrix mix pane ----

GUI_MatrixMixPane::GUI_MatrixMixPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                     Plt_Size inSize)
    : GUI_ImagePane(inOwner, inParent, inPosition, inSize, cBitmap)
{
}

void GUI_MatrixMixPane::OnDraw()
{
    // The base picture comes first, because the label is drawn over it.
    GUI_ImagePane::OnDraw();
    DM_SharedConsole* console = OutputsConsole();
    if (console == nullptr || OutputTarget(*console).GetType() != eStripType_Output_Matrix)
        return;
    GUI_Bitmap* label = gBitmapMap.GetBitmap(cUserInputsLabel);
    Plt_DC* dc = GetDC();
    // A missing label bitmap goes through Cmn_VERIFY, while a missing device context just ends the
    // drawing.
    if (!Cmn_VERIFY(label != nullptr) || dc == nullptr)
        return;
    label->Draw(dc, 0, 0, -1, -1, 0, 0, nullptr, false, 255);
}

bool GUI_MatrixMixPane::SetVisible(bool inVisible, bool inInvalidate)
{
    // The base call has to come first: Report reads the visible flag back through IsShown. An
    // unchanged flag sends nothing.
    const bool changed = GUI_ImagePane::SetVisible(inVisible, inInvalidate);
    if (changed)
        Report();
    return changed;
}

void GUI_MatrixMixPane::OnPageShown()
{
    GUI_ImagePane::OnPageShown();
    // Set before Report, which sends nothing while this flag is false.
    mPageShown = true;
    Report();
}

void GUI_MatrixMixPane::OnPageHidden()
{
    GUI_ImagePane::OnPageHidden();
    mPageShown = false;
    // Sent directly, because Report is silent once mPageShown is false and the pane's own visible
    // flag may still be true.
    Send(false);
}

bool GUI_MatrixMixPane::IsShown() const
{
    // A pane without a parent counts as not shown.
    return IsVisible(false) && GetParent() != nullptr && GetParent()->IsVisible(false);
}

void GUI_MatrixMixPane::Report()
{
    if (mPageShown)
        Send(IsShown());
}

void GUI_MatrixMixPane::OnReportChanged(bool inReported)
{
    // The comparison ends the exchange: when the console confirms what was sent, inReported equals
    // IsShown and nothing more goes out. While the page is hidden, no report is answered.
    if (mPageShown && inReported != IsShown())
        Send(IsShown());
}

void GUI_MatrixMixPane::Send(bool inShown)
{
    DM_SharedConsole* console = OutputsConsole();
    // A report that cannot be sent is not stored. The next call of Report or OnReportChanged works
    // out the visibility anew.
    if (console == nullptr || !GUI_Shell::Get().HasConsole() ||
        DM_PropertyBase::GetRequestWriter() == nullptr)
        return;
    // What the console holds already needs no request; a report still on its way that the console
    // then contradicts is sent again by the watcher.
    DM_Property<bool>& report = DM_MatrixUserAssignPanelOpen(*console);
    if (report.GetValue() != inShown)
        report.RequestValue(inShown);
}

// ---- Matrix mix button ----

void GUI_MatrixMixAction::OnRelease()
{
    if (DM_SharedConsole* console = OutputsConsole())
    {
        DM_Property<bool>& request = DM_OutputTargetOption(*console);
        request.RequestValue(!request.GetValue());
    }
}

int32_t GUI_MatrixMixAction::GetState()
{
    // The lamp follows the GUI setting, not the console property that OnRelease requests, so a
    // press alone does not light it.
    return gGUIMixcore != nullptr && gGUIMixcore->mOutputPageFlag.Get() ? 1 : 0;
}

// ---- Fader mix ----

int32_t GUI_FaderMixAction::GetState()
{
    DM_SharedConsole* console = OutputsConsole();
    if (console == nullptr)
        return 0;
    const int32_t mode = GUI_FaderMixModeOf(OutputTarget(*console).GetType());
    // The state is 1 only in the on phase of the slow blink, so the button alternates between 1
    // and 0 while the target's mix is up.
    return mode != cGUI_FaderMixNone && DM_FaderMixMode(*console).GetValue() == mode &&
                   SlowBlinkOn(*console)
               ? 1
               : 0;
}

void GUI_FaderMixAction::OnPress(uint32_t)
{
    DM_SharedConsole* console = OutputsConsole();
    // While a spill target is set, the press does nothing, not even take a mix off.
    if (console == nullptr || !DM_SpillTarget(*console).GetValue().IsNone())
        return;
    const DM_StripType target = OutputTarget(*console);
    const int32_t mode = GUI_FaderMixModeOf(target.GetType());
    if (mode == cGUI_FaderMixNone)
        return;
    DM_Property<int32_t>& faderMix = DM_FaderMixMode(*console);
    // Read before the request below, since the old mode decides whether this press ends at none or
    // goes on to the new mode.
    const int32_t previous = faderMix.GetValue();
    // None is requested in both cases. With an aux target (mode 3), a previous mode of 3 stops
    // there and the mix is off; a previous mode of 2 leads to requests for 0 and then 3.
    faderMix.RequestValue(cGUI_FaderMixNone);
    if (previous == mode)
        return;
    // The target strip is selected before its mode is requested. If the strip isn't found, the
    // mode is requested all the same.
    if (DM_Strip* strip = GUI_FindStrip(*console, target))
        GUI_RequestSelection(*strip, true, false);
    faderMix.RequestValue(mode);
}

// ---- Graphic-EQ section ----

GUI_PopupMenu* GUI_GEQSectionPane::BuildMenu() const
{
    DM_SharedConsole* console = OutputsConsole();
    // Without an assigned graphic EQ there is no menu, and OnRButtonDown then returns false.
    if (console == nullptr || GUI_AssignedGEQ() == nullptr)
        return nullptr;
    auto* menu = new GUI_PopupMenu;
    const GUI_PopupMenuHandle root = menu->GetRoot();
    menu->InsertItem(root, "Reset GEQ Section", cResetGEQ, true, 0);
    menu->InsertSeparator(root);
    menu->InsertItem(root, "Copy GEQ Settings", cCopyGEQ, true, 0);
    // Paste depends on the section clipboard holding a graphic EQ, as checked when the menu is
    // built.
    menu->InsertItem(root, "Paste GEQ Settings", cPasteGEQ,
                     GUI_SectionClipboardHolds(*console, eDM_SectionClipboard_GEQ), 0);
    return menu;
}

bool GUI_GEQSectionPane::OnRButtonDown(uint32_t inFlags, int32_t inX, int32_t inY)
{
    GUI_PopupMenu* menu = BuildMenu();
    if (menu == nullptr)
        return false;
    ShowMenuAtPress(*menu, inFlags, inX, inY);
    return true;
}

void GUI_GEQSectionPane::OnPopupText(const Cmn_String& inText, int32_t, int32_t)
{
    DM_SharedConsole* console = OutputsConsole();
    // The target is looked up again when the choice arrives rather than remembered from the
    // opening of the menu, so the command acts on the target of that moment.
    DM_AudioMasterStrip* target = GUI_GEQTarget();
    if (console == nullptr || target == nullptr)
        return;
    // Reset changes the EQs through this file's own helpers, while copy and paste go out as store
    // commands. A text that matches none of the three does nothing.
    if (std::strcmp(inText.c_str(), cResetGEQ) == 0)
        ResetGEQSection(*console, *target);
    else if (std::strcmp(inText.c_str(), cCopyGEQ) == 0)
        GUI_SendStoreCommand(*console, cGUI_StoreCopy, cScopeGEQ);
    else if (std::strcmp(inText.c_str(), cPasteGEQ) == 0)
        GUI_SendStoreCommand(*console, cGUI_StorePaste, cScopeGEQ);
}
