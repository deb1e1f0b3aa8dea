// The scripts' control names against the console: every name of the four tables, through the
// strip-control lookup, reaches the strip member that the name describes. The members are listed
// here with every word that names them, so a name that carries a wrong number, a name left out
// and a word no table holds all show.
#include "Mixcore/Public/Strips/DM_StripControlLookup.h"
#include "Mixcore/Public/Strips/DM_StripControlNames.h"
#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <memory>
#include <set>
#include <sstream>

namespace
{
// A member of a strip of kind mKind and the lower-case words that name it, blank-separated; with
// mCount above 1, a family whose member k (0-based) takes k + 1 for "%d" and the EQ band's word
// (hi, himid, lomid, lo) for "%b".
struct Kt_NamedMember
{
    // Table names are lower-cased before they are searched for, so a capital letter in a word here
    // would match nothing. The words are read with a stream, which makes the number of blanks
    // between them irrelevant.
    const char* mWords;
    // The lookup is asked about strip 0 of this kind, and mMember gets that same strip. The kind
    // therefore has to be one whose class holds the member, because the casts below do not check
    // it.
    EStripType mKind;
    // Has to match the size of the family in the script tables: too small, and a table name finds
    // no member; too large, and a written word turns up in no table. Both end in a failure.
    int32_t mCount;
    // A plain function pointer, so a row can hold a lambda only if it captures nothing. It returns
    // the address of the property, since the test compares identity and not value.
    DM_PropertyBase* (*mMember)(DM_Strip& inStrip, int32_t inK);
};

// These helpers use static_cast, which checks nothing at run time. A row whose mKind is not a
// strip of the target class would give undefined behaviour instead of a failed expectation, so
// kind and helper must be changed together.
DM_AudioStrip& AsAudio(DM_Strip& inStrip)
{
    return static_cast<DM_AudioStrip&>(inStrip);
}
DM_InputStrip& AsInput(DM_Strip& inStrip)
{
    return static_cast<DM_InputStrip&>(inStrip);
}
DM_MicLineInputStrip& AsChannel(DM_Strip& inStrip)
{
    return static_cast<DM_MicLineInputStrip&>(inStrip);
}
DM_MatrixMasterStrip& AsMatrix(DM_Strip& inStrip)
{
    return static_cast<DM_MatrixMasterStrip&>(inStrip);
}
DM_ZKMasterStrip& AsZK(DM_Strip& inStrip)
{
    return static_cast<DM_ZKMasterStrip&>(inStrip);
}
// Maps a 0-based aux number to its pair and its place in the pair. Aux 6 has k = 5, which gives
// pair 5 / 2 = 2 and send 5 % 2 = 1, so mAuxSends[2].mSends[1].
DM_AuxSend& AuxSendOf(DM_Strip& inStrip, int32_t inAux)
{
    return AsInput(inStrip).mAuxSends[inAux / 2].mSends[inAux % 2];
}

constexpr EStripType kCh = eStripType_Input_MicLine;
constexpr EStripType kAux = eStripType_Output_Aux;
constexpr EStripType kMtx = eStripType_Output_Matrix;
constexpr EStripType kZK = eStripType_Output_ZK;

// Wraps an expression over s (the strip) and k (the family index) in a captureless lambda that
// returns its address. Rows with a count of 1 do not use k, hence maybe_unused. The names s and k
// are part of the macro's contract with the rows, and it is undefined again after the second
// table.
#define KT_MEMBER(expr)                                                                            \
    [](DM_Strip& s, [[maybe_unused]] int32_t k) -> DM_PropertyBase*                                \
    {                                                                                              \
        return &(expr);                                                                            \
    }

// Written out, these rows make 201 words. The kinds are varied on purpose-built rows, so the
// lookup is exercised on aux, matrix, ZK, group and LCR strips as well as channels. The linked bus
// pairs have a row apiece because "1_2" cannot be written with "%d". The word "directout" is also
// in the continuous list: it is a switch in the JavaScript tables and a level in the command
// script tables.
const Kt_NamedMember kOnOffMembers[] = {
    {"mute", kCh, 1, KT_MEMBER(s.mIsMuted)},
    {"solo", kCh, 1, KT_MEMBER(s.mIsSoloed)},
    {"select", kCh, 1, KT_MEMBER(s.mIsSelected)},
    {"autoisolate isolate safe", kCh, 1, KT_MEMBER(s.mIsAutoIsolated)},
    {"solosafe", kCh, 1, KT_MEMBER(s.mIsSoloSafe)},
    {"phaseinverted phase", kCh, 1, KT_MEMBER(AsAudio(s).mPhaseIsInverted)},
    {"delay delayin", kAux, 1, KT_MEMBER(AsAudio(s).mDelay.mIsIn)},
    {"inputdirect", kCh, 1, KT_MEMBER(AsInput(s).mInputDirect)},
    {"guessgain guess", kCh, 1, KT_MEMBER(AsInput(s).mIsGuessingGain)},
    {"hpf hpfin", kCh, 1, KT_MEMBER(AsChannel(s).mHPF.mIsIn)},
    {"complim complimin complimon clon cl clin", kCh, 1, KT_MEMBER(AsChannel(s).mCompLim.mIsIn)},
    {"complimsidechainhpfin complimsidechainhpfon clschpfon clschpfin", kCh, 1,
     KT_MEMBER(AsChannel(s).mCompLim.mSidechain.mHPFIsIn)},
    {"complimsidechainlpfon complimsidechainlpfin clsclpfon clsclpfin", kCh, 1,
     KT_MEMBER(AsChannel(s).mCompLim.mSidechain.mLPFIsIn)},
    {"complimsidechainkeyin clsckeyin complimsidechainkey clsckey", kCh, 1,
     KT_MEMBER(AsChannel(s).mCompLim.mSidechain.mKeyIsIn)},
    {"complimsidechainlisten clsclisten", kCh, 1,
     KT_MEMBER(AsChannel(s).mCompLim.mSidechain.mListen)},
    {"expgateon expgatein expgate egon egin eg", kCh, 1, KT_MEMBER(AsChannel(s).mExpGate.mIsIn)},
    {"expgatesidechainhpfon expgatesidechainhpfin egschpfon egschpfin", kCh, 1,
     KT_MEMBER(AsChannel(s).mExpGate.mSidechain.mHPFIsIn)},
    {"expgatesidechainlpfon expgatesidechainlpfin egsclpfon egsclpfin", kCh, 1,
     KT_MEMBER(AsChannel(s).mExpGate.mSidechain.mLPFIsIn)},
    {"expgatesidechainkeyin expgatesidechainkey egsckeyin egsckey", kCh, 1,
     KT_MEMBER(AsChannel(s).mExpGate.mSidechain.mKeyIsIn)},
    {"expgatesidechainlisten egsclisten", kCh, 1,
     KT_MEMBER(AsChannel(s).mExpGate.mSidechain.mListen)},
    {"eqon eqin eq", kCh, 1, KT_MEMBER(AsInput(s).mEQIsIn)},
    {"hwinserton hwinsert hwon hw hwinsertin", kMtx, 1, KT_MEMBER(AsAudio(s).mHWInsertIsOn)},
    {"dynpreeq", kCh, 1, KT_MEMBER(AsChannel(s).mDynamicsPreEQ)},
    {"eqd%bin", kCh, 4, KT_MEMBER(AsInput(s).mEQBands[k].mIsIn)},
    {"eqa%bin", kCh, 4, KT_MEMBER(AsInput(s).mEQBands[eEQBand_TotalNumber + k].mIsIn)},
    {"eqdhibellin", kCh, 1, KT_MEMBER(AsInput(s).mEQBands[eEQBand_Hi].mIsBell)},
    {"eqdlobellin", kCh, 1, KT_MEMBER(AsInput(s).mEQBands[eEQBand_Lo].mIsBell)},
    {"aux%dpre", kCh, 24, KT_MEMBER(AuxSendOf(s, k).mIsPre)},
    {"aux%don", kCh, 24, KT_MEMBER(AuxSendOf(s, k).mIsOn)},
    {"lr lrbus buslr", eStripType_Output_Group, 1, KT_MEMBER(AsAudio(s).mLRBusIsAssigned)},
    {"cmono cmonobus buscmono", kCh, 1, KT_MEMBER(AsAudio(s).mCMonoBusIsAssigned)},
    {"groupbus%d bus%d", kCh, 8, KT_MEMBER(AsInput(s).mBusAssigns.mIsAssigned[k])},
    {"groupbusstereo%d", kCh, 8, KT_MEMBER(AsInput(s).mBusAssigns.mIsStereo[k])},
    {"groupbuslinked1_2", kCh, 1, KT_MEMBER(AsInput(s).mBusAssigns.mIsLinked[0])},
    {"groupbuslinked3_4", kCh, 1, KT_MEMBER(AsInput(s).mBusAssigns.mIsLinked[1])},
    {"groupbuslinked5_6", kCh, 1, KT_MEMBER(AsInput(s).mBusAssigns.mIsLinked[2])},
    {"groupbuslinked7_8", kCh, 1, KT_MEMBER(AsInput(s).mBusAssigns.mIsLinked[3])},
    {"matrixon%d", kMtx, 12, KT_MEMBER(AsMatrix(s).mSends[k].mIsOn)},
    {"matrixsolo%d", kZK, 12, KT_MEMBER(AsMatrix(s).mSends[k].mIsSoloed)},
    {"matrixsourcepairstereolink%d", kMtx, 6, KT_MEMBER(AsMatrix(s).mSourceFlags[k])},
    {"directoutin directouton directout", kCh, 1, KT_MEMBER(AsAudio(s).mDirectOutIsOn)},
    {"eqanalog", kCh, 1, KT_MEMBER(AsInput(s).mEQIsAnalog)},
    {"zklimiterin limiterin zklimin", kZK, 1, KT_MEMBER(AsZK(s).mLimiter.mIsIn)},
    {"zkcontrollerlockout", kZK, 1, KT_MEMBER(AsZK(s).mControllerLockout)},
    {"zkconsolelockout", kZK, 1, KT_MEMBER(AsZK(s).mConsoleLockout)},
    {"injecttalkback", kAux, 1, KT_MEMBER(static_cast<DM_AudioMasterStrip&>(s).mInjectTalkback)},
    {"inject2track", kMtx, 1, KT_MEMBER(static_cast<DM_AudioMasterStrip&>(s).mInject2Track)},
    {"injectoscillator", eStripType_Output_LCR, 1,
     KT_MEMBER(static_cast<DM_AudioMasterStrip&>(s).mInjectOscillator)},
    {"mapcompovergateplugin", kAux, 1, KT_MEMBER(AsAudio(s).mMapCompOverGatePlugIn)},
    {"mapeqplugintoacseqsection", kCh, 1, KT_MEMBER(AsInput(s).mMapEQPlugIn)},
};

// Written out, these rows make 284 words, the same number the test expects of the command scripts'
// continuous table, so that table has to hold every one of them. The analog EQ bands follow the
// digital ones in mEQBands, which is why the eqa rows add eEQBand_TotalNumber to k. The fader row
// can use a VCA because mFader is reached through DM_Strip without a cast.
const Kt_NamedMember kContinuousMembers[] = {
    {"gain fader", eStripType_VCA, 1, KT_MEMBER(s.mFader)},
    {"mainpanbalance panbalance balance pan bal", kZK, 1, KT_MEMBER(AsAudio(s).mMainPan)},
    {"mainpanwidth panwidth width", kCh, 1, KT_MEMBER(AsAudio(s).mMainPanWidth)},
    {"hwinsertposition", kCh, 1, KT_MEMBER(AsAudio(s).mHWInsertPosition)},
    {"eqd%bgain eqd%bg", kCh, 4, KT_MEMBER(AsInput(s).mEQBands[k].mGain)},
    {"eqd%bfrequency eqd%bfreq eqd%bf", kCh, 4, KT_MEMBER(AsInput(s).mEQBands[k].mFrequency)},
    {"eqd%bq", kCh, 4, KT_MEMBER(AsInput(s).mEQBands[k].mQ)},
    {"eqa%bgain eqa%bg", kCh, 4, KT_MEMBER(AsInput(s).mEQBands[eEQBand_TotalNumber + k].mGain)},
    {"eqa%bfrequency eqa%bfreq eqa%bf", kCh, 4,
     KT_MEMBER(AsInput(s).mEQBands[eEQBand_TotalNumber + k].mFrequency)},
    {"eqa%bq eqa%bbw", kCh, 4, KT_MEMBER(AsInput(s).mEQBands[eEQBand_TotalNumber + k].mQ)},
    {"delaytime", kMtx, 1, KT_MEMBER(AsAudio(s).mDelay.mTime)},
    {"hpfcornerfrequency hpfcornerfreq hpffrequency hpffreq", kCh, 1,
     KT_MEMBER(AsChannel(s).mHPF.mFrequency)},
    {"complimthreshold clthreshold", kCh, 1, KT_MEMBER(AsChannel(s).mCompLim.mThreshold)},
    {"complimattack clattack complimattacktime clattacktime", kCh, 1,
     KT_MEMBER(AsChannel(s).mCompLim.mAttackTime)},
    {"complimrelease complimreleasetime clrelease clreleasetime", kCh, 1,
     KT_MEMBER(AsChannel(s).mCompLim.mReleaseTime)},
    {"complimratio clratio", kCh, 1, KT_MEMBER(AsChannel(s).mCompLim.mRatio)},
    {"complimkneewidth complimknee clkneewidth clknee", kCh, 1,
     KT_MEMBER(AsChannel(s).mCompLim.mKneeWidth)},
    {"complimgain clgain", kCh, 1, KT_MEMBER(AsChannel(s).mCompLim.mMakeupGain)},
    {"complimsidechainhpffreq complimsidechainhpffrequency clschpffreq clschpffrequency", kCh, 1,
     KT_MEMBER(AsChannel(s).mCompLim.mSidechain.mHPFFrequency)},
    {"complimsidechainlpffreq complimsidechainlpffrequency clsclpffreq clsclpffrequency", kCh, 1,
     KT_MEMBER(AsChannel(s).mCompLim.mSidechain.mLPFFrequency)},
    {"expgatethreshold egthreshold", kCh, 1, KT_MEMBER(AsChannel(s).mExpGate.mThreshold)},
    {"expgateattack expgateattacktime egattack egattacktime", kCh, 1,
     KT_MEMBER(AsChannel(s).mExpGate.mAttackTime)},
    {"expgaterelease expgatereleasetime egrelease egreleasetime", kCh, 1,
     KT_MEMBER(AsChannel(s).mExpGate.mReleaseTime)},
    {"expgateratio egratio", kCh, 1, KT_MEMBER(AsChannel(s).mExpGate.mRatio)},
    {"expgateholdtime expgatehold egholdtime eghold", kCh, 1,
     KT_MEMBER(AsChannel(s).mExpGate.mHoldTime)},
    {"expgaterange egrange", kCh, 1, KT_MEMBER(AsChannel(s).mExpGate.mRange)},
    {"expgatesidechainhpffreq expgatesidechainhpffrequency egschpffreq egschpffrequency", kCh, 1,
     KT_MEMBER(AsChannel(s).mExpGate.mSidechain.mHPFFrequency)},
    {"expgatesidechainlpffreq expgatesidechainlpffrequency egsclpffreq egsclpffrequency", kCh, 1,
     KT_MEMBER(AsChannel(s).mExpGate.mSidechain.mLPFFrequency)},
    {"aux%d auxlevel%d", kCh, 24, KT_MEMBER(AuxSendOf(s, k).mLevel)},
    {"auxpairpanbalance%d auxpairbalance%d auxpairpan%d", kCh, 12,
     KT_MEMBER(AsInput(s).mAuxSends[k].mPan)},
    {"matrixlevel%d mtxlevel%d", kMtx, 12, KT_MEMBER(AsMatrix(s).mSends[k].mLevel)},
    {"matrixsourceindex%d mtxsourceindex%d", kZK, 12, KT_MEMBER(AsMatrix(s).mSends[k].mSource)},
    {"matrixpan%d mtxpan%d", kMtx, 12, KT_MEMBER(AsMatrix(s).mSends[k].mPan)},
    {"zklim zklimiter limiter zklimlevel zklimiterlevel limiterlevel", kZK, 1,
     KT_MEMBER(AsZK(s).mLimiter.mLevel)},
    {"directout directoutlevel", kAux, 1, KT_MEMBER(AsAudio(s).mDirectOutLevel)},
};
#undef KT_MEMBER

std::string Lower(std::string inText)
{
    // The cast to unsigned char is needed because std::tolower has undefined behaviour for a
    // negative char other than EOF.
    for (char& c : inText)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return inText;
}

// Replaces the first placeholder and leaves a word without one as it is. That lets WordsOf run
// both substitutions over each word without asking which placeholder it has.
std::string Substitute(std::string inWord, const char* inPlaceholder, const std::string& inBy)
{
    const size_t at = inWord.find(inPlaceholder);
    // The 2 is the length of "%d" and of "%b"; a longer placeholder would leave its tail in the
    // word. For "eqa%bbw" the two characters "%b" go and "bw" stays, which gives "eqahibw" for the
    // first band.
    if (at != std::string::npos)
        inWord.replace(at, 2, inBy);
    return inWord;
}

// What a written word stands for: the row and the family index. The pointer leads into one of the
// constant tables above, which outlive the maps.
struct Kt_MemberWord
{
    const Kt_NamedMember* mMember;
    int32_t mK;
};

// Every word of the members, written out, to its member.
std::map<std::string, Kt_MemberWord> WordsOf(std::span<const Kt_NamedMember> inMembers)
{
    // The order has to follow the band index in mEQBands, because the same k picks the word here
    // and the band in the row's lambda. Swapping two entries would make the names point to the
    // wrong bands.
    const char* const bands[] = {"hi", "himid", "lomid", "lo"};
    std::map<std::string, Kt_MemberWord> words;
    for (const Kt_NamedMember& member : inMembers)
    {
        std::istringstream list(member.mWords);
        // The loop ends when the stream has no more words, so a row with one word and a row with
        // six need no separate handling.
        for (std::string word; list >> word;)
            for (int32_t k = 0; k < member.mCount; ++k)
            {
                // The band word is fetched even for words without "%b", and k runs up to 23 for
                // the aux sends, so k % 4 keeps the index inside bands. With k = 23, "aux%dpre"
                // becomes "aux24pre" and the band word goes unused; with k = 1, "eqa%bin" becomes
                // "eqahimidin".
                const std::string written =
                    Substitute(Substitute(word, "%d", std::to_string(k + 1)), "%b", bands[k % 4]);
                // emplace refuses a word that is already there, so two rows claiming the same word
                // fail here instead of one silently hiding the other. The address of member is
                // that of the table row, since the loop takes it by reference.
                EXPECT_TRUE(words.emplace(written, Kt_MemberWord{&member, k}).second) << written;
            }
    }
    return words;
}

class DM_StripControlNamesTest : public testing::Test
{
protected:
    DM_StripControlNamesTest() : mStrips(std::make_unique<DM_ConsoleStrips>())
    {
        // The kCh rows look at this very strip, index 0, so they are checked against a stereo
        // channel.
        mStrips->GetStrip(DM_StripType(kCh, 0))->mIsStereo.SetValue(true);
    }

