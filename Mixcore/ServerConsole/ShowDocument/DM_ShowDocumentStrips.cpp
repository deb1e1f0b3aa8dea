// "All Strips": one storage per strip in use, kind by kind, each the strip's own records; and on
// reading, which channels are in use and stereo, the input strip layout, and the cross-fades that
// ran when the show was saved.
#include "LSCmn/Cmn_TraceGather.h"
#include "Mixcore/Public/Console/DM_MonoStereoManager.h"
#include "Mixcore/ServerConsole/ShowDocument/DM_ShowDocumentFields.h"
#include "Mixcore/ServerConsole/ShowDocument/DM_ShowDocumentParts.h"
#include "Mixcore/StripRecords/DM_StripLoadContext.h"
#include "Shared/LS_ShowFile.h"

#include <algorithm>

namespace
{
constexpr int32_t kChannels = cMaxNumberMicLineInputStrips;
constexpr int32_t kLayoutPlaces = cInputStripLayoutSize;

// The kinds after the channels, in the document's order.
struct StripKind
{
    EStripType mType;
    const char* mKey;
    // Read from files that lack mKey.
    const char* mOlderKey;
};
const StripKind kOtherKinds[] = {
    {eStripType_Input_FXReturn, kP_STORAGE_FX_RETURN_STRIPS, nullptr},
    {eStripType_Output_Aux, kP_STORAGE_AUX_STRIPS, nullptr},
    {eStripType_Output_Group, kP_STORAGE_GROUP_STRIPS, nullptr},
    {eStripType_Output_Matrix, kP_STORAGE_MATRIX_STRIPS_V2_5, kP_STORAGE_MATRIX_STRIPS},
    {eStripType_Output_ZK, kP_STORAGE_ZK_STRIPS_V2_5, kP_STORAGE_ZK_STRIPS},
    {eStripType_Output_LCR, kP_STORAGE_LCR_STRIPS, nullptr},
    {eStripType_VCA, kP_STORAGE_VCA_STRIPS, nullptr},
};

void WriteKind(DM_ServerConsole& inConsole, St_Storage& outStrips, EStripType inType,
               const char* inKey)
{
    auto& array = *outStrips.ProvideElement<St_Array<St_Storage>>(inKey);
    array.SetSize(static_cast<uint32_t>(inConsole.GetNumberStrips(inType)));
    for (uint32_t i = 0; i < array.GetSize(); ++i)
        DM_StripPersist::Write(*inConsole.GetStrip(DM_StripType(inType, static_cast<int32_t>(i))),
                               array[i]);
}

St_Storage& AllStrips(St_Storage& outDocument)
{
    return *outDocument.ProvideElement<St_Storage>(kP_STORAGE_ALL_STRIPS);
}

// What a stored channel's records say of it: its stereo switch, the first byte of "Strip".
bool IsStoredStereo(const St_Storage& inStrip)
{
    DM_DocumentReader reader(inStrip, kP_STORAGE_STRIP);
    bool stereo = false;
    reader.Bool(stereo);
    return stereo;
}

// The channels a load puts in use, each mono or stereo, within the configuration's channel units
// (a stereo channel takes two).
class ChannelPlan
{
public:
    explicit ChannelPlan(int32_t inUnits) : mUnits(std::clamp(inUnits, 0, kChannels)) {}

