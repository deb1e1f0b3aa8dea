// Config, ControlInfo, Effect and TimeCode: what their properties read and take, their
// constructors' refusals, and records that survive the collector while a script holds them.
#include "Mixcore/FXMgr/FX_Mgr.h"
#include "tests/Mixcore/JS_ScriptEngine/Kt_JSFixture.h"

#include <string>

namespace
{
using KtJS::EngineFixture;
using JS_ValueClasses = EngineFixture;

TEST_F(JS_ValueClasses, ConfigIsACopyThatTakesItsEdits)
{
    // The constructor accepts two arguments as well as none. The edits stay in c: a second new
    // Config() still reads 0 channels. The last trace counts the enumerable properties on the
    // prototype, so adding one to the class changes the 9.
    ASSERT_TRUE(LoadAndRun("config.js",
                           "var c = new Config(1, 2);\n"
                           "c.numChannels = 48; c.busConfigMode = 2; c.enableStage2 = true;\n"
                           "c.replaceStage1InWithJessek1 = true;\n"
                           "Trace([c.numChannels, c.busConfigMode, c.enableStage2,\n"
                           "       c.replaceStage1InWithJessek1, c.replaceStage2InWithJessek2]);\n"
                           "c.replaceStage1InWithJessek1 = false;\n"
                           "Trace(c.replaceStage1InWithJessek1 + ' ' + new Config().numChannels);\n"
                           "Trace(Object.keys(Object.getPrototypeOf(c)).length);\n"));
    // Without a console the copy starts from the empty configuration.
    EXPECT_EQ(TraceText(), "48,2,true,true,false\nfalse 0\n9\n");
}

TEST_F(JS_ValueClasses, ControlInfoAndTimeCodeKeepWhatTheyWereGiven)
{
    // Writing i.min has no effect and raises no error, while t.frames can be written. The sixth
    // argument, 1, comes back as true. TimeCode checks no ranges: 25 hours and 61 minutes are kept
    // as given.
    ASSERT_TRUE(LoadAndRun("values.js",
                           "var i = new ControlInfo(true, -1440, 120, 5, false, 1);\n"
                           "i.min = 7;\n"
                           "Trace([i.usable, i.min, i.max, i.increment, i.linked, i.isLeft]);\n"
                           "var t = new TimeCode(25, 61, 2, 3);\n"
                           "t.frames = 99;\n"
                           "Trace([t.hours, t.minutes, t.seconds, t.frames]);\n"));
    EXPECT_EQ(TraceText(), "true,-1440,120,5,false,true\n25,61,2,99\n");
}

TEST_F(JS_ValueClasses, ConstructorsRefuseWrongCounts)
{
    struct Case
    {
        const char* mNew;
        const char* mText;
    };
    // The messages are compared exactly, down to TimeCode's "JSConstructor" where the others say
    // "Constructor". The last row has the right count but lacks new, which is refused with a
    // message of its own.
    const Case cases[] = {
        {"new ControlInfo(1, 2)", "ControlInfo::Constructor - Wrong number of parameters.  Got 2, "
                                  "Expected 6"},
        {"new Effect()", "Effect::Constructor - Wrong number of parameters.  Got 0, Expected 1"},
        {"new TimeCode(1, 2, 3)",
         "TimeCode::JSConstructor - Wrong number of parameters.  Got 3, Expected 4"},
        {"TimeCode(1, 2, 3, 4)", "TimeCode - A constructor is called with new."},
    };
    for (const Case& test : cases)
    {
        ASSERT_TRUE(LoadAndRun("new.js", std::string(test.mNew) + ";\n"));
        EXPECT_EQ(TraceText(), std::string("Error in new.js at line 0.  ") + test.mText);
    }
}

TEST_F(JS_ValueClasses, AnObjectOfAnotherKindHasNoRecordForTheNative)
{
    // A getter taken off its prototype and called on an object of another class, or on a plain
    // object, never reads that object's record as its own: the script ends without a word.
    for (const char* self : {"new Config()", "{}", "TimeCode.prototype"})
    {
        // The getter is taken from the prototype and called with self as its object.
        // TimeCode.prototype is the subtle case: it belongs to the right class but was never made
        // by the constructor.
        ASSERT_TRUE(
            LoadAndRun("foreign.js", std::string("Trace('before');\n"
                                                 "var get = Object.getOwnPropertyDescriptor(\n"
                                                 "  TimeCode.prototype, 'hours').get;\n"
                                                 "Trace(get.call(") +
                                         self + "));\nTrace('after');\n"));
        EXPECT_EQ(TraceText(), "before\n") << self;
    }
}

TEST_F(JS_ValueClasses, AnEffectReadsItsTypeFromTheCatalogue)
{
    // A catalogue of the test's own with a single effect type, which the script then knows as
    // number 1.
    FX_Mgr catalogue;
    FX_EffectType type;
    // The script reads at most 31 characters of the name, so this one ends at "thirty-one c".
    type.SetName("A name longer than thirty-one characters");
    type.SetProductName("Product");
    type.SetID({1, 2, 3});
    // The first two figures come back as inputChannels and outputChannels.
    type.SetChannels(1, 2, 0, 0);
    catalogue.MergeEffectType(&type);
    // gFXMgr is global and catalogue lives only in this test, so the manager in place before is
    // kept and put back after the run.
    FX_IF_Mgr* previous = gFXMgr;
    gFXMgr = &catalogue;
    const std::string read = "Trace([e.available, e.effectName, e.productName, e.inputChannels,\n"
                             "       e.outputChannels, e.pages, e.effectType]);\n";
    // Types are numbered from 1, so 0 and 2 both miss the single entry. A miss traces a message,
    // but the object is still made, its properties read as false, empty or 0, and the script goes
    // on.
    ASSERT_TRUE(LoadAndRun("effect.js", "var e = new Effect(1);\n" + read + "e = new Effect(0);\n" +
                                            read + "e = new Effect(2);\n"));
    gFXMgr = previous;
    EXPECT_EQ(TraceText(), "false,A name longer than thirty-one c,Product,1,2,0,1\n"
                           "Effect type 0 is not valid.\n"
                           "false,,,0,0,0,0\n"
                           "Effect type 2 is not valid.\n");
}

TEST_F(JS_ValueClasses, AHeldObjectOutlivesTheCollectionsAroundIt)
{
    // The count may include records made before this test, so only the difference is compared.
    const int64_t before = JS_PrivateRecord::GetLiveCount();
    // The loop makes 400,000 records, two a pass, and drops them while held stays reachable. That
    // much garbage is there to make the collector run in the middle of the script; if held's
    // record were freed with the rest, its four values would be lost.
    ASSERT_TRUE(LoadAndRun("gc.js",
                           "var held = new TimeCode(1, 2, 3, 4);\n"
                           "for (var i = 0; i < 200000; ++i) { var t = new TimeCode(i, 0, 0, 0);\n"
                           "  var c = new Config(); c.numChannels = i; }\n"
                           "Trace([held.hours, held.minutes, held.seconds, held.frames]);\n"));
    EXPECT_EQ(TraceText(), "1,2,3,4\n");
    // The collector finalized most of the records made on the way.
    EXPECT_LT(JS_PrivateRecord::GetLiveCount() - before, 200000);
}
} // namespace
