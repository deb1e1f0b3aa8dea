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

// One plain option: its name, a reader that goes to the console without the script classes, and
// the value to write. Boolean and integer options share the type so that one loop can run both
// tables.
struct Row
{
    // Spelled as the name arrays return it, in lower case without blanks or hyphens; the array
    // test compares these strings exactly.
    const char* mName;
    // The console's value, as an integer (booleans 0 and 1).
    std::function<int32_t(Console&)> mRead;
    // The value written; booleans write the other value of the property's current one.
    int32_t mValue;
};

// Brings properties of different value types to one integer type, so that a reader's result can be
// compared with mValue. A boolean becomes 0 or 1.
template <class P> int32_t AsInt(const P& inProperty)
{
    return static_cast<int32_t>(inProperty.GetValue());
}

// The property argument is pasted into the lambda's body, so it has to be an expression in c, the
// lambda's parameter. The -1 is only a filler: the test works out the boolean to write from the
// property's current value.
#define KT_BOOL_OPTION(name, property)                                                             \
    Row                                                                                            \
    {                                                                                              \
        name, [](Console& c) { return AsInt(property); }, -1                                       \
    }
// Choose a value inside the property's range and different from what it holds when the row runs. A
// value outside the range may be changed on storing, and an equal one would pass even if the write
// went nowhere.
#define KT_INT_OPTION(name, property, value)                                                       \
    Row                                                                                            \
    {                                                                                              \
        name, [](Console& c) { return AsInt(property); }, value                                    \
    }

