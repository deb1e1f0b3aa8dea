// The console's operations on strips as a whole (the user's reset, clearing names, flattening
// graphic EQs, the selection and the solo source) and the texts by which messages, lists and the
// effect rack name a strip, a matrix source or the strip that uses a plug-in. Every read goes
// through GetImageValue, so a client copy builds the same texts as the data model.
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"

namespace
{
// Carries out operations on one strip or on the whole selection and builds the texts that name
// strips and sources. The operations share one walk over a side, inputs or masters, and mostly ask
// CheckStripSettingAgainstMode whether one strip or the selection is meant. They change strips
// through request properties, while the graphic EQs are reset directly. The text functions build
// on each other: BuildStripText joins linked pairs and adds the options, and the matrix source
// names and effect patch texts put their own endings on its result.
constexpr int32_t kStripTextStereoSuffix = 1;
// The options are bits and can be combined: 6 asks for the default name and for quotes.
constexpr int32_t kStripTextDefaultName = 2;
constexpr int32_t kStripTextQuoted = 4;
// Matrix sources: none, the three mains, then groups and auxes, then the user sources.
constexpr int32_t kFirstBusSource = 4;
// Leaves sources 4 to 27 for the buses, 24 in all, which fits 8 groups with 16 auxes as well as 16
// group sides with 8 auxes.
constexpr int32_t kFirstUserSource = 28;
constexpr int32_t kMaximumMatrixSource = 35;
} // namespace

// The strips of a side: the input strips in use, or the master strips in bank order.
template <class F>
static void ForEachStripOfSide(DM_SharedConsole& inConsole, bool inInputSide, F&& inVisit)
{
    // Both walks count from 1 and stop at the first null, so the visitor sees only strips in use.
    // It cannot end the walk early.
    if (inInputSide)
    {
        for (int32_t nth = 1; DM_InputStrip* strip = inConsole.mStrips.GetNthInputStrip(nth); ++nth)
            inVisit(*strip);
        return;
    }
    for (int32_t nth = 1; DM_Strip* strip = inConsole.GetNthMasterStrip(nth); ++nth)
        inVisit(*strip);
}

// Resets the given strip, or all selected strips on its side if the strip belongs to a selection
// of several. The reset itself is only requested here, by setting mResetRequest, after a message
// has named what is to be reset.
void DM_SharedConsole::ResetStrip(DM_Strip* inStrip)
{
    if (!Cmn_VERIFY(inStrip))
        return;
    const bool inputSide = inStrip->GetStripType().IsAnInput();
    Cmn_String message;
    if (!CheckStripSettingAgainstMode(inStrip))
    {
        message = inputSide ? "resetting input strip " : "resetting output strip ";
        message += GetDisplayName(inStrip->GetStripType()).Quote('"');
        mDMMessenger.SendTextMessage(message, kClientMask_DataModel);
        inStrip->mResetRequest.RequestSetValue(true);
        return;
    }
    message.Printf("resetting %d %s strips", CountSelectedStrips(inputSide),
                   inputSide ? "input" : "output");
    mDMMessenger.SendTextMessage(message, kClientMask_DataModel);
    // Each strip's own selection state decides here, and the given strip is reached by the same
    // walk, as it must be selected to get this far.
    ForEachStripOfSide(*this, inputSide,
                       [&](DM_Strip& inSelected)
                       {
                           if (GetImageValue(inSelected.mIsSelected))
                               inSelected.mResetRequest.RequestSetValue(true);
                       });
}

// Follows the same rule as ResetStrip for one strip or the selection, and clears a name by
// requesting an empty one.
void DM_SharedConsole::ClearStripName(DM_Strip* inStrip)
{
    if (!Cmn_VERIFY(inStrip))
        return;
    if (!CheckStripSettingAgainstMode(inStrip))
    {
        inStrip->mName.RequestSetValue(DM_Name<16>());
        return;
    }
    ForEachStripOfSide(*this, inStrip->GetStripType().IsAnInput(),
                       [&](DM_Strip& inSelected)
                       {
                           if (GetImageValue(inSelected.mIsSelected))
                               inSelected.mName.RequestSetValue(DM_Name<16>());
                       });
}

