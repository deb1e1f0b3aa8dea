// A record of what the panes of the pages draw, for the tests that check the pages' texts: every
// line of text with the box of its ink, the rectangle it may fill (the pane's clip rectangle, cut
// further by the text's own rectangle where its drawing clips to it) and the part of it drawn, in
// drawing order, and every text whose drawn part another pane's later fill or picture hid in
// part, with that pane and the box it hid. Window coordinates (the page's off-screen image). Only
// what a pane draws into its page's image while it draws itself is kept.
//
// One ledger at a time, installed for its lifetime; without one, drawing a pane costs one test of
// a pointer. Main thread only.
#pragma once

#include "Platform/GUI/Plt_DC.h"

#include <string>
#include <vector>

class GUI_Pane;

class GUI_DrawLedger : private Plt_DrawObserver
{
public:
    struct Text
    {
        GUI_Pane* pane;
        std::string text;
        Plt_Rect box;   // the ink of the whole text
        Plt_Rect room;  // where it may lie
        Plt_Rect drawn; // the part of the box that its drawing did not cut off
    };
    struct Cover
    {
        size_t text; // in Texts()
        GUI_Pane* pane;
        Plt_Rect hidden;
    };

    GUI_DrawLedger();
    ~GUI_DrawLedger() override;
    GUI_DrawLedger(const GUI_DrawLedger&) = delete;
    GUI_DrawLedger& operator=(const GUI_DrawLedger&) = delete;

    void Clear();
    const std::vector<Text>& Texts() const { return mTexts; }
    const std::vector<Cover>& Covers() const { return mCovers; }

    // Set by a pane around its own drawing (not its sub-panes').
    class DrawingPane
    {
    public:
        explicit DrawingPane(GUI_Pane* inPane)
        {
            if (sLedger)
                Enter(inPane);
        }
        ~DrawingPane()
        {
            if (mEntered)
                sLedger->mPane = mPrevious;
        }
        DrawingPane(const DrawingPane&) = delete;
        DrawingPane& operator=(const DrawingPane&) = delete;

    private:
        void Enter(GUI_Pane* inPane);
        GUI_Pane* mPrevious = nullptr;
        bool mEntered = false;
    };

private:
    void OnText(const Plt_DC& inDC, std::string_view inText, const Plt_Rect& inBox,
                const Plt_Rect& inCut) override;
    void OnPicture(const Plt_DC& inDC, const Plt_DrawnPicture& inPicture) override;
    bool IsPanesImage(const Plt_DC& inDC) const;

    static inline GUI_DrawLedger* sLedger = nullptr;
    GUI_Pane* mPane = nullptr;
    std::vector<Text> mTexts;
    std::vector<Cover> mCovers;
};
