// The hardware identification of CME_ConfigInfo: cards and DSPs counted through the driver
// library, the peripherals found at their bus nodes, and the queries on what was found.
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Dialog.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/MixEngine/Source/CME_ConfigInfo.h"

#include <cstring>

namespace
{
constexpr int32_t kTiverkCard = 28;
constexpr int32_t kMixEngineCard = 30;
constexpr int32_t kJessekKind = 20;
constexpr int32_t kBrel48Kind = 21;
constexpr int32_t kMainIOKind = 22;
constexpr int32_t kLurrenKind = 26;
constexpr uint32_t kRevisionItem = 49;
constexpr int32_t kSecondOptionCardNode = 12;
constexpr int32_t kJessekCurrentRevision = 260;
// The same form SetLurrenRevision builds: 271 is upper 1 and lower 15.
constexpr int32_t kLurrenCurrentRevision = 271;
constexpr int32_t kMainIOCurrentRevision = 5;
constexpr int32_t kHubCurrentRevision = 0x100000;
constexpr size_t kSerialLength = 9;
constexpr uint32_t kWarningIcon = 48;
constexpr int32_t kKVNodes = 10; // the snakes and the link nodes lie below

// What identification found; written on the thread that starts the engine.
struct CME_Identified
{
    int32_t mCards = 0;
    int32_t mNumDSPs = 0;
    int32_t mNumMixEngineDSPs = 0;
    bool mKV[kKVNodes] = {};
    bool mJessek[2] = {};
    bool mLurren[2] = {};
    bool mBrel48[2] = {};
    bool mMainIO = false;
    int32_t mJessekRevision[2] = {};
    int32_t mLurrenRevision[2] = {};
    int32_t mBrel48Revision[2] = {};
    int32_t mMainIORevision = 0;
    // The library's own handle, taken from the peripheral list; nothing here frees it.
    QelPeripheral* mHubA = nullptr;
    // Each out-of-date option card is shown once per run.
    bool mJessekShown[2] = {};
    bool mLurrenShown[2] = {};
};
// One record for the whole process, all zero at the start, so a query made before the first
// identification finds no hardware. Identification overwrites it field by field, in place; only
// the Shown flags are never cleared.
CME_Identified sFound;

// The caller passes its own line, so the report points at the library call that failed and not at
// this helper.
void CheckStatus(QelStatus inStatus, int inLine)
{
    if (inStatus != eQelNoErr)
        Cmn_Assert::FailedAssert("eStatus2 == eQelNoErr", __FILE__, inLine);
}

// Kinds 15 to 19 and 26 pass; 20 to 22 do not. A Lurren card at a snake or link node therefore
// counts as a KV peripheral too.
bool IsKVKind(int32_t inKind)
{
    return (inKind >= 15 && inKind <= 19) || inKind == kLurrenKind;
}

// The peripheral list as the library gives it; a failure leaves what it gave (or nothing).
class CME_PeripheralList
{
public:
    CME_PeripheralList()
    {
        if (GetPeripheralList(&mList) != eQelNoErr)
            Cmn_Assert::FailedVerify("false", __FILE__, __LINE__);
    }