    // Each name of the tables finds, through the lookup, the member its words name; every word is
    // some table's name. Gives the names of the tables, lower-cased.
    template <class TLookUp>
    std::set<std::string> CheckNames(std::span<const DM_StripControlNameRow> inRows,
                                     const std::map<std::string, Kt_MemberWord>& inWords,
                                     TLookUp inLookUp)
    {
        // Collects the names before they are matched, so the size compared later also counts a
        // name that found no member.
        std::set<std::string> names;
        for (const DM_StripControlName& name : DM_ExpandStripControlNames(inRows))
        {
            const std::string lower = Lower(name.mName);
            // The comparison is made on the lower-cased name, so two entries that differ in case
            // alone count as a duplicate.
            EXPECT_TRUE(names.insert(lower).second) << name.mName << " twice";
            auto it = inWords.find(lower);
            if (it == inWords.end())
            {
                // Reports the name and goes on, so one run shows all unknown names of a table. The
                // continue also keeps the end iterator from being dereferenced below.
                ADD_FAILURE() << name.mName << " names no member";
                continue;
            }
            const DM_StripType strip(it->second.mMember->mKind, 0);
            // Compares addresses: the property that the console's lookup returns for the number
            // against the one the row's lambda picks on the same strip. A wrong number shows even
            // if both properties hold equal values, and a null answer from the lookup fails too.
            EXPECT_EQ(inLookUp(*mStrips, strip, name.mNumber),
                      it->second.mMember->mMember(*mStrips->GetStrip(strip), it->second.mK))
                << name.mName << " (" << name.mNumber << ")";
        }
        return names;
    }