    // Channel inIndex in use; false (and nothing more in use) when it does not fit.
    bool Use(int32_t inIndex, bool inStereo)
    {
        const int32_t need = inStereo ? 2 : 1;
        if (mFull || inIndex < 0 || inIndex >= kChannels || mUsed + need > mUnits)
        {
            mFull = true;
            return false;
        }
        mStereo[inIndex] = inStereo;
        mUsed += need;
        mInUse = std::max(mInUse, inIndex + 1);
        return true;
    }
    // The channels after the stored ones are mono, in use while units remain.
    void FillMono()
    {
        while (!mFull && mInUse < kChannels && mUsed < mUnits)
            Use(mInUse, false);
    }
    int32_t GetInUse() const { return mInUse; }
    bool IsStereo(int32_t inIndex) const { return inIndex < mInUse && mStereo[inIndex]; }

private:
    int32_t mUnits;
    int32_t mUsed = 0;
    int32_t mInUse = 0;
    bool mFull = false;
    bool mStereo[kChannels] = {};
};

// A new channel of an old one's side; false (reported) when the convertor does not map it.
bool MapSide(const DM_MicLineConvertor& inConvertor, int32_t inOld, bool inLeft, int32_t& outNew)
{
    bool isLeft = true;
    if (!inConvertor.OldToNewStripSide(inOld, inLeft, outNew, isLeft))
        return Cmn_Assert::FailedVerify(
            "inConvertor->OldToNewStripSide(readStripIndex, true, mapStripIndex, mapIsLeftSide)",
            __FILE__, __LINE__);
    return outNew >= 0 || Cmn_Assert::FailedVerify("mapStripIndex >= 0", __FILE__, __LINE__);
}

// Step 1 of reading the strips: the channels in use and their stereo switches.
int32_t PlanChannels(DM_ServerConsole& ioConsole, const St_Array<St_Storage>* inStored,
                     const DM_LoadContext& inContext)
{
    ChannelPlan plan(inContext.mCurrentConfig->mNumChannels);
    const int32_t stored =
        inStored != nullptr ? std::min<int32_t>(inStored->GetSize(), kChannels) : 0;
    const DM_MicLineConvertor* convertor = inContext.mConvertor;
    for (int32_t old = 0; old < stored; ++old)
    {
        if (convertor == nullptr)
        {
            if (!plan.Use(old, IsStoredStereo((*inStored)[old])))
                break;
            continue;
        }
        const int32_t type = convertor->GetConversionType(old);
        int32_t left = -1;
        int32_t right = -1;
        switch (type)
        {
        case eConversionType_JoinSecond:
            break;
        case eConversionType_JoinFirst:
            if (MapSide(*convertor, old, true, left))
                plan.Use(left, true);
            break;
        case eConversionType_Split:
            if (MapSide(*convertor, old, true, left) && MapSide(*convertor, old, false, right))
            {
                plan.Use(left, false);
                plan.Use(right, false);
            }
            break;
        case eConversionType_RemainMono:
        case eConversionType_RemainStereo:
            if (MapSide(*convertor, old, true, left))
                plan.Use(left, type == eConversionType_RemainStereo);
            break;
        default:
            Cmn_Assert::FailedVerify(
                "type == eConversionType_RemainMono || type == eConversionType_RemainStereo",
                __FILE__, __LINE__);
            break;
        }
    }
    plan.FillMono();
    for (int32_t channel = 0; channel < kChannels; ++channel)
        ioConsole.mStrips.mMicLineStrips[channel].mIsStereo.RequestSetValue(plan.IsStereo(channel));
    ioConsole.mNumberChannels.RequestSetValue(plan.GetInUse());
    return plan.GetInUse();
}

// The layout the document stores, as channel places (none for -1).
DM_InputStripLayout StoredLayout(const St_Array<St_Int32>& inPlaces)
{
    DM_InputStripLayout layout;
    const int32_t places = std::min<int32_t>(inPlaces.GetSize(), kLayoutPlaces);
    for (int32_t place = 0; place < places; ++place)
    {
        const int32_t channel = inPlaces[static_cast<uint32_t>(place)].mValue;
        if (channel >= 0 && channel < kChannels)
        {
            layout.mStrips[place] = DM_StripType(eStripType_Input_MicLine, channel);
            layout.SetLastUsedIndex(place);
        }
    }
    return layout;
}

// The stored places of the channels in use; the channels in use the places do not hold follow
// the last placed one.
DM_InputStripLayout RebuildLayout(const DM_InputStripLayout& inStored, int32_t inInUse)
{
    DM_InputStripLayout layout;
    bool placed[kChannels] = {};
    int32_t lastRealStripIndex = -1;
    for (int32_t place = 0; place < kLayoutPlaces; ++place)
    {
        const DM_StripType strip = inStored.mStrips[place];
        if (strip.GetType() != eStripType_Input_MicLine || strip.GetIndex() >= inInUse ||
            placed[strip.GetIndex()])
            continue;
        layout.mStrips[place] = strip;
        placed[strip.GetIndex()] = true;
        lastRealStripIndex = place;
    }
    int32_t i = 1;
    for (int32_t channel = 0; channel < inInUse; ++channel)
    {
        if (placed[channel])
            continue;
        const int32_t place = lastRealStripIndex + i++;
        if (!(place >= 0 && place < kLayoutPlaces))
        {
            Cmn_Assert::FailedVerify("lastRealStripIndex + i >= 0 && lastRealStripIndex + i < "
                                     "cInputStripLayoutSize",
                                     __FILE__, __LINE__);
            break;
        }
        layout.mStrips[place] = DM_StripType(eStripType_Input_MicLine, channel);
    }
    for (int32_t place = kLayoutPlaces - 1; place >= 0; --place)
        if (!layout.mStrips[place].IsNone())
        {
            layout.SetLastUsedIndex(place);
            break;
        }
    return layout;
}

// Step 2: the layout, then the channels' places on the DSPs.
void ReadInputStripLayout(DM_ServerConsole& ioConsole, const St_Storage& inDocument,
                          const DM_LoadContext& inContext, int32_t inInUse)
{
    DM_InputStripLayout stored;
    const auto* places = inDocument.FindElement<St_Array<St_Int32>>(kP_STORAGE_INPUT_STRIP_LAYOUT);
    if (places != nullptr)
        stored = StoredLayout(*places);
    else
        for (int32_t channel = 0; channel < inInUse; ++channel)
            stored.mStrips[channel] = DM_StripType(eStripType_Input_MicLine, channel);
    DM_InputStripLayout layout = stored;
    if (inContext.mConvertor == nullptr ||
        !ioConsole.ConvertInputLayoutOldToNew(layout, inContext.mConvertor))
        layout = RebuildLayout(stored, inInUse);
    // No fader holds a channel while a show loads, so the layout is set without the bank-safe
    // keeper (which would look for the channels the show adds in the old layout).
    if (ioConsole.VerifyInputLayoutConsistency(layout))
        ioConsole.mInputStripLayout.RequestSetValue(layout);
    else
    {
        Cmn_Assert::FailedVerify("VerifyInputLayoutConsistency(layout)", __FILE__, __LINE__);
        ioConsole.ResetInputStripLayout();
    }
    DM_MonoStereoManager::Apply(inContext.mCurrentConfig->mNumChannels);
}

DM_StripLoadContext StripContext(const DM_LoadContext& inContext)
{
    DM_StripLoadContext context;
    context.mLoadKind = inContext.mOperation;
    context.mVersion = inContext.mFileVersion;
    context.mStoredConfig = &inContext.mFileConfig;
    context.mCurrentConfig = *inContext.mCurrentConfig;
    context.mSkipSolo = inContext.mFromFile ? 1 : 0;
    return context;
}

void ReadChannel(DM_ServerConsole& ioConsole, St_Storage& inStored, int32_t inChannel,
                 int32_t inMode, DM_StripLoadContext& ioContext)
{
    if (inChannel >= 0 && inChannel < ioConsole.GetNumberStrips(eStripType_Input_MicLine))
        DM_StripPersist::Read(ioConsole.mStrips.mMicLineStrips[inChannel], inStored, inMode,
                              ioContext);
}

// "  Vocal 1 - smS-*": the name, then stereo (s) or mono (m), muted (M), soloed (S), recall
// safe (R) and selected (*), each a '-' when off.
Cmn_String ChannelLine(DM_MicLineInputStrip& inStrip)
{
    char flags[6] = {
        inStrip.mIsStereo.GetValue() ? 's' : 'm',   inStrip.mIsMuted.GetValue() ? 'M' : '-',
        inStrip.mIsSoloed.GetValue() ? 'S' : '-',   inStrip.mIsAutoIsolated.GetValue() ? 'R' : '-',
        inStrip.mIsSelected.GetValue() ? '*' : '-', '\0'};
    // A name of 16 characters fills its field without an end.
    Cmn_String line;
    line.Printf("%10.16s - %s\n", inStrip.mName.GetValue().mText, flags);
    return line;
}

// Step 3: the stored channels into the channels in use.
void ReadChannels(DM_ServerConsole& ioConsole, St_Array<St_Storage>& inStored,
                  DM_LoadContext& ioContext)
{
    DM_StripLoadContext context = StripContext(ioContext);
    const int32_t stored = std::min<int32_t>(inStored.GetSize(), kChannels);
    const DM_MicLineConvertor* convertor = ioContext.mConvertor;
    for (int32_t old = 0; old < stored; ++old)
    {
        St_Storage& strip = inStored[static_cast<uint32_t>(old)];
        if (convertor == nullptr)
        {
            ReadChannel(ioConsole, strip, old, eStripReadMode_Same, context);
            continue;
        }
        int32_t left = -1;
        int32_t right = -1;
        bool isLeft = true;
        switch (convertor->GetConversionType(old))
        {
        case eConversionType_JoinFirst:
            if (convertor->OldToNewStripSide(old, true, left, isLeft))
                ReadChannel(ioConsole, strip, left, eStripReadMode_StereoToMono, context);
            break;
        case eConversionType_Split:
            if (convertor->OldToNewStripSide(old, true, left, isLeft))
                ReadChannel(ioConsole, strip, left, eStripReadMode_LeftHalf, context);
            if (convertor->OldToNewStripSide(old, false, right, isLeft))
                ReadChannel(ioConsole, strip, right, eStripReadMode_RightHalf, context);
            break;
        case eConversionType_RemainMono:
        case eConversionType_RemainStereo:
            if (convertor->OldToNewStripSide(old, true, left, isLeft))
                ReadChannel(ioConsole, strip, left, eStripReadMode_Same, context);
            break;
        default:
            break;
        }
    }
    Cmn_TraceGather lines;
    for (int32_t channel = 0; channel < ioConsole.GetNumberStrips(eStripType_Input_MicLine);
         ++channel)
        lines.Add(ChannelLine(ioConsole.mStrips.mMicLineStrips[channel]));
    ioContext.mResultFlags |= static_cast<int32_t>(context.mWarnings);
}

// Step 4: the first stored strips of a kind into its strips in use.
void ReadKind(DM_ServerConsole& ioConsole, const St_Storage& inStrips, const StripKind& inKind,
              DM_LoadContext& ioContext)
{
    auto* stored = inStrips.FindElement<St_Array<St_Storage>>(inKind.mKey);
    if (stored == nullptr && inKind.mOlderKey != nullptr)
        stored = inStrips.FindElement<St_Array<St_Storage>>(inKind.mOlderKey);
    if (stored == nullptr)
        return;
    if (inKind.mType == eStripType_Output_Group && !ioContext.SameBusMode())
        return;
    DM_StripLoadContext context = StripContext(ioContext);
    const int32_t strips =
        std::min<int32_t>(stored->GetSize(), ioConsole.GetNumberStrips(inKind.mType));
    for (int32_t i = 0; i < strips; ++i)
        DM_StripPersist::Read(*ioConsole.GetStrip(DM_StripType(inKind.mType, i)),
                              (*stored)[static_cast<uint32_t>(i)], eStripReadMode_Same, context);
    ioContext.mResultFlags |= static_cast<int32_t>(context.mWarnings);
}
} // namespace

