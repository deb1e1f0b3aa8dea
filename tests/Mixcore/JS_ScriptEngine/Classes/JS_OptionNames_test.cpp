// Every option name of a script reaches its own console property: each row below is written out
// from the console's members, independently of the option tables, with a value the property
// keeps; the script's write must land there and read back, and the tables hold no other name.
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "tests/Mixcore/JS_ScriptEngine/Kt_JSConsoleFixture.h"

#include <functional>
#include <set>

namespace
{
using JS_OptionNames = KtJS::ConsoleFixture;
using Console = DM_ServerConsole;

struct Row
{
    const char* mName;
    // The console's value, as an integer (booleans 0 and 1).
    std::function<int32_t(Console&)> mRead;
    // The value written; booleans write the other value of the property's current one.
    int32_t mValue;
};

template <class P> int32_t AsInt(const P& inProperty)
{
    return static_cast<int32_t>(inProperty.GetValue());
}

#define KT_BOOL(name, property)                                                                    \
    Row                                                                                            \
    {                                                                                              \
        name, [](Console& c) { return AsInt(property); }, -1                                       \
    }
#define KT_INT(name, property, value)                                                              \
    Row                                                                                            \
    {                                                                                              \
        name, [](Console& c) { return AsInt(property); }, value                                    \
    }

const Row kBoolRows[] = {
    KT_BOOL("mutegrouplockoutenabled", c.mMuteGroupOption),
    KT_BOOL("ischasingtimecode", c.mMTCSwitches[1]),
    KT_BOOL("snapshotsystemisdisabled", c.mSnapshotSystemIsDisabled),
    KT_BOOL("snapshotrecallsafeisdisabled", c.mRecallSafeOn),
    KT_BOOL("csshowvargroupsoninputrotaries", c.mSurfaceOptions[0]),
    KT_BOOL("guifilingpanelisopen", DM_FilingPanelOpen(c)),
    KT_BOOL("inputstripfadersendisprefader", c.mConsoleSwitches[0]),
    KT_BOOL("matrixlcrsourceispostfader", c.mMatrixZKOptions[0]),
    KT_BOOL("zklcrsourceispostfader", c.mMatrixZKOptions[1]),
    KT_BOOL("matrixauxsourcesarepostfader", c.mMatrixZKSwitches[3]),
    KT_BOOL("zkauxsourcesarepostfader", c.mMatrixZKSwitches[4]),
    KT_BOOL("matrixgrpsourcesarepostfader", c.mMatrixZKSwitches[1]),
    KT_BOOL("zkgrpsourcesarepostfader", c.mMatrixZKSwitches[2]),
    KT_BOOL("groupmasterinsertsareprefader", c.mMatrixZKOptions[3]),
    KT_BOOL("matrixmasterinsertsareprefader", c.mMatrixZKOptions[4]),
    KT_BOOL("zkmasterinsertsareprefader", c.mMatrixZKOptions[5]),
    KT_BOOL("lcrmasterinsertsareprefader", c.mMatrixZKSwitches[0]),
    KT_BOOL("auxfollowsafl", c.mMonitorOptions[0]),
    KT_BOOL("maincmbusisassigned", c.mGroupBusSwitches[1]),
    KT_BOOL("solodoautocancel", c.mMonitorSwitches[0]),
    KT_BOOL("solodoinputpriority", c.mMonitorSwitches[1]),
    KT_BOOL("mixtoheadphones", c.mMonitorSwitches[2]),
    KT_BOOL("monitordelayisincircuit", c.mMonitorOptions[2]),
    KT_BOOL("talkbacktomasterson", c.mTalkbackOscOptions[0]),
    KT_BOOL("2tracktomasterson", c.mTalkbackOscOptions[1]),
    KT_BOOL("oscillatorstomasterson", c.mTalkbackOscOptions[2]),
    KT_BOOL("2tracktohpmonitoron", c.mTalkbackOscOptions[3]),
    KT_BOOL("intercomtohpmonitoron", c.mTalkbackOscOptions[4]),
    KT_BOOL("2tracksrcisanaloginput", c.mTalkbackOscOptions[5]),
    KT_BOOL("snapshotsrespondtoprogrambankchanges", c.mMIDIControlSwitch),
    KT_BOOL("snapshotssendoutprogrambankchanges", c.mMIDIRecallOutputOn),
    KT_BOOL("midichanneltosendoutprogrambankchanges", c.mMIDIRecallOutputChannel),
    KT_BOOL("midichanneltorespondtoprogrambankchanges", c.mMIDIControlChannel),
    KT_BOOL("midisnapshotoutputsafe", c.mMIDIRecallOutputBlocked),
    KT_BOOL("pluginsnapshotsafe", c.mPlugInRecallBlocked),
    KT_BOOL("faderbanksarelinked", c.mInteractionMoreSwitches[0]),
    KT_BOOL("encodersarelinked", c.mInteractionMoreSwitches[1]),
    KT_BOOL("pluginwindowislinkedtoconsole", c.mMiscOptions[1]),
    KT_BOOL("simplegrouppanmode", c.mConsoleSwitches[1]),
    KT_BOOL("meterballisticsrmsnotpeak", c.mMeterOption),
    KT_BOOL("touchinginputfaderschangesinputtarget", c.mInteractionSwitches[0]),
    KT_BOOL("engaginginputsoloschangesinputtarget", c.mInteractionSwitches[1]),
    KT_BOOL("touchingoutputfaderschangesoutputtarget", c.mInteractionSwitches[2]),
    KT_BOOL("engagingoutputsoloschangesoutputtarget", c.mInteractionSwitches[3]),
    KT_BOOL("targetingchangesviewmode", c.mStripTargetOptions[0]),
    KT_BOOL("snapshotrecallinputgainpadphase", c.mSnapshotOptions[0]),
    KT_BOOL("snapshotrecallinputphantompower", c.mSnapshotOptions[1]),
    KT_BOOL("snapshotrecallinputdelay", c.mSnapshotOptions[2]),
    KT_BOOL("snapshotrecallinputhpf", c.mSnapshotOptions[3]),
};

const Row kIntRows[] = {
    KT_INT("guiactivepage", c.mGUIActivePage, 3),
    KT_INT("selectbuttonmode", c.mSelectButtonMode, 7),
    KT_INT("csmasterstriptopmode", c.mMasterStripTopMode, 9),
    KT_INT("csmasterstripbottommode", c.mMasterStripBottomMode, 1),
    KT_INT("csmastermetermode", c.mMasterMeterMode, 4),
    KT_INT("31bandeqbankundercontrol", c.m31BandEQBankUnderControl, 3),
    KT_INT("delaycompensationmode", c.mDelayCompensationMode, 2),
    KT_INT("pancenterpercent", c.mPanCenterPercent, 40),
    KT_INT("delaydisplayunits", c.mDelayDisplayUnit, 3),
    KT_INT("matrix1to8source", c.mMatrixSources[0], 2),
    KT_INT("zk1to8source", c.mMatrixSources[1], 3),
    KT_INT("acsdynamicsaccess", c.mACSDynamicsAccess, 2),
    KT_INT("clipmarginforinputs", c.mClipMargins[0], 12),
    KT_INT("clipmarginforoutputs", c.mClipMargins[1], 13),
    KT_INT("clipholdtimeout", c.mMeterHoldTimeOuts[0], 14),
    KT_INT("peakholdtimeout", c.mMeterHoldTimeOuts[1], 15),
    KT_INT("solooperation", c.mSoloOperationType, 2),
    KT_INT("solobustrim", c.mSoloBusTrim, -55),
    KT_INT("monitordelay", c.mMonitorDelay, 5),
    KT_INT("csdiagnostictest", c.mDiagnosticType, 1),
    KT_INT("testsignallevel", c.mTestSignalLevel, -120),
    KT_INT("testsignaltype", c.mTestSignalType, 1),
    KT_INT("testsignalvariablefrequency", c.mVariableTestTone, 440),
    KT_INT("safeswitchmode", c.mInteractionValue, 2),
    KT_INT("tboscsectionview", c.mTBOscSectionView, 1),
    KT_INT("talkbacklevel", c.mTalkbackLevel, 150),
    KT_INT("talkbackdimlevel", c.mTalkbackDimLevel, -200),
    KT_INT("2tracktrimlevel", c.m2TrackTrim, 30),
    KT_INT("mtcframerate", c.mMTCFrameRate, 1),
    KT_INT("mtcgeneratestate", c.mMTCGenerateState, 1),
    KT_INT("mtcmode", c.mMTCMode, 2),
    KT_INT("defaultsnapshotxfadetime", c.mDefaultXFadeTime, 25),
    KT_INT("previewmode", c.mPreviewMode, 2),
    KT_INT("meterdecay", c.mMeterDecayTime, 600),
    // Two names of one property.
    KT_INT("scribbleviewingangle", c.mScribbleViewingAngle, 1),
    KT_INT("csscribbleviewingangle", c.mScribbleViewingAngle, 2),
};

// Indexed rows: the element given reaches that element only.
struct IndexedRow
{
    const char* mName;
    std::function<int32_t(Console&, int32_t)> mRead;
    int32_t mIndex;
    int32_t mValue; // -1 for booleans: true
};
#define KT_AT(name, property, index, value)                                                        \
    IndexedRow                                                                                     \
    {                                                                                              \
        name, [](Console& c, int32_t i) { return AsInt(property); }, index, value                  \
    }

const IndexedRow kIndexedRows[] = {
    KT_AT("stripsareallautosafe", c.mAllStripsSafe[i], 9, -1),
    KT_AT("inputstriptoprotaryisflipped", c.mFOHUnitSwitchesA[i], 6, -1),
    KT_AT("inputstripbottomrotaryisflipped", c.mFOHUnitSwitchesB[i], 2, -1),
    KT_AT("auxbuspairislinked", c.mAuxBusPairLinks[0][i], 3, -1),
    KT_AT("snapshotauxesscope", c.mSnapshotDataTypeOptions[i], 2, -1),
    KT_AT("fxreturnsinbank", c.mFXReturnsInBank[i], 1, 2),
    KT_AT("faderbankindex", c.mFaderBankIndexes[i], 6, 3),
    KT_AT("inputstriptoprotarymode", c.mInputStripTopRotaryModes[i], 5, 17),
    KT_AT("inputstripbottomrotarymode", c.mInputStripBottomRotaryModes[i], 0, 11),
};

std::string Quoted(const char* inName)
{
    return std::string("'") + inName + "'";
}

TEST_F(JS_OptionNames, EveryPlainOptionReachesItsProperty)
{
    for (const Row* rows : {std::begin(kBoolRows), std::begin(kIntRows)})
    {
        const bool isBool = rows == std::begin(kBoolRows);
        const Row* end = isBool ? std::end(kBoolRows) : std::end(kIntRows);
        for (const Row* row = rows; row != end; ++row)
        {
            SCOPED_TRACE(row->mName);
            const int32_t value = isBool ? (row->mRead(*mConsole) != 0 ? 0 : 1) : row->mValue;
            const std::string written =
                isBool ? (value != 0 ? "true" : "false") : std::to_string(value);
            EXPECT_EQ(Run("var o = new Options(); o.SetValue(" + Quoted(row->mName) + ", " +
                          written + "); Trace(o.GetValue(" + Quoted(row->mName) + "));\n"),
                      written + "\n");
            EXPECT_EQ(row->mRead(*mConsole), value);
        }
    }
}

TEST_F(JS_OptionNames, EveryIndexedOptionReachesItsElement)
{
    Configure(2); // 12 aux pairs: every index of the rows is in range
    for (const IndexedRow& row : kIndexedRows)
    {
        SCOPED_TRACE(row.mName);
        const std::string written = row.mValue < 0 ? "true" : std::to_string(row.mValue);
        const std::string index = std::to_string(row.mIndex);
        EXPECT_EQ(Run("var o = new Options(); o.SetValue(" + Quoted(row.mName) + ", " + index +
                      ", " + written + "); Trace(o.GetValue(" + Quoted(row.mName) + ", " + index +
                      "));\n"),
                  written + "\n");
        EXPECT_EQ(row.mRead(*mConsole, row.mIndex), row.mValue < 0 ? 1 : row.mValue);
        // Only that element.
        const int32_t other = row.mIndex == 0 ? 1 : 0;
        EXPECT_NE(row.mRead(*mConsole, other), row.mValue < 0 ? 1 : row.mValue);
    }
}

TEST_F(JS_OptionNames, TheArraysHoldEveryNameOnceInByteOrder)
{
    std::set<std::string> bools, ints, indexedBools, indexedInts;
    for (const Row& row : kBoolRows)
        bools.insert(row.mName);
    for (const Row& row : kIntRows)
        ints.insert(row.mName);
    // Reached by no property, but named.
    ints.insert("controlswitch1function");
    ints.insert("controlswitch2function");
    for (const IndexedRow& row : kIndexedRows)
        (row.mValue < 0 ? indexedBools : indexedInts).insert(row.mName);
    bools.insert(indexedBools.begin(), indexedBools.end());
    ints.insert(indexedInts.begin(), indexedInts.end());
    auto joined = [](const std::set<std::string>& inNames)
    {
        std::string text;
        for (const std::string& name : inNames)
            text += (text.empty() ? "" : ",") + name;
        return text + "\n";
    };
    EXPECT_EQ(Run("var o = new Options();\n"
                  "Trace(o.GetBoolOptionsNameArray()); Trace(o.GetIntOptionsNameArray());\n"
                  "Trace(o.GetIndexedBoolOptionsNameArray());\n"
                  "Trace(o.GetIndexedIntOptionsNameArray());\n"
                  "Trace([o.GetBoolOptionsNameArray().length, o.GetIntOptionsNameArray().length,\n"
                  "       o.GetIndexedBoolOptionsNameArray().length,\n"
                  "       o.GetIndexedIntOptionsNameArray().length]);\n"),
              joined(bools) + joined(ints) + joined(indexedBools) + joined(indexedInts) +
                  "54,42,5,4\n");
}
} // namespace