// Flattens the EQs assigned to the strip, or to all selected audio masters if it is one of
// several. The select-button mode plays no part in this choice.
void DM_SharedConsole::ResetStripGEQs(DM_AudioMasterStrip* inStrip)
{
    if (!Cmn_VERIFY(inStrip))
        return;
    const auto flatten = [this](const DM_AudioMasterStrip& inMaster)
    {
        const DM_31BandEQsAssigned assigned = GetImageValue(inMaster.m31BandEQsAssigned);
        // EQ numbers count from 1, so number 1 is element 0. A side whose number lies outside the
        // range is passed over, which also keeps the array index in bounds.
        for (int32_t number : {assigned.GetLeftSideEQNum(), assigned.GetRightSideEQNum()})
            if (number >= 1 && number <= CME_HWEnvironment::cMaxNumberGEQs)
                m31BandEQs[number - 1].Reset(false);
    };
    if (!GetImageValue(inStrip->mIsSelected) ||
        GetImageValue(mConsoleCounters[cDM_SelectedOutputsCounter]) == 1)
    {
        flatten(*inStrip);
        return;
    }
    for (int32_t nth = 1; DM_AudioMasterStrip* strip = mStrips.GetNthAudioMasterStrip(nth); ++nth)
        if (GetImageValue(strip->mIsSelected))
            flatten(*strip);
}

// First means lowest in the side's walking order, which for masters is the bank order. The result
// is null if nothing on the side is selected.
DM_Strip* DM_SharedConsole::GetFirstSelectedStrip(bool inInputSide)
{
    DM_Strip* first = nullptr;
    ForEachStripOfSide(*this, inInputSide,
                       [&](DM_Strip& inStrip)
                       {
                           // The walk goes on after a match, so the null test is what keeps a
                           // later strip from replacing the first.
                           if (first == nullptr && GetImageValue(inStrip.mIsSelected))
                               first = &inStrip;
                       });
    return first;
}

// Counts by walking the strips instead of reading the console counters; a selected strip adds 1
// and another adds 0.
int32_t DM_SharedConsole::CountSelectedStrips(bool inInputSide)
{
    int32_t count = 0;
    ForEachStripOfSide(*this, inInputSide,
                       [&](DM_Strip& inSelected)
                       { count += GetImageValue(inSelected.mIsSelected); });
    return count;
}

// The three keep flags work separately: a strip stays selected if its side is kept, or if targets
// are kept and it is the last target of its own side.
void DM_SharedConsole::DeselectStrips(bool inKeepInputs, bool inKeepOutputs, bool inKeepTargets)
{
    // Both targets are read once ahead of the loop, so all strips are compared with the same pair
    // even while requests go out.
    const DM_StripType inputTarget = GetImageValue(mLastInputTarget);
    const DM_StripType outputTarget = GetImageValue(mLastOutputTarget);
    for (int32_t nth = 1; DM_Strip* strip = GetNthStrip(nth); ++nth)
    {
        if (!GetImageValue(strip->mIsSelected))
            continue;
        const DM_StripType type = strip->GetStripType();
        const bool input = type.IsAnInput();
        if ((input && inKeepInputs) || (!input && inKeepOutputs) ||
            (inKeepTargets && type == (input ? inputTarget : outputTarget)))
            continue;
        // Goes through the strip's selection request and leaves mIsSelected alone, and strips that
        // were not selected get no request.
        strip->mSelectionRequest.RequestSetValue(DM_MakeSelectionRequest(false, true));
    }
}

// Gives a strip only in solo-in-place with exactly one input soloed. A null result has two
// meanings, which outNotSingle separates: true if a solo is on that can't be followed as one
// strip, false if none was found. Both out pointers may be null.
DM_Strip* DM_SharedConsole::GetSingleSoloedStrip(bool* outUnused, bool* outNotSingle)
{
    if (outUnused != nullptr)
        *outUnused = false;
    if (outNotSingle != nullptr)
        *outNotSingle = false;
    // Shared exit for the cases with a solo but no single strip, so the flag and the null result
    // stay together.
    const auto notSingle = [outNotSingle]() -> DM_Strip*
    {
        if (outNotSingle != nullptr)
            *outNotSingle = true;
        return nullptr;
    };
    // Key listen outranks the strips, so it ends the search even if exactly one input is soloed.
    if (GetImageValue(mKeyListenIsSolod))
        return notSingle();
    const auto soloed = [](const DM_Strip& inStrip)
    {
        return inStrip.IsSoloed() || inStrip.IsSoloedImplicitly();
    };
    // In this mode only the inputs are searched, and the second soloed one ends the search.
    // Implied solos count like direct ones.
    if (GetSoloOperationType() == eSoloOperationType_SoloInPlace)
    {
        DM_Strip* single = nullptr;
        for (int32_t nth = 1; DM_InputStrip* strip = mStrips.GetNthInputStrip(nth); ++nth)
        {
            if (!soloed(*strip))
                continue;
            if (single != nullptr)
                return notSingle();
            single = strip;
        }
        return single;
    }
    // Listening on the solo bus follows no single strip.
    for (int32_t nth = 1; DM_InputStrip* strip = mStrips.GetNthInputStrip(nth); ++nth)
        if (soloed(*strip))
            return notSingle();
    for (int32_t nth = 1; DM_AudioMasterStrip* strip = mStrips.GetNthAudioMasterStrip(nth); ++nth)
        if (soloed(*strip))
            return notSingle();
    return nullptr;
}

