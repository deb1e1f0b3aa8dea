#include "Mixcore/FXMgr/FX_DSPCardList.h"

#include "IPC/IPC_MessageClasses.h"
#include "LSCmn/Cmn_Assert.h"

#include <cstring>
#include <string>

namespace
{
// Reports the failed expression; false.
bool Refuse(const char* inExpression)
{
    return Cmn_Assert::FailedVerify(inExpression, __FILE__, __LINE__);
}
} // namespace

FX_DSPCardList::FX_DSPCardList(const FX_DSPLibrary& inLibrary) : mLibrary(inLibrary) {}

bool FX_DSPCardList::RequestCardInfo(const FX_PostToHost& inPost)
{
    IPC_MessageClass_DSPCardInfo message(IPC_MessageClass_DSPCardInfo::eRequestInfo);
    return inPost(message);
}

bool FX_DSPCardList::ReserveDSP(bool inReserve, int32_t inCard, int32_t inDSP,
                                const FX_PostToHost& inPost) const
{
    const auto cardIndex = static_cast<size_t>(inCard - 1);
    if (inCard < 1 || cardIndex >= size())
        return Refuse("cardIndex < size()");
    const auto DSPIndex = static_cast<size_t>(inDSP - 1);
    if (inDSP < 1 || DSPIndex >= (*this)[cardIndex]->GetDSPList().size())
        return Refuse("DSPIndex < (*this)[cardIndex]->GetDSPList().size()");
    IPC_MessageClass_DSPCardInfo message(IPC_MessageClass_DSPCardInfo::eReserveDSP);
    message.Put(static_cast<uint8_t>(inReserve ? 1 : 0));
    message.Put(static_cast<uint32_t>(cardIndex));
    message.Put(static_cast<uint32_t>(DSPIndex));
    return inPost(message);
}

FX_Card& FX_DSPCardList::CardAt(size_t inIndex, bool& ioChanged)
{
    if (inIndex >= size())
    {
        push_back(std::make_unique<FX_Card>());
        ioChanged = true;
    }
    return *(*this)[inIndex];
}

bool FX_DSPCardList::BuildFromLibrary(int32_t inPartition)
{
    QelCard* card = nullptr;
    if (mLibrary.mGetCardList(&card) != eQelNoErr)
        return Refuse("GetCardList(&card) == eQelNoErr");
    bool changed = false;
    for (size_t i = 0; card; ++i)
    {
        std::vector<FX_DSP>& dsps = CardAt(i, changed).GetDSPList();
        uint32_t dspCount = 0;
        if (mLibrary.mGetNumDSPsOnCard(card, &dspCount) != eQelNoErr)
            return Refuse("QelGetNumDSPsOnCard(card, &dspCount) == eQelNoErr");
        QelDSP* dsp = nullptr;
        if (mLibrary.mGetFirstDSPOnCard(card, &dsp) != eQelNoErr)
            return Refuse("QelGetFirstDSPOnCard(card, &dsp) == eQelNoErr");
        for (size_t d = 0; d < dspCount && dsp; ++d)
        {
            if (d >= dsps.size())
                dsps.emplace_back();
            int32_t node = 0;
            if (mLibrary.mGetNodeNumber(dsp, &node) != eQelNoErr)
                return Refuse("Kuv_TDM2_GetNodeNumber(dsp, &nodeNumber) == eQelNoErr");
            QelClientRecord* client = nullptr;
            if (mLibrary.mGetDSPClient(dsp, &client) != eQelNoErr)
                return Refuse("QelGetDSPClient(dsp, &client) == eQelNoErr");
            uint8_t info[256] = {};
            if (node <= inPartition && client &&
                mLibrary.mGetDSPCodeInfo(dsp, eQelCodeInfo_Name, info) == eQelNoErr)
            {
                dsps[d].SetName(
                    std::string(reinterpret_cast<const char*>(info + 1), info[0]).c_str());
                dsps[d].SetUsedByConsole(1);
            }
            if (mLibrary.mGetNextDSP(&dsp) != eQelNoErr)
                return Refuse("QelGetNextDSP(&dsp) == eQelNoErr");
        }
        if (mLibrary.mGetNextCard(&card) != eQelNoErr)
            return Refuse("QelGetNextCard(&card) == eQelNoErr");
    }
    return true;
}