    // The handle at a position; past the end, the end of the list.
    QelPeripheral* At(int32_t inPosition) const
    {
        if (!mList)
            return nullptr;
        // The list is walked because only a null entry marks its end. With three entries, At(5)
        // stops at index 3 and returns that null instead of reading on.
        int32_t i = 0;
        while (i < inPosition && mList[i])
            ++i;
        return mList[i];
    }
    int32_t KindAt(int32_t inPosition) const
    {
        // The status is ignored: kind stays 0 when the library sets nothing, and 0 matches none of
        // the kinds looked for here.
        int32_t kind = 0;
        QelGetPeripheralType(At(inPosition), &kind);
        return kind;
    }
    int32_t RevisionAt(int32_t inPosition) const
    {
        QelPeripheralValues values{};
        // A failed read becomes 0, the value for which no out-of-date message is shown.
        return GetPeripheralValue(At(inPosition), kRevisionItem, &values) == eQelNoErr
                   ? values.mValue[0]
                   : 0;
    }

private:
    QelPeripheral* const* mList = nullptr;
};

void ShowOutOfDate(const char* inText)
{
    Cmn_Dialog::AskUser(inText, "Hardware Error", kWarningIcon, "OK");
}

void IdentifyKVPeripherals()
{
    const CME_PeripheralList list;
    // Every entry is written, not just the matches, so a peripheral taken away since the last
    // identification drops out.
    for (int32_t node = 0; node < kKVNodes; ++node)
        sFound.mKV[node] = (node == eME_SnakeANode || node == eME_SnakeBNode ||
                            (node >= eME_HalvLinkNode && node < eME_HalvLinkNode + 4)) &&
                           IsKVKind(list.KindAt(node));
}

// A TDM or MADI option card at the two option-card nodes.
void IdentifyOptionCards(int32_t inKind, bool (&outPresent)[2], int32_t (&outRevision)[2],
                         bool (&ioShown)[2], const char* inName, int32_t inCurrent,
                         const char* const (&inOutOfDate)[2])
{
    outRevision[0] = outRevision[1] = 0;
    const CME_PeripheralList list;
    for (int32_t card = 0; card < 2; ++card)
    {
        const int32_t node = card == 0 ? eME_YarrikNode : kSecondOptionCardNode;
        outPresent[card] = list.KindAt(node) == inKind;
        if (!outPresent[card])
            continue;
        Cmn_Trace("%s%d auto-IDd\n", inName, card + 1);
        outRevision[card] = list.RevisionAt(node);
        Cmn_Trace("Revision %d\n", outRevision[card]);
        // A Jessek at revision 259 is below 260 and gets the message; one at 260 does not, and
        // neither does one whose revision could not be read.
        if (outRevision[card] != 0 && outRevision[card] < inCurrent && !ioShown[card])
        {
            // The flag outlives this identification, so identifying again after a reset does not
            // bring the message back.
            ioShown[card] = true;
            ShowOutOfDate(inOutOfDate[card]);
        }
    }
}

void IdentifyHubs()
{
    sFound.mBrel48Revision[0] = sFound.mBrel48Revision[1] = 0;
    const CME_PeripheralList list;
    // Cleared first, so that no handle from an earlier identification is left when hub A is gone.
    sFound.mHubA = nullptr;
    for (int32_t hub = 0; hub < 2; ++hub)
    {
        const int32_t node = hub == 0 ? eME_SnakeANode : eME_SnakeBNode;
        sFound.mBrel48[hub] = list.KindAt(node) == kBrel48Kind;
        if (!sFound.mBrel48[hub])
            continue;
        Cmn_Trace("Brel48 %c auto-IDd\n", hub == 0 ? 'A' : 'B');
        sFound.mBrel48Revision[hub] = list.RevisionAt(node);
        Cmn_Trace("Revision 0x%06x\n", sFound.mBrel48Revision[hub]);
        // Only hub A's handle is kept; for hub B the presence and the revision are recorded. No
        // message is shown here: IsStageHubAUpdateNeeded compares hub A's revision when asked.
        if (hub == 0)
            sFound.mHubA = list.At(node);
    }
}

void IdentifyMainIO()
{
    sFound.mMainIORevision = 0;
    const CME_PeripheralList list;
    sFound.mMainIO = list.KindAt(eME_FOHANode) == kMainIOKind;
    if (!sFound.mMainIO)
        return;
    Cmn_Trace("MainIO auto-IDd\n");
    sFound.mMainIORevision = list.RevisionAt(eME_FOHANode);
    Cmn_Trace("Revision 0x%06x\n", sFound.mMainIORevision);
    // Unlike for the option cards, any known revision other than 5 brings the message, and no flag
    // holds it back when the hardware is identified again.
    if (sFound.mMainIORevision != 0 && sFound.mMainIORevision != kMainIOCurrentRevision)
        ShowOutOfDate("Main I/O firmware is out of date.\nPlease contact Corvane Live Sound "
                      "Support.");
}

// Counts the cards and traces their serial numbers; the first card, or null.
QelCard* CountCards()
{
    QelCard* card = nullptr;
    CheckStatus(GetCardList(&card), __LINE__);
    // QelGetNextCard moves card itself, so the head of the list is saved before the walk;
    // IdentifyHardware takes the lead card's type from it.
    QelCard* first = card;
    sFound.mCards = 0;
    while (card)
    {
        ++sFound.mCards;
        char serial[64] = {};
        if (QelGetCardSerialString(card, serial, sizeof serial) == eQelNoErr)
        {
            // Cuts the text after nine characters; the buffer was zeroed, so a shorter serial
            // number stays as it is.
            serial[kSerialLength] = 0;
            Cmn_Trace("Mix Engine %d S/N %s\n", sFound.mCards, serial);
        }
        CheckStatus(QelGetNextCard(&card), __LINE__);
    }
    return first;
}

// From the lead card on: its mix-engine DSPs count in both counts, the bus DSPs after them in
// the count of all DSPs only.
void CountDSPs(int32_t inLeadType)
{
    QelDSP* dsp = nullptr;
    CheckStatus(GetDSPList(&dsp), __LINE__);
    if (inLeadType == kTiverkCard)
    {
        // Its first two DSPs are not mix-engine DSPs.
        QelGetNextDSP(&dsp);
        QelGetNextDSP(&dsp);
    }
    sFound.mNumDSPs = sFound.mNumMixEngineDSPs = 0;
    // The DSPs must come in this order: the first one of another kind ends the loop, and a
    // mix-engine DSP after it is not counted. With 8 mix-engine DSPs followed by 2 bus DSPs,
    // mNumDSPs becomes 10 and mNumMixEngineDSPs 8.
    while (QelIsDSP321(dsp))
    {
        ++sFound.mNumDSPs;
        ++sFound.mNumMixEngineDSPs;
        CheckStatus(QelGetNextDSP(&dsp), __LINE__);
    }
    while (QelIsTDM2(dsp))
    {
        ++sFound.mNumDSPs;
        CheckStatus(QelGetNextDSP(&dsp), __LINE__);
    }
}
} // namespace

