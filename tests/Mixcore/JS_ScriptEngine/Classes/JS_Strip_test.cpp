// Strip: a strip named by keyword and number, its controls by their script words on a real
// console, and the strip's name, VCAs, graphic EQs, meters, bank safe and reset.
#include "Mixcore/JS_ScriptEngine/Classes/JS_Strip.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Strips/DM_StripControlLookup.h"
#include "tests/Mixcore/JS_ScriptEngine/Kt_JSConsoleFixture.h"

#include <algorithm>
#include <climits>

namespace
{
// Reaches the console's strips by the numbers scripts use, so that a test can set or read a member
// directly and compare it with what the script sees through Strip.
class JS_StripClass : public KtJS::ConsoleFixture
{
protected:
    // Numbers start at 1 as in new Strip('channel', 1), while the array starts at 0; passing 0
    // would index before the array.
    DM_MicLineInputStrip& Channel(int32_t inNumber)
    {
        return mConsole->mStrips.mMicLineStrips[inNumber - 1];
    }
    // Counts from 1 like Channel, so Aux(4) is mAuxStrips[3].
    DM_AuxMasterStrip& Aux(int32_t inNumber) { return mConsole->mStrips.mAuxStrips[inNumber - 1]; }
};

// A keyword is matched without regard to case, blanks or hyphens, more loosely than a control
// word, where a hyphen is refused. A number the type doesn't have still makes a Strip, of type
// None, but an unknown keyword ends the script.
TEST_F(JS_StripClass, AKeywordAndNumberNameOneStrip)
{
    // Channel 0, group 9 and mains 4 give None, while mains 3 and zk 8 are accepted. No 'after'
    // follows 'before', which shows that the unknown keyword stopped the script there.
    EXPECT_EQ(
        Run("var names = ['FX Return', 'fx-return', 'FXRETURN', 'Channel', 'mains', 'V C A'];\n"
            "Trace(names.map(function (n) { var s = new Strip(n, 3);\n"
            "  return s.GetType() + ' ' + s.GetNumber(); }));\n"
            "Trace([new Strip('channel', 0).GetType(), new Strip('group', 9).GetType(),\n"
            "       new Strip('mains', 4).GetType(), new Strip('zk', 8).GetType()]);\n"
            "Trace('before'); new Strip('input', 1); Trace('after');\n"),
        "FX Return 3,FX Return 3,FX Return 3,Channel 3,Mains 3,VCA 3\n"
        "None,None,None,ZK\n"
        "before\n"
        "JS_Strip::GetStripTypeByName: The parameter \"input\" isn't valid.\n");
}

// One control by its word on a strip, the value a script sets, and the member it must reach.
struct NamedControl
{
    // Holds the index from 0; the test adds 1 when it writes the script's new Strip.
    DM_StripType mStrip;
    const char* mWord;
    // Goes into the script as source text and doubles as the expected trace, so it must be written
    // the way a script prints it: true, or a plain integer. It must also lie inside the control's
    // range, or the script would read back the limit instead.
    const char* mValue;
    // A function rather than an address, because the table is built before a test has a console to
    // point into.
    DM_PropertyBase* (*mMember)(DM_ServerConsole& inConsole);
};

// expr names the console as c, the lambda's parameter. The lambda captures nothing, which lets it
// convert to the plain function pointer of NamedControl::mMember.
#define KT_AT(expr)                                                                                \
    [](DM_ServerConsole& c) -> DM_PropertyBase*                                                    \
    {                                                                                              \
        return &(expr);                                                                            \
    }
// The names count from 1 and the constructor's index from 0, so kAux4 has index 3.
const DM_StripType kCh1(eStripType_Input_MicLine, 0);
const DM_StripType kFX2(eStripType_Input_FXReturn, 1);
const DM_StripType kAux4(eStripType_Output_Aux, 3);
const DM_StripType kMtx2(eStripType_Output_Matrix, 1);
const DM_StripType kZK1(eStripType_Output_ZK, 0);
const DM_StripType kVCA8(eStripType_VCA, 7);

// Aux sends are stored in pairs: aux n is mAuxSends[(n - 1) / 2].mSends[(n - 1) % 2], so aux 3 is
// [1] and [0], and aux 24 is [11] and [1]. Matrix sends are stored singly, so matrixlevel5 is
// mSends[4].
const NamedControl kNamedControls[] = {
    {kCh1, "Mute", "true", KT_AT(c.mStrips.mMicLineStrips[0].mIsMuted)},
    {kCh1, "aux 3 pre", "true", KT_AT(c.mStrips.mMicLineStrips[0].mAuxSends[1].mSends[0].mIsPre)},
    {kCh1, "AuxLevel24", "-100", KT_AT(c.mStrips.mMicLineStrips[0].mAuxSends[11].mSends[1].mLevel)},
    {kCh1, "complimsidechainkey", "true",
     KT_AT(c.mStrips.mMicLineStrips[0].mCompLim.mSidechain.mKeyIsIn)},
    {kCh1, "complimattacktime", "20000", KT_AT(c.mStrips.mMicLineStrips[0].mCompLim.mAttackTime)},
    {kCh1, "groupbuslinked7_8", "true",
     KT_AT(c.mStrips.mMicLineStrips[0].mBusAssigns.mIsLinked[3])},
    {kFX2, "eqdhigain", "-30", KT_AT(c.mStrips.mFXReturnStrips[1].mEQBands[0].mGain)},
    {kAux4, "delaytime", "480", KT_AT(c.mStrips.mAuxStrips[3].mDelay.mTime)},
    {kAux4, "InjectOscillator", "true", KT_AT(c.mStrips.mAuxStrips[3].mInjectOscillator)},
    {kMtx2, "MatrixSourcePairStereoLink3", "true",
     KT_AT(c.mStrips.mMatrixStrips[1].mSourceFlags[2])},
    {kMtx2, "matrixlevel5", "-200", KT_AT(c.mStrips.mMatrixStrips[1].mSends[4].mLevel)},
    {kMtx2, "mtxpan12", "50", KT_AT(c.mStrips.mMatrixStrips[1].mSends[11].mPan)},
    {kZK1, "zklimiterlevel", "-100", KT_AT(c.mStrips.mZKStrips[0].mLimiter.mLevel)},
    {kVCA8, "gain", "-300", KT_AT(c.mStrips.mVCAStrips[7].mFader)},
};

// Sets and reads the controls through the script first, then reads the console's members. The
// second pass is needed because a word that set and read the same wrong control would still trace
// the right value.
TEST_F(JS_StripClass, AWordReachesItsControlOnTheStrip)
{
    // One script covers the whole table, so the traces come back in row order and s is reused for
    // each row's strip.
    std::string script = "var s;\n";
    for (const NamedControl& control : kNamedControls)
    {
        script += std::string("s = new Strip('") +
                  JS_Strip::GetStripTypeName(control.mStrip.GetType()).c_str() + "', " +
                  std::to_string(control.mStrip.GetIndex() + 1) + ");\n";
        script += std::string("s.SetControlValue('") + control.mWord + "', " + control.mValue +
                  "); Trace(s.GetControlValue('" + control.mWord + "'));\n";
    }
    // Trace ends its text with a line break, and the rows' values are already in printed form.
    std::string expected;
    for (const NamedControl& control : kNamedControls)
        expected += std::string(control.mValue) + "\n";
    EXPECT_EQ(Run(script), expected);
    for (const NamedControl& control : kNamedControls)
    {
        DM_PropertyBase* member = control.mMember(*mConsole);
        const std::string value = control.mValue;
        // The value's text decides the cast, and static_cast doesn't check it: an on/off row has
        // to say true and a continuous row a number.
        if (value == "true")
            EXPECT_TRUE(static_cast<DM_Property<bool>*>(member)->GetValue()) << control.mWord;
        else
            EXPECT_EQ(static_cast<DM_Control*>(member)->GetValue(), std::stoi(value))
                << control.mWord;
    }
}

TEST_F(JS_StripClass, AValueOutsideAControlsRangeIsHeldToIt)
{
    // The limits are the controls' own: gain stops at 120, eqdhigain at -180 and auxlevel1 at
    // -1440. -2147483648 is the lowest 32-bit integer, so it tries the lower limit with the most
    // extreme value.
    EXPECT_EQ(Run("var s = new Strip('channel', 1);\n"
                  "s.SetControlValue('gain', 99999); s.SetControlValue('eqdhigain', -1000);\n"
                  "s.SetControlValue('auxlevel1', -2147483648);\n"
                  "Trace([s.GetControlValue('gain'), s.GetControlValue('eqdhigain'),\n"
                  "       s.GetControlValue('auxlevel1')]);\n"),
              "120,-180,-1440\n");
}

// Two kinds of failure are kept apart. A word from the tables that the strip lacks is ignored
// without a message and reads as 0 or false by its kind; a word in neither table traces an error,
// reads as undefined and lets the script go on.
TEST_F(JS_StripClass, WordsTheStripLacksOrNoTableHoldsChangeNothing)
{
    // The messages of the two refused set calls come first because they are traced as the calls
    // run. A strip of type None acts like one that lacks the control, so its mute reads false.
    EXPECT_EQ(
        Run("var fx = new Strip('fxreturn', 1), vca = new Strip('vca', 1);\n"
            "fx.SetControlValue('eqdhimidgain', 50); vca.SetControlValue('phaseinverted', 1);\n"
            "fx.SetControlValue('mute-', true); fx.SetControlValue('aux-3-pre', true);\n"
            "Trace([fx.GetControlValue('eqdhimidgain'), vca.GetControlValue('phaseinverted'),\n"
            "       new Strip('channel', 0).GetControlValue('mute')]);\n"
            "Trace(fx.GetControlValue('nothing'));\n"),
        "JS_Strip::SetControlValue: The parameter \"mute-\" isn't valid.\n"
        "JS_Strip::SetControlValue: The parameter \"aux-3-pre\" isn't valid.\n"
        "0,false,false\n"
        "JS_Strip::GetControlValue: The parameter \"nothing\" isn't valid.\n"
        "undefined\n");
    // Confirms that the refused 'mute-' didn't reach mute all the same.
    EXPECT_FALSE(mConsole->mStrips.mFXReturnStrips[0].mIsMuted.GetValue());
}

// Setting solo writes mSoloRequest while reading it reports mIsSoloed, so a script doesn't see its
// own request until something turns it into a solo.
TEST_F(JS_StripClass, SoloIsRequestedAsTheSoloKeyWould)
{
    // Set on the member itself, so that the read side has a true to report beside channel 1's
    // false.
    Channel(2).mIsSoloed.SetValue(true);
    EXPECT_EQ(Run("new Strip('channel', 1).SetControlValue('solo', true);\n"
                  "Trace([new Strip('channel', 1).GetControlValue('solo'),\n"
                  "       new Strip('channel', 2).GetControlValue('solo')]);\n"),
              "false,true\n");
    // Without the console's solo rules installed, the request itself is what changed.
    EXPECT_EQ(Channel(1).mSoloRequest.GetValue().mValue, 1);
    // The solo state has to stay as it was: SetControlValue may not write it directly.
    EXPECT_FALSE(Channel(1).mIsSoloed.GetValue());
}

// GetControlInfo's six values of a word on a strip, written as the script traces them.
struct InfoCase
{
    // The whole argument list of new Strip, with the keyword's quotes and the number from 1.
    const char* mStrip;
    const char* mWord;
    // Holds usable, min, max, increment, linked and isLeft, joined by commas as Trace prints an
    // array. It is a std::string because the delay rows are put together at run time.
    std::string mInfo;
};

// A control the strip has but can't use at present keeps its range, as eqahigain on channel 1
// does; a control the strip lacks reports zeros, as eqdhimidgain on an FX return does. Both are
// unusable, so the range tells them apart.
TEST_F(JS_StripClass, ControlInfoTellsRangeUseAndLink)
{
    // Channel 2 uses the analog EQ and channel 1 the digital one, so usable flips between them:
    // eqdhigain on 1 and eqaloin on 2 are usable, eqahigain on 1 and eqdhiin on 2 aren't.
    Channel(2).mEQIsAnalog.SetValue(true);
    Channel(3).mIsStereo.SetValue(true);
    // Linking takes the second send of a pair out of use, as auxlevel2 and aux2on show, and brings
    // the pair's pan into use. Only auxpairpan1 is usable: the pan of auxes 3 and 4 follows, and
    // auxes 5 and 6 aren't linked.
    mConsole->mAuxBusPairLinks[0][0].SetValue(true); // auxes 1 and 2
    mConsole->mAuxBusPairLinks[0][1].SetValue(true); // auxes 3 and 4, whose pan follows
    mConsole->mAuxBusPairLinks[1][1].SetValue(true);
    // The delay's range is the console's own.
    auto rangeOf = [](const DM_DelayControl& inDelay)
    {
        return std::to_string(inDelay.mMinimum) + "," + std::to_string(inDelay.mMaximum) + ",1,";
    };
    // Only the range is taken from the console; whether the delay is usable stays a literal in the
    // rows, true for the aux and false for the group.
    const std::string auxDelay = rangeOf(Aux(1).mDelay.mTime);
    const std::string groupDelay = rangeOf(mConsole->mStrips.mGroupStrips[0].mDelay.mTime);
    // The link depends on the control as well as the strip: mains 1 reports mute as unlinked but
    // delayin as linked. In these rows isLeft is false only for the second strip of a linked pair,
    // so an unlinked strip such as mains 3 counts as left.
    const InfoCase cases[] = {
        {"'channel', 1", "name", "true,0,0,0,false,true"},
        {"'channel', 1", "gain", "true,-1440,120,1,false,true"},
        {"'channel', 1", "eqdhigain", "true,-180,180,1,false,true"},
        {"'channel', 1", "eqahigain", "false,-150,150,1,false,true"},
        {"'channel', 2", "eqdhiin", "false,0,1,1,false,true"},
        {"'channel', 2", "eqaloin", "true,0,1,1,false,true"},
        {"'channel', 1", "auxlevel1", "true,-1440,120,1,false,true"},
        {"'channel', 1", "auxlevel2", "false,-1440,120,1,false,true"},
        {"'channel', 1", "aux2on", "false,0,1,1,false,true"},
        {"'channel', 1", "auxpairpan1", "true,-100,100,1,false,true"},
        {"'channel', 1", "auxpairpan2", "false,-100,100,1,false,true"},
        {"'channel', 1", "auxpairpan3", "false,-100,100,1,false,true"},
        // A mono strip has no width at all.
        {"'channel', 1", "mainpanwidth", "false,0,0,0,false,true"},
        {"'channel', 3", "mainpanwidth", "true,-100,100,1,false,true"},
        {"'fxreturn', 1", "eqdhimidgain", "false,0,0,0,false,true"},
        {"'group', 1", "lrbus", "true,0,1,1,false,true"},
        {"'group', 1", "delaytime", "false," + groupDelay + "false,true"},
        {"'aux', 1", "delaytime", "true," + auxDelay + "true,true"},
        {"'aux', 2", "hwinsertin", "true,0,1,1,true,false"},
        {"'aux', 2", "mute", "true,0,1,1,true,false"},
        {"'mains', 1", "mute", "true,0,1,1,false,true"},
        {"'mains', 1", "delayin", "true,0,1,1,true,true"},
        {"'mains', 2", "delayin", "true,0,1,1,true,false"},
        {"'mains', 3", "delayin", "true,0,1,1,false,true"},
        {"'matrix', 1", "matrixon2", "true,0,1,1,true,true"},
        {"'matrix', 1", "mtxlevel3", "true,-1440,0,1,false,true"},
        {"'matrix', 1", "matrixon10", "true,0,1,1,true,true"},
        {"'vca', 1", "gain", "true,-1440,120,1,false,true"},
        {"'vca', 1", "phaseinverted", "false,0,0,0,false,true"},
    };
    // The function is defined once at the top, so a row adds one line to the script and one to the
    // expected trace.
    std::string script = "function show(s, w) { var i = s.GetControlInfo(w);\n"
                         "  Trace([i.usable, i.min, i.max, i.increment, i.linked, i.isLeft]); }\n";
    std::string expected;
    for (const InfoCase& test : cases)
    {
        script += std::string("show(new Strip(") + test.mStrip + "), '" + test.mWord + "');\n";
        expected += test.mInfo + "\n";
    }
    // A word unknown to both tables still returns an info object, with nothing usable in it. Its
    // message carries no line break, so the traced values follow on the same line.
    script += "show(new Strip('channel', 1), 'loudness');\n";
    expected += "Invalid control name: 'loudness'false,0,0,0,false,true\n";
    EXPECT_EQ(Run(script), expected);
    // With variable groups the groups' L-R bus goes, and the matrix sources 2, 4, 6 and 8 no longer
    // pair (source 10 always does).
    Configure(2);
    // The third answer comes from a ZK strip, which shows the lasting link of source 10 on a
    // second kind of strip.
    EXPECT_EQ(Run("Trace([new Strip('group', 1).GetControlInfo('lrbus').usable,\n"
                  "       new Strip('matrix', 1).GetControlInfo('matrixon2').linked,\n"
                  "       new Strip('zk', 1).GetControlInfo('mtxlevel10').linked]);\n"),
              "false,false,true\n");
}

TEST_F(JS_StripClass, ASendIsKeptByTheAuxKindOrByTheAuxItself)
{
    const DM_StripType channel = kCh1;
    // A local copy: the SetSafe calls below reach the console only when the finished grid is
    // written to mRecallSafe[0].
    DM_SnapshotRecallSafe grid;
    // Aux 3 is an effects aux: the channel's AuxFX bit keeps its sends.
    DM_AuxIsMonitorNotFX(*mConsole, 2).SetValue(false);
    grid.SetSafe(eRecallSafeDataScope_AuxFX, channel, true);
    // Aux 5 is a monitor aux whose own bit keeps the sends it takes.
    DM_AuxIsMonitorNotFX(*mConsole, 4).SetValue(true);
    // Aux 6, a monitor aux, keeps nothing: neither the channel's AuxMon bit nor its own is set.
    DM_AuxIsMonitorNotFX(*mConsole, 5).SetValue(true);
    // Index 4 is aux 5. The bit is set on the aux's strip and not on the channel's, so the
    // channel's sends to it are kept without a bit of the channel's own.
    grid.SetSafe(eRecallSafeDataScope_ChSends, DM_StripType(eStripType_Output_Aux, 4), true);
    // Gives the channel's own gain a bit, so that one kept word isn't a send.
    grid.SetSafe(eRecallSafeDataScope_Fader, channel, true);
    mConsole->mRecallSafe[0].SetValue(grid);
    // auxlevel3 is kept by the AuxFX bit and aux5on by aux 5's own bit. auxpairpan3 is the pan of
    // auxes 5 and 6, and aux 5's bit is enough to keep it, while aux6pre has no bit set. gain has
    // the Fader bit; mute and name have none. The last two words have no scope or no control and
    // read false after a message.
    const char* const script =
        "var s = new Strip('channel', 1), w = ['auxlevel3', 'aux5on', 'auxpairpan3', 'aux6pre',\n"
        "  'auxlevel12', 'gain', 'mute', 'name', 'mtxsourceindex1', 'volume'];\n"
        "Trace(w.map(function (n) { return s.GetControlRecallSafe(n); }));\n";
    // Bus mode 0 has eight auxes: sends to aux 12 are no aux's.
    EXPECT_EQ(Run(script), "No recall type associated with: 'mtxsourceindex1'"
                           "Invalid control name: 'volume'"
                           "true,true,true,false,false,true,false,false,false,false\n");
    // Auto-isolation overrides the grid: the words that trace no message now read true, even the
    // send to aux 12, while the other two stay false.
    Channel(1).mIsAutoIsolated.SetValue(true);
    EXPECT_EQ(Run(script), "No recall type associated with: 'mtxsourceindex1'"
                           "Invalid control name: 'volume'"
                           "true,true,true,true,true,true,true,true,false,false\n");
}

TEST_F(JS_StripClass, NamesAreSixteenBytesAndDefaultToTheStrips)
{
    // The configuration is read, changed and written back as a whole, so only the panning flag
    // differs from the one in use. It is set for mains 3, whose default name is then Center.
    mConsole->mConfiguration.SetValue(
        []
        {
            CME_ConfigDescriptor configuration =
                DM_SharedConsole::GetConsole()->mConfiguration.GetValue();
            configuration.mLCRNotLRMPanning = true;
            return configuration;
        }());
    // 'Nineteen characters' is 19 bytes and loses its last three. Setting an empty name brings the
    // default Ch 2 back. A strip of type None has an empty name, which shows as nothing after the
    // last comma.
    EXPECT_EQ(Run("var s = new Strip('channel', 2);\n"
                  "s.SetName('Nineteen characters'); Trace(s.GetName());\n"
                  "s.SetName(''); Trace(s.GetName());\n"
                  "Trace([new Strip('mains', 3).GetName(), new Strip('aux', 4).GetName(),\n"
                  "       new Strip('channel', 0).GetName()]);\n"),
              "Nineteen charact\nCh 2\nCenter,Aux 4,\n");
}

// VCA n is bit n - 1 of the mask. An assignment sets or clears its bit by the second argument and
// never toggles it.
TEST_F(JS_StripClass, VCAMembershipChangesOneBit)
{
    // 0x80 is VCA 8, there beforehand so that a write which rebuilt the whole mask would show.
    Channel(1).mVCAMembership.SetValue(Cmn_SimpleBitMask<8, unsigned char>{0x80});
    Run("var s = new Strip('channel', 1);\n"
        "s.SetVCAAssignment(1, true); s.SetVCAAssignment(1, true); s.SetVCAAssignment(3, true);\n"
        "s.SetVCAAssignment(3, false); s.SetVCAAssignment(9, true); s.SetVCAAssignment(0, true);\n"
        "new Strip('vca', 2).SetVCAAssignment(1, true);\n");
    // VCA 1 stays on when it is set twice, VCA 3 is set and cleared again, and 9 and 0 are outside
    // 1 to 8 and ignored: 0x80 | 0x01 = 0x81.
    EXPECT_EQ(Channel(1).mVCAMembership.GetValue().mBits, 0x81);
}

TEST_F(JS_StripClass, GraphicEQsGoToTheOutputAndItsPartner)
{
    // Aux 1 is stereo with two sides of its own, auxes 3 and 4 are linked as a pair, and aux 5 is
    // neither, so the three cases differ in where a second EQ goes.
    Aux(1).mIsStereo.SetValue(true);
    mConsole->mAuxBusPairLinks[0][1].SetValue(true); // auxes 3 and 4
    // Writes left/right, where 0 means no graphic EQ on that side.
    auto assigned = [this](int32_t inAux)
    {
        const DM_31BandEQsAssigned value = Aux(inAux).m31BandEQsAssigned.GetValue();
        return std::to_string(value.GetLeftSideEQNum()) + "/" +
               std::to_string(value.GetRightSideEQNum());
    };
    Run("new Strip('aux', 1).SetGEQ(new GEQ(5)); new Strip('aux', 4).SetGEQ(new GEQ(7));\n"
        "new Strip('aux', 5).SetGEQ(new GEQ(9));\n");
    // The stereo strip takes EQ 5 on the left and the next number, 6, on the right.
    EXPECT_EQ(assigned(1), "5/6");
    // The script named aux 4, yet aux 3 takes EQ 7 and aux 4 takes 8: the first of a linked pair
    // gets the number given, even when its partner was asked.
    EXPECT_EQ(assigned(3), "7/0");
    EXPECT_EQ(assigned(4), "8/0");
    EXPECT_EQ(assigned(5), "9/0");
    // GEQ 0 clears, and through aux 3 it clears the partner too. A Config is refused with a
    // message and aux 5 keeps EQ 9. SetGEQ on a channel has no effect and no message, so GetGEQ
    // gives number 0 there, which SetOutputGain then reports.
    EXPECT_EQ(Run("new Strip('aux', 3).SetGEQ(new GEQ(0));\n"
                  "new Strip('aux', 5).SetGEQ(new Config()); new Strip('channel', 1).SetGEQ(new "
                  "GEQ(2));\n"
                  "new Strip('aux', 5).GetGEQ().SetOutputGain(-2);\n"
                  "new Strip('channel', 1).GetGEQ().SetOutputGain(-2);\n"),
              "Strip::SetGEQ: The parameter is not a GEQ object.\n"
              "GEQ::SetOutputGain: Invalid graphic EQ number '0'.\n");
    EXPECT_EQ(assigned(3), "0/0");
    EXPECT_EQ(assigned(4), "0/0");
    EXPECT_EQ(assigned(5), "9/0");
    // The script's -2 is stored as -20, ten steps to the unit, and GEQ 9 is element 8.
    EXPECT_EQ(mConsole->m31BandEQs[8].mOutputTrim.GetValue(), -20);
}

// The raw levels are logarithmic, with 131072 to a doubling of the signal: 0 reads 20, and -131072
// reads 20 - 20 * log10(2) = 13.9794. INT32_MIN reads as -70, and so does a VCA.
TEST_F(JS_StripClass, MetersReadInDBOfTheSideAsked)
{
    Channel(1).mSignalMeters[0].mLevel = 0;
    // Would read about 7.96 if it were used. Channel 1 is mono, so asking for its right side has
    // to give the left meter's 20 instead.
    Channel(1).mSignalMeters[1].mLevel = -131072 * 2;
    Channel(2).mSignalMeters[0].mLevel = -131072;
    Channel(2).mSignalMeters[1].mLevel = INT32_MIN;
    Channel(2).mIsStereo.SetValue(true);
    Aux(1).mSignalMeters[0].mLevel = INT32_MIN;
    EXPECT_EQ(Run("var a = new Strip('channel', 1), b = new Strip('channel', 2);\n"
                  "Trace([a.GetMeterValue(false), a.GetMeterValue(true),\n"
                  "       b.GetMeterValue(false).toFixed(4), b.GetMeterValue(true),\n"
                  "       new Strip('aux', 1).GetMeterValue(false),\n"
                  "       new Strip('vca', 1).GetMeterValue(false)]);\n"),
              "20,20,13.9794,-70,-70,-70\n");
}

// A strip's fader follows from its place in the layout. Position 30 is index 29, so with 24 faders
// to a bank it is fader 29 % 24 = 5 in bank 29 / 24 = 1. The fader stores the bank plus one, here
// 2, and 0 when it is free.
TEST_F(JS_StripClass, BankSafeHoldsTheStripsFaderInItsBank)
{
    DM_FaderBankingInfo banking;
    banking.mNumberFadersInBank = 24;
    mConsole->mNumberFadersInBank.SetValue(banking);
    // Only slot 29 is given a strip, and mCount has to reach past it for the slot to count.
    // Channel 2 and aux 1 are left out on purpose.
    DM_InputStripLayout layout;
    layout.mStrips[29] = kCh1;
    layout.mCount = 30;
    mConsole->mInputStripLayout.SetValue(layout);
    // The engine is a global, so the pointer into this test's console is taken back at the end.
    gJS_ScriptEngine.SetStripOperations(&mConsole->GetStripOperations());
    // Positions count from 1, leaving 0 for a strip that isn't laid out. Such a strip has no fader
    // to hold, so t.SetBankSafe(true) has no effect.
    EXPECT_EQ(Run("var s = new Strip('channel', 1), t = new Strip('channel', 2);\n"
                  "Trace([s.GetPositionInInputLayout(), t.GetPositionInInputLayout(),\n"
                  "       new Strip('aux', 1).GetPositionInInputLayout()]);\n"
                  "s.SetBankSafe(true); t.SetBankSafe(true);\n"
                  "Trace([s.IsBankSafed(), t.IsBankSafed()]);\n"),
              "30,0,0\ntrue,false\n");
    EXPECT_EQ(mConsole->mBankSafeTypes[5].GetValue(), 2);
    // Releasing frees the fader only while it holds this strip's bank.
    mConsole->mBankSafeTypes[5].SetValue(static_cast<EBankSafeType>(3));
    Run("new Strip('channel', 1).SetBankSafe(false);\n");
    EXPECT_EQ(mConsole->mBankSafeTypes[5].GetValue(), 3);
    // Back to this strip's own bank, so the same release now works; the toggles then hold the
    // fader and free it again.
    mConsole->mBankSafeTypes[5].SetValue(static_cast<EBankSafeType>(2));
    EXPECT_EQ(Run("var s = new Strip('channel', 1); s.SetBankSafe(false); Trace(s.IsBankSafed());\n"
                  "s.ToggleBankSafe(); Trace(s.IsBankSafed()); s.ToggleBankSafe();\n"
                  "Trace(s.IsBankSafed());\n"),
              "false\ntrue\nfalse\n");
    gJS_ScriptEngine.SetStripOperations(nullptr);
    // The last toggle must leave the fader itself free, not just report the strip as released.
    EXPECT_EQ(mConsole->mBankSafeTypes[5].GetValue(), 0);
}

// Checks three things: the strip's controls return, its neighbour isn't touched, and the
// bulk-change flag goes up and down once around the work.
TEST_F(JS_StripClass, ResetReturnsTheStripToItsDefaults)
{
    Channel(4).mFader.SetValue(-100);
    Channel(4).mIsMuted.SetValue(true);
    Channel(5).mIsMuted.SetValue(true);
    std::vector<bool> bulkChange;
    // Collects the values the bulk-change flag takes, so the test can check their order and not
    // just the final state.
    struct Watch : DM_ValueChangedBehavior<bool>
    {
        explicit Watch(std::vector<bool>& outSeen) : mSeen(outSeen) {}
        void OnValueChanged(DM_Property<bool>*, const bool* inValue) override
        {
            mSeen.push_back(*inValue);
        }
        std::vector<bool>& mSeen;
    };
    DM_BulkChange(*mConsole).AddValueChangedBehavior(new Watch(bulkChange));
    // The second Reset is on a strip of type None and has to do nothing: another bulk change would
    // add more entries to bulkChange.
    Run("new Strip('channel', 4).Reset(); new Strip('channel', 0).Reset();\n");
    // Compared with the control's own default, so the test doesn't repeat the figure.
    EXPECT_EQ(Channel(4).mFader.GetValue(), Channel(4).mFader.mDefault);
    EXPECT_FALSE(Channel(4).mIsMuted.GetValue());
    EXPECT_TRUE(Channel(5).mIsMuted.GetValue());
    EXPECT_EQ(bulkChange, (std::vector<bool>{true, false}));
}

// GetControlNameArray is the continuous words followed by the on/off words, 157 + 144 = 301. The
// two parts are sorted but the joined list isn't, so it can't be searched as one sorted list.
TEST_F(JS_StripClass, TheNameArraysListEveryWordOnceInOrder)
{
    // Using the words as keys of an object drops repeats, so 301 keys prove that no word is listed
    // twice, not even once in each part.
    EXPECT_EQ(
        Run("var s = new Strip('channel', 1), all = s.GetControlNameArray(),\n"
            "  ints = s.GetIntControlNameArray(), bools = s.GetBoolControlNameArray();\n"
            "Trace([ints.length, bools.length, all.length,\n"
            "       all.join() == ints.concat(bools).join(),\n"
            "       ints.join() == ints.slice().sort().join(),\n"
            "       bools.join() == bools.slice().sort().join()]);\n"
            "var words = {}; all.forEach(function (w) { words[w] = 1; });\n"
            "Trace(Object.keys(words).length + ' ' + ints[0] + ' ' + bools[bools.length - 1]);\n"),
        "157,144,301,true,true,true\n301 auxlevel1 zklimiterin\n");
}

// A wrong argument count ends the script, unlike an unknown control word, which only traces a
// message.
TEST_F(JS_StripClass, WrongCountsEndTheScript)
{
    // Each row holds the call, the method as the message names it, and the counts. Methods without
    // parameters are here too, since they refuse an extra argument.
    const char* const cases[][3] = {
        {"new Strip('channel')", "Constructor", "Got 1, Expected 2"},
        {"s.SetControlValue('mute')", "SetControlValue", "Got 1, Expected 2"},
        {"s.GetControlValue()", "GetControlValue", "Got 0, Expected 1"},
        {"s.SetName()", "SetName", "Got 0, Expected 1"},
        {"s.SetVCAAssignment(1)", "SetVCAAssignment", "Got 1, Expected 2"},
        {"s.SetOscillator()", "SetOscillator", "Got 0, Expected 1"},
        {"s.SetGEQ()", "SetGEQ", "Got 0, Expected 1"},
        {"s.GetControlRecallSafe()", "GetControlRecallSafe", "Got 0, Expected 1"},
        {"s.GetMeterValue()", "GetMeterValue", "Got 0, Expected 1"},
        {"s.GetControlInfo()", "GetControlInfo", "Got 0, Expected 1"},
        {"s.GetPositionInInputLayout(1)", "GetPositionInInputLayout", "Got 1, Expected 0"},
        {"s.IsBankSafed(1)", "IsBankSafed", "Got 1, Expected 0"},
        {"s.SetBankSafe()", "SetBankSafe", "Got 0, Expected 1"},
        {"s.ToggleBankSafe(1)", "ToggleBankSafe", "Got 1, Expected 0"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(Run(std::string("var s = new Strip('channel', 1);\n") + test[0] +
                      ";\nTrace('after');\n"),
                  std::string("Error in console.js at line 1.  Strip::") + test[1] +
                      " - Wrong number of parameters.  " + test[2]);
}
} // namespace