// Array indexes don't follow the order of the names: the matrix aux row reads
// mMatrixZKSwitches[3], the matrix group row mMatrixZKSwitches[1]. Take the index of a new row
// from the console's own definition and not from its neighbours here. The 49 rows also feed the
// count of names at the end of the file.
const Row kBoolRows[] = {
    KT_BOOL_OPTION("mutegrouplockoutenabled", c.mMuteGroupOption),
    KT_BOOL_OPTION("ischasingtimecode", c.mMTCSwitches[1]),
    KT_BOOL_OPTION("snapshotsystemisdisabled", c.mSnapshotSystemIsDisabled),
    KT_BOOL_OPTION("snapshotrecallsafeisdisabled", c.mRecallSafeOn),
    KT_BOOL_OPTION("csshowvargroupsoninputrotaries", c.mSurfaceOptions[0]),
    KT_BOOL_OPTION("guifilingpanelisopen", DM_FilingPanelOpen(c)),
    KT_BOOL_OPTION("inputstripfadersendisprefader", c.mConsoleSwitches[0]),
    KT_BOOL_OPTION("matrixlcrsourceispostfader", c.mMatrixZKOptions[0]),
    KT_BOOL_OPTION("zklcrsourceispostfader", c.mMatrixZKOptions[1]),
    KT_BOOL_OPTION("matrixauxsourcesarepostfader", c.mMatrixZKSwitches[3]),
    KT_BOOL_OPTION("zkauxsourcesarepostfader", c.mMatrixZKSwitches[4]),
    KT_BOOL_OPTION("matrixgrpsourcesarepostfader", c.mMatrixZKSwitches[1]),
    KT_BOOL_OPTION("zkgrpsourcesarepostfader", c.mMatrixZKSwitches[2]),
    KT_BOOL_OPTION("groupmasterinsertsareprefader", c.mMatrixZKOptions[3]),
    KT_BOOL_OPTION("matrixmasterinsertsareprefader", c.mMatrixZKOptions[4]),
    KT_BOOL_OPTION("zkmasterinsertsareprefader", c.mMatrixZKOptions[5]),
    KT_BOOL_OPTION("lcrmasterinsertsareprefader", c.mMatrixZKSwitches[0]),
    KT_BOOL_OPTION("auxfollowsafl", c.mMonitorOptions[0]),
    KT_BOOL_OPTION("maincmbusisassigned", c.mGroupBusSwitches[1]),
    KT_BOOL_OPTION("solodoautocancel", c.mMonitorSwitches[0]),
    KT_BOOL_OPTION("solodoinputpriority", c.mMonitorSwitches[1]),
    KT_BOOL_OPTION("mixtoheadphones", c.mMonitorSwitches[2]),
    KT_BOOL_OPTION("monitordelayisincircuit", c.mMonitorOptions[2]),
    KT_BOOL_OPTION("talkbacktomasterson", c.mTalkbackOscOptions[0]),
    KT_BOOL_OPTION("2tracktomasterson", c.mTalkbackOscOptions[1]),
    KT_BOOL_OPTION("oscillatorstomasterson", c.mTalkbackOscOptions[2]),
    KT_BOOL_OPTION("2tracktohpmonitoron", c.mTalkbackOscOptions[3]),
    KT_BOOL_OPTION("intercomtohpmonitoron", c.mTalkbackOscOptions[4]),
    KT_BOOL_OPTION("2tracksrcisanaloginput", c.mTalkbackOscOptions[5]),
    KT_BOOL_OPTION("snapshotsrespondtoprogrambankchanges", c.mMIDIControlSwitch),
    KT_BOOL_OPTION("snapshotssendoutprogrambankchanges", c.mMIDIRecallOutputOn),
    KT_BOOL_OPTION("midichanneltosendoutprogrambankchanges", c.mMIDIRecallOutputChannel),
    KT_BOOL_OPTION("midichanneltorespondtoprogrambankchanges", c.mMIDIControlChannel),
    KT_BOOL_OPTION("midisnapshotoutputsafe", c.mMIDIRecallOutputBlocked),
    KT_BOOL_OPTION("pluginsnapshotsafe", c.mPlugInRecallBlocked),
    KT_BOOL_OPTION("faderbanksarelinked", c.mInteractionMoreSwitches[0]),
    KT_BOOL_OPTION("encodersarelinked", c.mInteractionMoreSwitches[1]),
    KT_BOOL_OPTION("pluginwindowislinkedtoconsole", c.mMiscOptions[1]),
    KT_BOOL_OPTION("simplegrouppanmode", c.mConsoleSwitches[1]),
    KT_BOOL_OPTION("meterballisticsrmsnotpeak", c.mMeterOption),
    KT_BOOL_OPTION("touchinginputfaderschangesinputtarget", c.mInteractionSwitches[0]),
    KT_BOOL_OPTION("engaginginputsoloschangesinputtarget", c.mInteractionSwitches[1]),
    KT_BOOL_OPTION("touchingoutputfaderschangesoutputtarget", c.mInteractionSwitches[2]),
    KT_BOOL_OPTION("engagingoutputsoloschangesoutputtarget", c.mInteractionSwitches[3]),
    KT_BOOL_OPTION("targetingchangesviewmode", c.mStripTargetOptions[0]),
    KT_BOOL_OPTION("snapshotrecallinputgainpadphase", c.mSnapshotOptions[0]),
    KT_BOOL_OPTION("snapshotrecallinputphantompower", c.mSnapshotOptions[1]),
    KT_BOOL_OPTION("snapshotrecallinputdelay", c.mSnapshotOptions[2]),
    KT_BOOL_OPTION("snapshotrecallinputhpf", c.mSnapshotOptions[3]),
};