void CME_ConfigInfo::IdentifyHardware()
{
    QelCard* first = CountCards();
    int32_t type = 0;
    QelGetCardType(first, &type);
    if (type != kMixEngineCard && type != kTiverkCard)
    {
        // The card count is already renewed here. The DSP counts are zeroed so that no earlier
        // ones remain, while the peripheral fields keep what the last identification gave them.
        sFound.mNumDSPs = sFound.mNumMixEngineDSPs = 0;
        Cmn_FAILURE("First card invalid!");
        return;
    }
    CountDSPs(type);
    IdentifyPeripherals();
}

// Renews the peripherals only; the card and DSP counts stay. Each step fetches the peripheral list
// anew, and none reads what another step found.
void CME_ConfigInfo::IdentifyPeripherals()
{
    static const char* const kJessekTexts[2] = {
        "Jessek1 firmware is out of date.\nPlease contact Corvane Live Sound Support.",
        "Jessek2 firmware is out of date.\nPlease contact Corvane Live Sound Support."};
    static const char* const kLurrenTexts[2] = {
        "MADI Option Card 1 firmware is out of date.\nPlease contact Corvane Live Sound Support.",
        "MADI Option Card 2 firmware is out of date.\nPlease contact Corvane Live Sound Support."};
    IdentifyKVPeripherals();
    IdentifyOptionCards(kJessekKind, sFound.mJessek, sFound.mJessekRevision, sFound.mJessekShown,
                        "Jessek", kJessekCurrentRevision, kJessekTexts);
    IdentifyOptionCards(kLurrenKind, sFound.mLurren, sFound.mLurrenRevision, sFound.mLurrenShown,
                        "Lurren", kLurrenCurrentRevision, kLurrenTexts);
    IdentifyHubs();
    IdentifyMainIO();
}

CME_HWEnvironment CME_ConfigInfo::GetIdentifiedEnvironment()
{
    CME_HWEnvironment environment;
    // Seven bools stand side by side, so two swapped arguments would still compile; keep the order
    // of SetDetected.
    environment.SetDetected(sFound.mCards, sFound.mBrel48[0], sFound.mBrel48[1], sFound.mJessek[0],
                            sFound.mJessek[1], sFound.mLurren[0], sFound.mLurren[1], sFound.mMainIO,
                            sFound.mNumDSPs, sFound.mNumMixEngineDSPs);
    return environment;
}

int32_t CME_ConfigInfo::GetNumberCards()
{
    return sFound.mCards;
}

int32_t CME_ConfigInfo::GetNumberDSPs()
{
    return sFound.mNumDSPs;
}

int32_t CME_ConfigInfo::GetNumberMixEngineDSPs()
{
    return sFound.mNumMixEngineDSPs;
}

bool CME_ConfigInfo::IsJessek1Present()
{
    return sFound.mJessek[0];
}

bool CME_ConfigInfo::IsJessek2Present()
{
    return sFound.mJessek[1];
}

bool CME_ConfigInfo::IsLurren1Present()
{
    return sFound.mLurren[0];
}

bool CME_ConfigInfo::IsLurren2Present()
{
    return sFound.mLurren[1];
}

bool CME_ConfigInfo::IsStageHubAPresent()
{
    return sFound.mBrel48[0];
}

bool CME_ConfigInfo::IsStageHubBPresent()
{
    return sFound.mBrel48[1];
}

bool CME_ConfigInfo::IsTN48MainIOPresent()
{
    return sFound.mMainIO;
}

bool CME_ConfigInfo::IsKVPeripheralAtNode(int32_t inNode)
{
    // The range test must come first: it keeps a node outside 0 to 9 from indexing the array.
    return inNode >= 0 && inNode < kKVNodes && sFound.mKV[inNode];
}

bool CME_ConfigInfo::IsStageHubAtNode(int32_t inNode)
{
    return inNode == eME_SnakeANode   ? sFound.mBrel48[0]
           : inNode == eME_SnakeBNode ? sFound.mBrel48[1]
                                      : false;
}