    // Declared before mStrips, so it is set up before the strips and their properties are built
    // and is destroyed after them.
    Kt::Kt_PropertyWorld mWorld;
    std::unique_ptr<DM_ConsoleStrips> mStrips;
};

// Returns the common base pointer, so CheckNames can compare on/off and continuous controls with
// the same code. LookUpContinuous does the same for the integer controls.
DM_PropertyBase* LookUpOnOff(DM_ConsoleStrips& inStrips, DM_StripType inStrip, int32_t inNumber)
{
    return DM_GetStripBoolControl(inStrips, inStrip, inNumber);
}

DM_PropertyBase* LookUpContinuous(DM_ConsoleStrips& inStrips, DM_StripType inStrip,
                                  int32_t inNumber)
{
    return DM_GetStripIntControl(inStrips, inStrip, inNumber);
}

TEST_F(DM_StripControlNamesTest, EveryNameFindsTheMemberItNamesThroughTheConsolesLookup)
{
    // Built once and used for both engines, so a word means the same member in either script
    // language.
    const auto onOffWords = WordsOf(kOnOffMembers);
    const auto continuousWords = WordsOf(kContinuousMembers);
    const struct
    {
        const char* mTable;
        std::span<const DM_StripControlNameRow> mOnOff;
        std::span<const DM_StripControlNameRow> mContinuous;
        // The number of distinct names expected in the table when case is ignored. Adding or
        // removing a name in a script table means changing the number here as well.
        size_t mOnOffNames;
        size_t mContinuousNames;
    } engines[] = {
        {"command scripts", DM_CommandScriptBoolControlNames(), DM_CommandScriptIntControlNames(),
         192, 284},
        {"JavaScript", DM_JSBoolControlNames(), DM_JSIntControlNames(), 144, 157},
    };
    // The union over both engines. No single on/off table holds all 201 words (they have 192 and
    // 144 names), so coverage can only be judged after the loop.
    std::set<std::string> onOffNames;
    std::set<std::string> continuousNames;
    for (const auto& engine : engines)
    {
        // CheckNames is shared by both engines, and its messages give just the name; the trace
        // adds which engine's table failed.
        SCOPED_TRACE(engine.mTable);
        const auto onOff = CheckNames(engine.mOnOff, onOffWords, LookUpOnOff);
        const auto continuous = CheckNames(engine.mContinuous, continuousWords, LookUpContinuous);
        // The size catches a name that one engine has lost while the other still holds it, which
        // the union check at the end would let through.
        EXPECT_EQ(onOff.size(), engine.mOnOffNames);
        EXPECT_EQ(continuous.size(), engine.mContinuousNames);
        // A name means one control whichever table a script tries first.
        for (const std::string& name : onOff)
            EXPECT_EQ(continuous.count(name), 0u) << name;
        onOffNames.insert(onOff.begin(), onOff.end());
        continuousNames.insert(continuous.begin(), continuous.end());
    }
    // The reverse direction of CheckNames: there a table name needs a word, here a word needs a
    // table name. Either engine is enough.
    for (const auto& [word, member] : onOffWords)
        EXPECT_EQ(onOffNames.count(word), 1u) << word << " is in no on/off table";
    for (const auto& [word, member] : continuousWords)
        EXPECT_EQ(continuousNames.count(word), 1u) << word << " is in no continuous table";
}

// eRecallSafeDataScope_TotalNumber stands for "no scope" in these rows. It is expected for
// controls without one, such as solo and the listen switches, and for numbers outside the
// controls, such as -1 and eBoolControlType_TotalNumber. Neighbours can differ: the low band's
// bell switch belongs to the EQ scope, the low-mid one to none.
TEST_F(DM_StripControlNamesTest, EachControlKeepsItsRecallSafeScope)
{
    const struct
    {
        bool mOnOff;
        // Held as a plain integer because the rows mix two enumerations, offsets such as a first
        // control plus 3, and the invalid -1. mOnOff tells which of the two functions the number
        // is meant for.
        int32_t mControl;
        ERecallSafeDataScope mScope;
    } cases[] = {
        {true, eBoolControlType_Mute, eRecallSafeDataScope_Mute},
        {true, eBoolControlType_Solo, eRecallSafeDataScope_TotalNumber},
        {true, eBoolControlType_CompLimSidechainKeyIn, eRecallSafeDataScope_Comp},
        {true, eBoolControlType_CompLimSidechainListen, eRecallSafeDataScope_TotalNumber},
        {true, eBoolControlType_EQDLoBell, eRecallSafeDataScope_EQ},
        {true, eBoolControlType_EQDLoMidBell, eRecallSafeDataScope_TotalNumber},
        {true, eBoolControlType_LastAuxOn, eRecallSafeDataScope_ChSends},
        {true, eBoolControlType_LastGroupBus, eRecallSafeDataScope_Bus},
        {true, eBoolControlType_FirstGroupBusStereo, eRecallSafeDataScope_TotalNumber},
        {true, eBoolControlType_DirectOutIn, eRecallSafeDataScope_Out},
        {true, eBoolControlType_TotalNumber, eRecallSafeDataScope_TotalNumber},
        {false, eExtIntControlType_Fader, eRecallSafeDataScope_Fader},
        {false, eExtIntControlType_MainPanWidth, eRecallSafeDataScope_Pan},
        {false, eExtIntControlType_EQALoQ, eRecallSafeDataScope_EQ},
        {false, eExtIntControlType_LastAuxPairPan, eRecallSafeDataScope_ChSends},
        {false, eExtIntControlType_FirstMatrixLevel + 3, eRecallSafeDataScope_Mix},
        {false, eExtIntControlType_FirstMatrixSourceIndex + 3, eRecallSafeDataScope_TotalNumber},
        {false, eExtIntControlType_DirectOutLevel, eRecallSafeDataScope_Out},
        {false, eExtIntControlType_FirstInputGain, eRecallSafeDataScope_TotalNumber},
        {false, -1, eRecallSafeDataScope_TotalNumber},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.mOnOff ? DM_BoolControlRecallScope(c.mControl)
                           : DM_IntControlRecallScope(c.mControl),
                  c.mScope)
            << (c.mOnOff ? "on/off " : "continuous ") << c.mControl;
}

TEST_F(DM_StripControlNamesTest, TheScopeWordsNameTheScopesOneToTwentyTwo)
{
    // Gathers the spellings per scope, as a scope may have more than one, for example "H/W" and
    // "HW". Unlike in CheckNames the case is kept, so the spelling itself is under test.
    std::map<int32_t, std::set<std::string>> words;
    for (const DM_StripControlName& name :
         DM_ExpandStripControlNames(DM_CommandScriptRecallSafeScopeNames()))
        words[name.mNumber].insert(name.mName);
    for (int32_t scope = 0; scope < eRecallSafeDataScope_TotalNumber; ++scope)
    {
        const char* name = DM_RecallSafeScopeName(static_cast<ERecallSafeDataScope>(scope));
        // The scopes outside this range must have neither a name nor a script word.
        const bool named =
            scope >= eRecallSafeDataScope_Pre && scope <= eRecallSafeDataScope_ChSends;
        // Has to be an ASSERT: if a name were missing, the code below would build a std::string
        // from a null pointer.
        ASSERT_EQ(name != nullptr, named) << scope;
        if (named)
        {
            // operator[] adds an empty entry for a scope it does not find. It is used for named
            // scopes only, so it cannot spoil the count of 0 that the next check expects of the
            // unnamed ones.
            EXPECT_EQ(words[scope].count(name), 1u) << scope;
        }
        EXPECT_EQ(words.count(scope), named ? 1u : 0u) << scope;
    }
    // Compares the whole set, so an extra spelling fails as well as a missing one.
    EXPECT_EQ(words[eRecallSafeDataScope_HW], (std::set<std::string>{"H/W", "HW"}));
    EXPECT_EQ(words[eRecallSafeDataScope_ChSends], (std::set<std::string>{"ChSend", "ChSends"}));
    EXPECT_STREQ(DM_RecallSafeScopeName(eRecallSafeDataScope_Pre), "Pre");
    EXPECT_STREQ(DM_RecallSafeScopeName(eRecallSafeDataScope_Delay), "Delay");
}
} // namespace