// Builds the text from the name, then the quotes, the default name and the stereo ending as the
// options ask. The unnamed second parameter has no effect. A none strip fails the check and gives
// an empty text.
Cmn_String DM_SharedConsole::BuildStripText(DM_StripType inStrip, int32_t, int32_t inOptions) const
{
    if (!Cmn_VERIFY(!inStrip.IsNone()))
        return Cmn_String();
    const bool quoted = (inOptions & kStripTextQuoted) != 0;
    const bool withDefault = (inOptions & kStripTextDefaultName) != 0;
    Cmn_String text;
    Cmn_String defaultName;
    bool named = false;
    DM_StripType partner;
    bool isFirstSide = true;
    const bool linked = GetLinkedPartnerStrip(inStrip, partner, isFirstSide);
    if (linked)
    {
        // Puts the pair in its own order, so asking for either side gives the same text.
        const DM_StripType first = isFirstSide ? inStrip : partner;
        const DM_StripType second = isFirstSide ? partner : inStrip;
        const Cmn_String firstName = GetDisplayName(first);
        const Cmn_String secondName = GetDisplayName(second);
        // The second side adds only its number, counted from 1, so index 3 is written as 4. The
        // mains get their full default name instead of a number.
        defaultName = GetDefaultName(first) + "-";
        if (second.GetType() == eStripType_Output_LCR)
            defaultName += GetDefaultName(second);
        else
            defaultName += second.GetIndex() + 1;
        // One changed name is enough to make the pair count as named; the text then joins both
        // display names, even if one is still the default.
        named = firstName != GetDefaultName(first) || secondName != GetDefaultName(second);
        text = named ? firstName + "-" + secondName : defaultName;
    }
    else
    {
        text = GetDisplayName(inStrip);
        defaultName = GetDefaultName(inStrip);
        named = text != defaultName;
    }
    // Quotes and the bracketed default apply only to a named strip, as the default would otherwise
    // appear twice. Quoting comes first so that the brackets stay outside the quotes.
    if (named)
    {
        if (quoted)
            text.Quote('"');
        if (withDefault)
            text += Cmn_String(" (") + defaultName + ")";
    }
    // A linked pair counts as stereo even if the strip itself is mono.
    if ((inOptions & kStripTextStereoSuffix) != 0)
        text += linked || IsStereo(inStrip) ? " - stereo" : " - mono";
    return text;
}

void DM_SharedConsole::FormatStripText(Cmn_String& outText, DM_StripType inStrip,
                                       int32_t inOptions) const
{
    // The default name is added whatever the caller asks for; the other options pass through
    // unchanged.
    outText = BuildStripText(inStrip, 0, inOptions | kStripTextDefaultName);
}