bool CME_ConfigInfo::IsNoOptionCardPresent()
{
    return !sFound.mJessek[0] && !sFound.mJessek[1] && !sFound.mLurren[0] && !sFound.mLurren[1];
}

int32_t CME_ConfigInfo::GetJessekRevision(int32_t inCard)
{
    // Cards are numbered from 1 here but from 0 in the record; any other number answers 0, as an
    // absent card does.
    return inCard == 1 || inCard == 2 ? sFound.mJessekRevision[inCard - 1] : 0;
}

int32_t CME_ConfigInfo::GetLurrenRevision(int32_t inCard)
{
    return inCard == 1 || inCard == 2 ? sFound.mLurrenRevision[inCard - 1] : 0;
}

void CME_ConfigInfo::SetLurrenRevision(int32_t inCard, int32_t inUpper, int32_t inLower)
{
    // Upper 1 and lower 15 give 256 + 15 = 271. inLower must stay within 0 to 255, or its higher
    // bits mix with inUpper. The value holds until the next identification writes its own.
    if (inCard == 1 || inCard == 2)
        sFound.mLurrenRevision[inCard - 1] = (inUpper * 256) | inLower;
}

bool CME_ConfigInfo::IsStageHubAUpdateNeeded()
{
    return sFound.mBrel48[0] && sFound.mBrel48Revision[0] != kHubCurrentRevision;
}

QelPeripheral* CME_ConfigInfo::GetStageHubAPeripheral()
{
    return sFound.mHubA;
}

bool CME_ConfigInfo::IsOrvendMirrorActive()
{
    const CME_ConfigDescriptor& desired = sDesiredConfiguration;
    // Each position needs a card, but of either kind: a Jessek in the first and a Lurren in the
    // second will do. The rest comes from the desired configuration, so the answer can change
    // without a new identification.
    return (sFound.mJessek[0] || sFound.mLurren[0]) && (sFound.mJessek[1] || sFound.mLurren[1]) &&
           desired.mEnableOrvend2 && desired.mOrvend2MirrorsOrvend1;
}

const char* CME_ConfigInfo::GetCardNameAtNode(int32_t inNode)
{
    // The argument is a snake node, which stands for the option card of the same position, not the
    // node the card itself sits at.
    const int32_t card = inNode == eME_SnakeANode ? 0 : inNode == eME_SnakeBNode ? 1 : -1;
    if (card < 0)
        return "None";
    if (sFound.mJessek[card])
        return card == 0 ? "Jessek1" : "Jessek2";
    if (sFound.mLurren[card])
        return card == 0 ? "MADI 1" : "MADI 2";
    return "None";
}

int32_t CME_ConfigInfo::GetSubstituteNode(int32_t inNode)
{
    const CME_ConfigDescriptor& desired = sDesiredConfiguration;
    auto fromCard = [](int32_t inSource, int32_t inCard)
    {
        // The card must be of the kind the input source names. With MADI chosen for inputs 49 to
        // 96, eME_SnakeBNode becomes 12 only if the second card is a Lurren; a Jessek there leaves
        // the node unchanged.
        return (inSource == eInputSource_Jessek && sFound.mJessek[inCard]) ||
               (inSource == eInputSource_MADI && sFound.mLurren[inCard]);
    };
    if (inNode == eME_SnakeANode)
        return fromCard(desired.mInputSource1To48, 0) ? eME_YarrikNode : inNode;
    if (inNode == eME_SnakeBNode)
        return fromCard(desired.mInputSource49To96, 1) ? kSecondOptionCardNode : inNode;
    return inNode;
}

// The counterpart of GetSubstituteNode: here the inputs come from the stage and the option card's
// node is asked for beside them. -1 means there is none, so check the result before using it as a
// node.
int32_t CME_ConfigInfo::GetSnoopNode(int32_t inNode)
{
    const CME_ConfigDescriptor& desired = sDesiredConfiguration;
    if (inNode == eME_SnakeANode)
        return desired.IsInputs1To48FromStage() && (sFound.mJessek[0] || sFound.mLurren[0])
                   ? eME_YarrikNode
                   : -1;
    if (inNode == eME_SnakeBNode)
        return !IsOrvendMirrorActive() && desired.IsInputs49To96FromStage() &&
                       desired.mEnableOrvend2 && (sFound.mJessek[1] || sFound.mLurren[1])
                   ? kSecondOptionCardNode
                   : -1;
    return -1;
}

bool CME_ConfigInfo::IOAllowedUpToNode(int32_t inNode, int32_t inNumDSPs)
{
    // With 8 DSPs, nodes 0 to 6 are allowed and node 7 is not.
    return inNode + 1 < inNumDSPs;
}