void DM_WriteMicLineStrips(DM_ServerConsole& inConsole, St_Storage& outDocument)
{
    WriteKind(inConsole, AllStrips(outDocument), eStripType_Input_MicLine,
              kP_STORAGE_MICLINE_STRIPS);
}

void DM_WriteOtherStrips(DM_ServerConsole& inConsole, St_Storage& outDocument)
{
    St_Storage& strips = AllStrips(outDocument);
    for (const StripKind& kind : kOtherKinds)
        WriteKind(inConsole, strips, kind.mType, kind.mKey);
    inConsole.WriteCrossFades(inConsole.GetCrossFades(false),
                              *strips.ProvideElement<St_Serial>(kP_STORAGE_ONLINE_XFADE_V2_8));
}

void DM_ReadStrips(DM_ServerConsole& ioConsole, const St_Storage& inDocument,
                   DM_LoadContext& ioContext)
{
    const St_Storage* strips = inDocument.FindElement<St_Storage>(kP_STORAGE_ALL_STRIPS);
    if (strips == nullptr)
        return;
    auto* channels = strips->FindElement<St_Array<St_Storage>>(kP_STORAGE_MICLINE_STRIPS);
    const int32_t inUse = PlanChannels(ioConsole, channels, ioContext);
    ReadInputStripLayout(ioConsole, inDocument, ioContext, inUse);
    if (channels != nullptr)
        ReadChannels(ioConsole, *channels, ioContext);
    for (const StripKind& kind : kOtherKinds)
        ReadKind(ioConsole, *strips, kind, ioContext);
    const DM_ForceOnlineScope online(true);
    ioConsole.ClearCrossFades(false);
    if (St_Serial* glides = strips->FindElement<St_Serial>(kP_STORAGE_ONLINE_XFADE_V2_8))
        ioConsole.ResumeStoredCrossFades(*glides);
}