bool FX_DSPCardList::Update(const IPC_MessageClass_DSPCardInfo& inMessage)
{
    int32_t partition = 0;
    if (mLibrary.mGetPartition(&partition) != eQelNoErr)
        return Refuse("Kuv_TDM2_GetPartition(&partition) == eQelNoErr");
    bool changed = false;
    if (!mBuilt)
    {
        mBuilt = true;
        changed = true;
        BuildFromLibrary(partition);
    }
    if (!inMessage.CheckIntegrity())
        return Refuse("message->CheckIntegrity()"), Refuse("msg != 0");
    int32_t cookie = 0;
    uint32_t cardCount = 0;
    if (!inMessage.Get(cookie, &cardCount))
        return Refuse("msg->Get(cookie, &cardCount)");
    if (cardCount < size())
        return Refuse("cardCount >= size()");
    for (size_t i = 0; i < cardCount; ++i)
    {
        FX_Card& card = CardAt(i, changed);
        const char* newName = nullptr;
        if (!inMessage.GetString(cookie, newName))
            return Refuse("msg->GetString(cookie, newName)");
        if (card.GetName() != newName)
        {
            card.SetName(newName);
            changed = true;
        }
        uint32_t dspCount = 0;
        if (!inMessage.Get(cookie, &dspCount))
            return Refuse("msg->Get(cookie, &dspCount)");
        std::vector<FX_DSP>& dsps = card.GetDSPList();
        if (dspCount != dsps.size())
            changed = true;
        if (dspCount < dsps.size())
        {
            Refuse("dspCount >= dspList.size()");
            dsps.resize(dspCount);
        }
        for (size_t j = 0; j < dspCount; ++j)
        {
            if (j >= dsps.size())
            {
                dsps.emplace_back();
                changed = true;
            }
            FX_DSP& dsp = dsps[j];
            uint32_t node = 0;
            uint8_t inUse = 0;
            uint8_t reserved = 0;
            const char* name = nullptr;
            const char* clientName = nullptr;
            uint32_t percent = 0;
            if (!inMessage.Get(cookie, &node))
                return Refuse("msg->Get(cookie, &nodeNumber)");
            if (!inMessage.Get(cookie, &inUse))
                return Refuse("msg->Get(cookie, &inUse)");
            if (!inMessage.Get(cookie, &reserved))
                return Refuse("msg->Get(cookie, &reserved)");
            if (!inMessage.GetString(cookie, name))
                return Refuse("msg->GetString(cookie, newName)");
            if (!inMessage.GetString(cookie, clientName))
                return Refuse("msg->GetString(cookie, newClientName)");
            if (!inMessage.Get(cookie, &percent))
                return Refuse("msg->Get(cookie, &percent)");
            auto store = [&changed](bool inDiffers, auto inSet)
            {
                if (inDiffers)
                {
                    inSet();
                    changed = true;
                }
            };
            store(dsp.IsInUse() != (inUse != 0), [&] { dsp.SetInUse(inUse != 0); });
            store(dsp.IsReserved() != (reserved != 0), [&] { dsp.SetReserved(reserved != 0); });
            store(dsp.GetClientName() != clientName, [&] { dsp.SetClientName(clientName); });
            store(dsp.GetPercent() != percent, [&] { dsp.SetPercent(percent); });
            // The console's own DSPs keep the name of the console's code.
            if (static_cast<int32_t>(node) > partition)
                store(dsp.GetName() != name, [&] { dsp.SetName(name); });
        }
    }
    return changed;
}