// Names the source of one send on a matrix or ZK strip. Bad indices give an empty text and leave
// outIsOn unwritten. outIsValid starts as true and turns false only for a raw input whose hardware
// is absent, and the label is still returned then.
Cmn_String DM_SharedConsole::GetMatrixSourceName(bool inMatrixNotZK, int32_t inStripIndex,
                                                 int32_t inSourceIndex, bool* outIsOn,
                                                 bool* outIsValid) const
{
    if (outIsValid != nullptr)
        *outIsValid = true;
    const EStripType kind = inMatrixNotZK ? eStripType_Output_Matrix : eStripType_Output_ZK;
    if (!Cmn_VERIFY(inStripIndex >= 0 && inStripIndex < cMaxNumberMatrixOutputStrips &&
                    inSourceIndex >= 0 && inSourceIndex < cNumberMatrixSends))
        return Cmn_String();
    const auto* strip =
        static_cast<const DM_MatrixMasterStrip*>(FindStrip(DM_StripType(kind, inStripIndex)));
    const DM_MatrixSend& send = strip->mSends[inSourceIndex];
    if (outIsOn != nullptr)
        *outIsOn = GetImageValue(send.mIsOn);
    const int32_t source = GetImageValue<int32_t>(send.mSource);
    // Also catches numbers past the last user source, which would otherwise lead to a strip index
    // above 7 further down.
    if (source <= 0 || source > kMaximumMatrixSource)
        return Cmn_String("None");
    if (source < kFirstBusSource)
        return GetDisplayName(DM_StripType(eStripType_Output_LCR, source - 1));
    if (source < kFirstUserSource)
    {
        // Source 14 is bus 10. With 16 auxes that is the aux at index 10 - 8 = 2; otherwise it is
        // the group at index 10 / 2 = 5, and the even number makes it the left side.
        const int32_t bus = source - kFirstBusSource;
        if (GetImageValue(mConfiguration).GetNumberAuxes() == 16)
            return bus < 8 ? GetDisplayName(DM_StripType(eStripType_Output_Group, bus))
                           : GetDisplayName(DM_StripType(eStripType_Output_Aux, bus - 8));
        // Eight stereo groups take two sources each.
        if (bus >= 16)
            return GetDisplayName(DM_StripType(eStripType_Output_Aux, bus - 16));
        return GetDisplayName(DM_StripType(eStripType_Output_Group, bus / 2)) +
               (bus % 2 == 0 ? "-L" : "-R");
    }
    Cmn_String text;
    text.Printf("User %d", source - kFirstUserSource + 1);
    // User sources belong to the strips of the same kind by number, not to the strip being asked
    // about: source 30 is User 3 and is read from the strip at index 2.
    const auto* owner = static_cast<const DM_MatrixMasterStrip*>(
        FindStrip(DM_StripType(kind, source - kFirstUserSource)));
    const DM_ExternalSource user = GetImageValue(owner->mUserSource);
    if (!user.IsRawInputNotStrip())
    {
        // A source with nothing assigned keeps the plain user text; otherwise the strip's text
        // replaces it, with the side added for a stereo strip.
        const DM_StripType userStrip = user.GetStripType();
        if (userStrip.IsNone())
            return text;
        text = BuildStripText(userStrip, 0, 0);
        if (IsStereo(userStrip))
            text += user.IsLeftSide() ? "-L" : "-R";
        return text;
    }
    if (user.IsNone())
        return text;
    const DM_PatchBayIO input = user.GetRawInput();
    if (!input.IsHardwarePresent() && outIsValid != nullptr)
        *outIsValid = false;
    // The same input is given as both ends of the range, so the label covers a single input.
    return DM_PatchBayIO::FormatRangeLabel(input, input, false, false, false);
}

// Gives an ending to put behind a plug-in's name, which is why the texts begin with a dash. It is
// empty if the patch has no defined input, except that the monitor feed is named without a strip.
Cmn_String DM_SharedConsole::DescribeEffectPatch(const DM_EffectPatch& inPatch) const
{
    const DM_StripType input = inPatch.GetInputStripType();
    if (input.IsNone())
    {
        if (inPatch.GetInputType() == eEffectsPatchInput_Monitor)
            return Cmn_String(" - fed by Monitor");
        return Cmn_String();
    }
    if (!inPatch.IsInputDefined())
        return Cmn_String();
    Cmn_String name;
    FormatStripText(name, input, kStripTextQuoted);
    switch (inPatch.GetInputType())
    {
    case eEffectsPatchInput_Insert:
    {
        Cmn_String text = Cmn_String(" - used by ") + name + " Insert ";
        // Slots count from 0 and are shown from 1; a negative slot shows a question mark in place
        // of the number.
        const int32_t slot = inPatch.GetInsertSlot();
        if (slot >= 0)
            text += slot + 1;
        else
            text += "?";
        return text;
    }
    case eEffectsPatchInput_StripFeed:
    {
        const auto* strip = static_cast<const DM_AudioStrip*>(FindStrip(input));
        // The point shown is the strip's present direct-out setting, read when the text is built,
        // so the text goes out of date if that setting changes.
        const int32_t point = GetImageValue<int32_t>(strip->mDirectOutPickOffPoint);
        return Cmn_String(" - fed by \"") + name + " - " +
               GetPickOffPointName(input, point, false, false) + "\"";
    }
    default:
        return Cmn_String(" - fed by \"") + name + "\"";
    }
}
