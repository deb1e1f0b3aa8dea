/*
 * Walks the stage output cards, carries each first card's link setting over to its second card,
 * and for a linked card compares the users of neighbouring outputs to decide each pair's link.
 * Results go out as property requests.
 */
#include "Mixcore/ServerConsole/DM_OutputPairLinks.h"

#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"

namespace
{
constexpr int32_t kOutputsPerCard = 8;

// Both outputs carry the two sides of one stereo strip: the same strip's opposite sides, or a
// strip and its linked partner.
bool FedAsStereo(const DM_SharedConsole& inConsole, DM_OutputUser inFirst, DM_OutputUser inSecond)
{
    // Equal user types make the second a strip output too, so both can be asked for their strip.
    if (!inFirst.IsStripOutput() || inSecond.GetUserType() != inFirst.GetUserType())
        return false;
    const DM_StripType first = inFirst.GetStripType();
    const DM_StripType second = inSecond.GetStripType();
    // One strip on both outputs is stereo only with opposite sides; left and left gives no link.
    if (first == second)
        return inFirst.IsLeftSide() != inSecond.IsLeftSide();
    DM_StripType partner;
    bool isFirstSide = true;
    // For two different strips only the partnership counts; their sides are not compared.
    return inConsole.GetLinkedPartnerStrip(first, partner, isFirstSide) && partner == second;
}

// Answers how many of the card's pairs are linked.
int32_t LinkPairsOfCard(DM_SharedConsole& inConsole, const DM_OutputAssignments& inUsers,
                        int32_t inCard)
{
    int32_t linkedPairs = 0;
    for (int32_t pair = 0; pair < cDM_OutputPairsPerCard; ++pair)
    {
        // Outputs count from 1, cards and pairs from 0: card 2, pair 3 gives 2 * 8 + 2 * 3 + 1 =
        // 23, paired with output 24.
        const int32_t firstOutput = inCard * kOutputsPerCard + 2 * pair + 1;
        const bool linked = FedAsStereo(inConsole, inUsers.GetNthAssignment(firstOutput),
                                        inUsers.GetNthAssignment(firstOutput + 1));
        DM_OutputPairLink(inConsole, inCard, pair).RequestSetValue(linked);
        linkedPairs += linked ? 1 : 0;
    }
    return linkedPairs;
}
} // namespace

void DM_RefreshOutputPairLinks(DM_SharedConsole& inConsole)
{
    int32_t linkedPairs = 0;
    for (int32_t card = 0; card < cMaxNumberStageOutputCards; ++card)
    {
        int32_t first = -1;
        int32_t second = -1;
        if (!inConsole.GetStageOutputCardPair(card, first, second))
            continue;
        const bool cardLinked = DM_OutputCardLink(inConsole, card).GetValue();
        // Only the first card of a double-width output hands its setting on; the second never
        // writes back.
        if (first == card && second >= 0)
            DM_OutputCardLink(inConsole, second).RequestSetValue(cardLinked);
        // With the card's link off, its pair links get no request here.
        if (cardLinked)
            linkedPairs +=
                LinkPairsOfCard(inConsole, inConsole.mOutputAssignments.GetValue(), card);
    }
    Cmn_Trace("Stage output pair links refreshed: %d pairs linked.\n", linkedPairs);
}