// The rows run in this order on one console, and each leaves its value behind. That matters for
// the last two, which share a property: the first writes 1 and the second 2, so the second passes
// only if its own write arrives. Equal values would hide a name that reaches nothing.
const Row kIntRows[] = {
    KT_INT_OPTION("guiactivepage", c.mGUIActivePage, 3),
    KT_INT_OPTION("selectbuttonmode", c.mSelectButtonMode, 7),
    KT_INT_OPTION("csmasterstriptopmode", c.mMasterStripTopMode, 9),
    KT_INT_OPTION("csmasterstripbottommode", c.mMasterStripBottomMode, 1),
    KT_INT_OPTION("csmastermetermode", c.mMasterMeterMode, 4),
    KT_INT_OPTION("31bandeqbankundercontrol", c.m31BandEQBankUnderControl, 3),
    KT_INT_OPTION("delaycompensationmode", c.mDelayCompensationMode, 2),
    KT_INT_OPTION("pancenterpercent", c.mPanCenterPercent, 40),
    KT_INT_OPTION("delaydisplayunits", c.mDelayDisplayUnit, 3),
    KT_INT_OPTION("matrix1to8source", c.mMatrixSources[0], 2),
    KT_INT_OPTION("zk1to8source", c.mMatrixSources[1], 3),
    KT_INT_OPTION("acsdynamicsaccess", c.mACSDynamicsAccess, 2),
    KT_INT_OPTION("clipmarginforinputs", c.mClipMargins[0], 12),
    KT_INT_OPTION("clipmarginforoutputs", c.mClipMargins[1], 13),
    KT_INT_OPTION("clipholdtimeout", c.mMeterHoldTimeOuts[0], 14),
    KT_INT_OPTION("peakholdtimeout", c.mMeterHoldTimeOuts[1], 15),
    KT_INT_OPTION("solooperation", c.mSoloOperationType, 2),
    KT_INT_OPTION("solobustrim", c.mSoloBusTrim, -55),
    KT_INT_OPTION("monitordelay", c.mMonitorDelay, 5),
    KT_INT_OPTION("csdiagnostictest", c.mDiagnosticType, 1),
    KT_INT_OPTION("testsignallevel", c.mTestSignalLevel, -120),
    KT_INT_OPTION("testsignaltype", c.mTestSignalType, 1),
    KT_INT_OPTION("testsignalvariablefrequency", c.mVariableTestTone, 440),
    KT_INT_OPTION("safeswitchmode", c.mInteractionValue, 2),
    KT_INT_OPTION("tboscsectionview", c.mTBOscSectionView, 1),
    KT_INT_OPTION("talkbacklevel", c.mTalkbackLevel, 150),
    KT_INT_OPTION("talkbackdimlevel", c.mTalkbackDimLevel, -200),
    KT_INT_OPTION("2tracktrimlevel", c.m2TrackTrim, 30),
    KT_INT_OPTION("mtcframerate", c.mMTCFrameRate, 1),
    KT_INT_OPTION("mtcgeneratestate", c.mMTCGenerateState, 1),
    KT_INT_OPTION("mtcmode", c.mMTCMode, 2),
    KT_INT_OPTION("defaultsnapshotxfadetime", c.mDefaultXFadeTime, 25),
    KT_INT_OPTION("previewmode", c.mPreviewMode, 2),
    KT_INT_OPTION("meterdecay", c.mMeterDecayTime, 600),
    // Two names of one property.
    KT_INT_OPTION("scribbleviewingangle", c.mScribbleViewingAngle, 1),
    KT_INT_OPTION("csscribbleviewingangle", c.mScribbleViewingAngle, 2),
};

// Indexed rows: the element given reaches that element only.
struct IndexedRow
{
    const char* mName;
    // Takes the index as an argument instead of fixing it in the lambda, so that the test can read
    // the written element and another one with the same reader.
    std::function<int32_t(Console&, int32_t)> mRead;
    // Counted from 0, and passed unchanged both to the script and to the reader.
    int32_t mIndex;
    // The sign also tells the tests which kind of option the row is, so an indexed integer row
    // can't use a negative value: it would be written as true and sorted among the boolean names.
    int32_t mValue; // -1 for booleans: true
};
// The property argument must use both lambda parameters, c for the console and i for the element,
// as in c.mFaderBankIndexes[i]. A fixed index there would make the check of the other element read
// the same one again.
#define KT_INDEXED_OPTION(name, property, index, value)                                            \
    IndexedRow                                                                                     \
    {                                                                                              \
        name, [](Console& c, int32_t i) { return AsInt(property); }, index, value                  \
    }

