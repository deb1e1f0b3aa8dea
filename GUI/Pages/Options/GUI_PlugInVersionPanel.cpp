/*
 * Turns the path of a file selected alone into its version lines and the update advice found for
 * it. Both lists report to the same OnSingleSelection, so the panel remembers which of them last
 * sent a path and lets that one clear the display. The caption holds the versions and the advice
 * as its first and second text, the status line the update's page.
 */
#include "GUI/Pages/Options/GUI_PlugInVersionPanel.h"

#include "GUI/Toolkit/Panes/GUI_CaptionPane.h"
#include "GUI/Toolkit/Text/GUI_TextPane.h"
#include "Platform/GUI/Plt_DC.h"
#include "Shared/LS_PluginCollection.h"

namespace
{
constexpr Plt_Colour cPlugInVersionColour = Plt_RGB(180, 221, 255);
constexpr Plt_Colour cPlugInHintColour = Plt_RGB(152, 255, 0);
constexpr Plt_Colour cPlugInCriticalColour = Plt_RGB(255, 70, 49);
constexpr Plt_Colour cPlugInRecommendedColour = Plt_RGB(249, 162, 0);
constexpr int32_t cPlugInVersionFontHeight = 14;
} // namespace

GUI_PlugInVersionPanel::GUI_PlugInVersionPanel(CGUIPage* inOwner, GUI_Pane* inParent)
    : mCaption(new GUI_CaptionPane(inOwner, inParent, {188, 226}, {419, 335}, cPlugInVersionColour,
                                   cPlugInVersionFontHeight, "Arial",
                                   cPlt_DT_Left | cPlt_DT_WordBreak)),
      mStatusLine(new GUI_TextPane(inOwner, inParent, {20, 590}, {984, 30}, "",
                                   cPlugInVersionColour, 16, "Arial Bold",
                                   cPlt_DT_Left | cPlt_DT_SingleLine))
{
    mCaption->SetSecondText(cHint);
    mCaption->SetSecondColour(cPlugInHintColour, false);
}

void GUI_PlugInVersionPanel::OnSingleSelection(const Cmn_String& inPath, const void* inSender)
{
    Cmn_String product, file, company, page;
    Cmn_String message;
    Plt_Colour messageColour = cPlugInRecommendedColour;
    if (!inPath.IsEmpty())
    {
        bool critical = false;
        // A null result leaves the message empty, which further down means that no update is
        // advised; the version lines are shown all the same.
        if (const LS_PluginUpdateInfo* info = LS_PluginItem::LookUpPluginUpdate(
                inPath.c_str(), product, file, company, page, critical))
        {
            message = info->mMessage;
            messageColour = critical ? cPlugInCriticalColour : cPlugInRecommendedColour;
        }
        mLastSender = inSender;
    }
    // A path has just made its sender the last one, so this stops only empty texts. When list A
    // shows a file and list B then reports no single file, B differs from A and the file stays.
    if (inSender != mLastSender)
        return;
    // The caption shrinks long texts to fit; each new file starts again from the full height.
    mCaption->SetFontHeight(cPlugInVersionFontHeight, false);
    mCaption->SetSecondFontHeight(cPlugInVersionFontHeight, false);
    if (inPath.IsEmpty())
    {
        mCaption->SetText("");
        mCaption->SetSecondText(cHint);
        mCaption->SetSecondColour(cPlugInHintColour, false);
        mStatusLine->SetText("");
        return;
    }
    Cmn_String versions("Product Version: ");
    versions += product;
    versions += "\nFile Version: ";
    versions += file;
    versions += "\n";
    mCaption->SetText(versions);
    // Both places are emptied, or the advice for the file shown before would stay beside the new
    // versions.
    if (message.IsEmpty())
    {
        mCaption->SetSecondText("");
        mStatusLine->SetText("");
        return;
    }
    mCaption->SetSecondText(message);
    mCaption->SetSecondColour(messageColour, false);
    mStatusLine->SetText(page);
}
