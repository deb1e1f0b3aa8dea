/*
 * Tests the parser of the simulated cards' configuration text from three sides: one text whose
 * statements are followed into the parsed fields, a table of faulty texts with the messages they
 * must give, and the ready configuration files, read from disk. Parse fills the config and returns
 * true, or returns false and leaves a message in the error string, so each parse starts with a
 * fresh config and string.
 */
#include "Platform/DSPSim/Plt_DSPSimConfig.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

TEST(Plt_DSPSimConfig, ReadsCardsPeripheralsAndTheirItems)
{
    Plt_DSPSimConfig config;
    std::string error;
    ASSERT_TRUE(config.Parse(R"(
# comment lines and blank lines are skipped

name small   # a comment after a statement
card tiverk rimbel
card 30 dsps 4 serial S-2
hub 0 revision 0x100000 slots 1 2 3 4 -5
option 12 madi revision 271
peripheral 5 17
item 5 60 1 2
)",
                             error))
        << error;
    EXPECT_EQ("small", config.mName);
    ASSERT_EQ(2u, config.mCards.size());
    // The first card's statement gives only names, so its type, DSP counts and serial here are
    // what the parser fills in by itself.
    EXPECT_EQ(28, config.mCards[0].mType);
    EXPECT_EQ(11u, config.mCards[0].mDSPs);
    EXPECT_EQ(2u, config.mCards[0].mPlain);
    EXPECT_TRUE(config.mCards[0].mRimbel);
    EXPECT_EQ("KSIM-001", config.mCards[0].mSerial);
    EXPECT_EQ(4u, config.mCards[1].mDSPs);
    EXPECT_EQ("S-2", config.mCards[1].mSerial);
    // The sum over both cards: 11 + 4.
    EXPECT_EQ(15u, config.DSPCount());

    // The hub, option and peripheral statements all end in this one list, in the order of the
    // text.
    ASSERT_EQ(3u, config.mPeripherals.size());
    const Plt_DSPSimPeripheralConfig& hub = config.mPeripherals[0];
    EXPECT_EQ(21, hub.mType);
    // The hub has no item statement: its revision becomes item 49 and its five slots become item
    // 39, where the last value shows that negative numbers are kept.
    ASSERT_EQ(2u, hub.mItems.size());
    EXPECT_EQ(49u, hub.mItems[0].mItem);
    EXPECT_EQ(0x100000, hub.mItems[0].mValue[0]);
    EXPECT_EQ(39u, hub.mItems[1].mItem);
    EXPECT_EQ(-5, hub.mItems[1].mValue[4]);
    EXPECT_EQ(26, config.mPeripherals[1].mType);
    EXPECT_EQ(17, config.mPeripherals[2].mType);
    // An item statement names its peripheral by node, here the 5 of the line before it.
    EXPECT_EQ(60u, config.mPeripherals[2].mItems[0].mItem);
    EXPECT_EQ(2, config.mPeripherals[2].mItems[0].mValue[1]);
}

TEST(Plt_DSPSimConfig, NamesTheLineOfAnError)
{
    struct Case
    {
        const char* mText;
        const char* mError;
    };
    // Faults seen within one statement carry its line number. Those that need the whole text, such
    // as a shared serial or a peripheral beyond the last DSP, have none. The DSP limit is passed
    // by just one: 4 * 16 + 1 = 65.
    const Case kCases[] = {
        {"", "no card"},
        {"card 30\nboard 3", "line 2: unknown statement \"board\""},
        {"card 30 dsps 17", "line 1: bad card option \"dsps\""},
        {"card 30 dsps 2 plain 3", "line 1: a card has no more plain DSPs than DSPs"},
        {"card mixer", "line 1: card needs a type"},
        // Longer than the console reads: it would not tell the cards apart.
        {"card 30 serial ME-FIVE-01", "line 1: bad card option \"serial\""},
        {"card 30 serial ME-1\ncard 30\ncard 30 serial ME-1",
         "cards 1 and 3 have the one serial ME-1"},
        {"card 30\nhub 9 slots 1 2", "line 2: slots takes five values"},
        {"card 30\noption 3 tn48", "line 2: an option card is jessek or madi"},
        {"card 30\nperipheral 2 22\nperipheral 2 21", "line 3: node 2 has a peripheral already"},
        {"card 30\nitem 4 49 1", "line 2: no peripheral at node 4"},
        {"card 30\nperipheral 9 22", "the peripheral at node 9 lies beyond the last DSP"},
        {"card 30\nperipheral 1 22 revision 0x1FFFFFFFF", "line 2: bad peripheral option"},
        // Only a hub on a snake's node (0 or 9) has a configuration PROM.
        {"card 30\nperipheral 2 22 prom", "line 2: bad peripheral option \"prom\""},
        {"card 30\nhub 3 prom", "line 2: bad peripheral option \"prom\""},
        {"card 30 dsps 16\ncard 30 dsps 16\ncard 30 dsps 16\ncard 30 dsps 16\ncard 30 dsps 1",
         "more than 64 DSPs"},
        {"name a b\ncard 30", "line 1: name takes one word"},
    };
    for (const Case& c : kCases)
    {
        Plt_DSPSimConfig config;
        std::string error;
        EXPECT_FALSE(config.Parse(c.mText, error)) << c.mText;
        // Only the start of the message is compared, so a table entry may leave out how it ends.
        EXPECT_THAT(error, testing::StartsWith(c.mError)) << c.mText;
    }
}

TEST(Plt_DSPSimConfig, TheReadyConfigurationsAreValid)
{
    const struct
    {
        const char* mName;
        uint32_t mDSPs;
    } kReady[] = {{"foh-two-card", 18},    {"mix-rack-hub", 18},    {"stage-rack-options", 18},
                  {"tiverk-lead", 20},     {"foh-kv-halvlink", 18}, {"foh-five-card", 45},
                  {"foh-old-firmware", 18}};
    for (const auto& ready : kReady)
    {
        std::ifstream file(Kt::BinFolder() + "/../share/dspsim/" + ready.mName + ".cfg");
        // A missing file ends the test here, as there is no text to parse; a wrong name or count
        // lets the loop go on to the other files.
        ASSERT_TRUE(file) << ready.mName;
        std::ostringstream text;
        text << file.rdbuf();
        Plt_DSPSimConfig config;
        std::string error;
        EXPECT_TRUE(config.Parse(text.str(), error)) << ready.mName << ": " << error;
        // The name statement inside the file has to match the file's own name, so renaming one
        // means changing both, and the table above.
        EXPECT_EQ(ready.mName, config.mName);
        EXPECT_EQ(ready.mDSPs, config.DSPCount()) << ready.mName;
    }
}