// The value of a row must differ from what the element used for comparison holds: element 0, or
// element 1 for a row with index 0. For example, faderbankindex writes 3 to element 6, so element
// 0 must not hold 3.
const IndexedRow kIndexedRows[] = {
    KT_INDEXED_OPTION("stripsareallautosafe", c.mAllStripsSafe[i], 9, -1),
    KT_INDEXED_OPTION("inputstriptoprotaryisflipped", c.mFOHUnitSwitchesA[i], 6, -1),
    KT_INDEXED_OPTION("inputstripbottomrotaryisflipped", c.mFOHUnitSwitchesB[i], 2, -1),
    KT_INDEXED_OPTION("auxbuspairislinked", c.mAuxBusPairLinks[0][i], 3, -1),
    KT_INDEXED_OPTION("snapshotauxesscope", c.mSnapshotDataTypeOptions[i], 2, -1),
    KT_INDEXED_OPTION("fxreturnsinbank", c.mFXReturnsInBank[i], 1, 2),
    KT_INDEXED_OPTION("faderbankindex", c.mFaderBankIndexes[i], 6, 3),
    KT_INDEXED_OPTION("inputstriptoprotarymode", c.mInputStripTopRotaryModes[i], 5, 17),
    KT_INDEXED_OPTION("inputstripbottomrotarymode", c.mInputStripBottomRotaryModes[i], 0, 11),
};

// Makes a script string literal. Nothing is escaped, so a name must not contain a quote or a
// backslash.
std::string Quoted(const char* inName)
{
    return std::string("'") + inName + "'";
}

// Each row writes and reads through the script, then looks at the console itself. The script's own
// read isn't enough: a table entry pointing at the wrong property would be written and read back
// consistently.
TEST_F(JS_OptionNames, EveryPlainOptionReachesItsProperty)
{
    for (const Row* rows : {std::begin(kBoolRows), std::begin(kIntRows)})
    {
        // The two tables have different lengths, so the loop holds only their first rows.
        // Comparing that pointer tells which table is running, and with it the end to stop at and
        // how to choose the value.
        const bool isBool = rows == std::begin(kBoolRows);
        const Row* end = isBool ? std::end(kBoolRows) : std::end(kIntRows);
        for (const Row* row = rows; row != end; ++row)
        {
            SCOPED_TRACE(row->mName);
            // Writing the opposite of the current state makes the check independent of the
            // console's defaults: 0 becomes 1, and a nonzero value becomes 0. A write that doesn't
            // land then fails in either case.
            const int32_t value = isBool ? (row->mRead(*mConsole) != 0 ? 0 : 1) : row->mValue;
            // The same text serves as the script's argument and as the expected trace, so a
            // boolean option has to read back as true or false and not as 1 or 0.
            const std::string written =
                isBool ? (value != 0 ? "true" : "false") : std::to_string(value);
            EXPECT_EQ(Run("var o = new Options(); o.SetValue(" + Quoted(row->mName) + ", " +
                          written + "); Trace(o.GetValue(" + Quoted(row->mName) + "));\n"),
                      written + "\n");
            EXPECT_EQ(row->mRead(*mConsole), value);
        }
    }
}

// The indexed counterpart: the index goes between the name and the value in SetValue and after the
// name in GetValue. The console is then read at the written element and at one other.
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
        // One other element is sampled, not the whole array: a row with index 6 looks at element
        // 0, one with index 0 at element 1. It catches an index that is ignored and a write that
        // goes to the whole array.
        EXPECT_NE(row.mRead(*mConsole, other), row.mValue < 0 ? 1 : row.mValue);
    }
}

// Builds the expected arrays from the rows above. std::set gives the byte order, in which digits
// come before letters, so '2track...' and '31band...' precede the other names. A set also drops
// duplicates silently, which is why the lengths are checked as well.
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
    // The general arrays contain the indexed names too. The merge copies them, so the two indexed
    // sets remain complete for their own comparison.
    bools.insert(indexedBools.begin(), indexedBools.end());
    ints.insert(indexedInts.begin(), indexedInts.end());
    // Reproduces how a traced script array looks: the elements joined by commas without blanks,
    // then the newline that Trace adds.
    auto joined = [](const std::set<std::string>& inNames)
    {
        std::string text;
        for (const std::string& name : inNames)
            text += (text.empty() ? "" : ",") + name;
        return text + "\n";
    };
    // The lengths are literals on purpose: 49 plain and 5 indexed booleans make 54; 36 integer
    // rows, the 2 control switch names and 4 indexed integers make 42. A name removed from both
    // the option table and the rows would still match as text, but not in number. Adding an option
    // means changing its row table and these figures.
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
