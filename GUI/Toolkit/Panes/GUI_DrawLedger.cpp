/*
 * Observes drawing to record which texts are later hidden by another pane's picture. Enter names
 * the pane being drawn, OnText stores its texts, and OnPicture checks each picture against the
 * texts stored so far.
 */
#include "GUI/Toolkit/Panes/GUI_DrawLedger.h"

#include "GUI/Toolkit/Panes/GUI_Pane.h"
#include "LSCmn/Cmn_Assert.h"

GUI_DrawLedger::GUI_DrawLedger()
{
    Cmn_VERIFY(sLedger == nullptr && Plt_DC::GetDrawObserver() == nullptr);
    sLedger = this;
    Plt_DC::SetDrawObserver(this);
}

GUI_DrawLedger::~GUI_DrawLedger()
{
    Plt_DC::SetDrawObserver(nullptr);
    sLedger = nullptr;
}

void GUI_DrawLedger::Clear()
{
    // Both lists go together, since covers refer to texts by index.
    mTexts.clear();
    mCovers.clear();
}

void GUI_DrawLedger::DrawingPane::Enter(GUI_Pane* inPane)
{
    // Needs a living ledger; the previous pane is kept because drawing can nest.
    mPrevious = sLedger->mPane;
    sLedger->mPane = inPane;
    mEntered = true;
}

bool GUI_DrawLedger::IsPanesImage(const Plt_DC& inDC) const
{
    return mPane != nullptr && mPane->GetDC() == &inDC;
}

void GUI_DrawLedger::OnText(const Plt_DC& inDC, std::string_view inText, const Plt_Rect& inBox,
                            const Plt_Rect& inCut)
{
    if (!IsPanesImage(inDC))
        return;
    Plt_Rect room = mPane->GetClipRect();
    Plt_Rect drawn = inBox;
    // An empty cut means no extra clipping. A box spanning 0 to 100 cut at 60 is recorded as drawn
    // from 0 to 60.
    if (!inCut.IsEmpty())
    {
        room = room.Intersect(inCut);
        drawn = drawn.Intersect(inCut);
    }
    mTexts.push_back({mPane, std::string(inText), inBox, room, drawn});
}

void GUI_DrawLedger::OnPicture(const Plt_DC& inDC, const Plt_DrawnPicture& inPicture)
{
    if (!IsPanesImage(inDC))
        return;
    const Plt_Rect drawn = inPicture.Drawn();
    for (size_t i = 0; i < mTexts.size(); ++i)
    {
        const Text& text = mTexts[i];
        // A pane may paint over its own text, and panes of different owners are not compared.
        if (text.pane == mPane || text.pane->GetOwner() != mPane->GetOwner() ||
            text.drawn.Intersect(drawn).IsEmpty())
            continue;
        const Plt_Rect hidden = inPicture.HiddenWithin(text.drawn);
        if (!hidden.IsEmpty())
            mCovers.push_back({i, mPane, hidden});
    }
}
