// The MIDI services' fan-out to their receivers, their table of at most three, and a machine
// whose MIDI system does not answer: told once in the run log, no retries, no MIDI.
#include "Mixcore/MIDI/MIDI_Services.h"

#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Support/Kt_ScopedEnv.h"

#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using testing::ElementsAre;
using testing::HasSubstr;

// Writes down what it sees; consumes the messages whose status it is told to take.
class Listener : public MIDI_Data_Receiver
{
public:
    Listener(std::string inName, std::vector<std::string>& ioSeen, uint8_t inTakes = 0)
        : mName(std::move(inName)), mSeen(ioSeen), mTakes(inTakes)
    {
    }
    bool OnShortData(uint32_t inMessage, uint32_t) override
    {
        mSeen.push_back(mName + " " + std::to_string(inMessage & 0xFF));
        return (inMessage & 0xFF) == mTakes;
    }
    bool OnLongData(const uint8_t*, uint32_t inLength, uint32_t) override
    {
        mSeen.push_back(mName + " long " + std::to_string(inLength));
        return false;
    }
    bool OnShortError(uint32_t, uint32_t) override { return false; }
    bool OnLongError(const uint8_t*, uint32_t, uint32_t) override { return false; }
    void ProcessData() override { mSeen.push_back(mName + " processes"); }

private:
    std::string mName;
    std::vector<std::string>& mSeen;
    uint8_t mTakes;
};

MIDI_Services::Environment Machine(const char* inSystem, int& outSleeps)
{
    return {[&outSleeps](uint32_t) { ++outSleeps; },
            [inSystem]
            {
                return std::string(inSystem);
            }};
}

TEST(MIDI_Services, MessagesGoToTheReceiversInOrderUntilOneTakesThemActiveSensingToNone)
{
    int sleeps = 0;
    MIDI_Services services(Machine("", sleeps));
    std::vector<std::string> seen;
    Listener first("first", seen, 0xF1), second("second", seen), third("third", seen),
        fourth("fourth", seen);
    ASSERT_TRUE(services.AddReceiver(&first));
    ASSERT_TRUE(services.AddReceiver(&second));
    ASSERT_TRUE(services.AddReceiver(&third));
    const KtLog::Mark mark;
    EXPECT_FALSE(services.AddReceiver(&fourth));
    EXPECT_THAT(mark.Since(), HasSubstr("inReceiver && mReceiversCount < kMaxReceivers - 1"));

    services.OnShortData(0xFE, 0);
    services.OnShortData(0x2211F1, 0);
    services.OnShortData(0x00053C90, 0);
    const uint8_t frame[9] = {0xF0, 0x7F, 0x01, 0x01, 0, 0, 0, 0, 0xF7};
    services.OnLongData(frame, 9, 0);
    services.RespondToEvent();
    EXPECT_THAT(seen, ElementsAre("first 241", "first 144", "second 144", "third 144",
                                  "first long 9", "second long 9", "third long 9",
                                  "first processes", "second processes", "third processes"));

    seen.clear();
    EXPECT_TRUE(services.RemoveReceiver(&second));
    EXPECT_FALSE(services.RemoveReceiver(&second));
    services.OnShortData(0x90, 0);
    EXPECT_THAT(seen, ElementsAre("first 144", "third 144"));
    EXPECT_FALSE(services.SendShortMsg(0x90)) << "no output device";
}

// Neither system answers here unless a test starts a JACK server: Init says why once and returns
// false at once, without the retries that wait for a device to be plugged in.
TEST(MIDI_Services, AMachineWithoutTheMIDISystemRunsWithoutMIDIToldOnce)
{
    const Kt::ScopedEnv server("JACK_DEFAULT_SERVER", "kestro-no-such-server");
    for (const char* system : {"JACK", ""})
    {
        if (std::string(system).empty() && ::access("/dev/snd/seq", R_OK | W_OK) == 0)
            continue; // this machine has an ALSA sequencer
        int sleeps = 0;
        MIDI_Services services(Machine(system, sleeps));
        const KtLog::Mark mark;
        EXPECT_FALSE(services.Init()) << system;
        EXPECT_EQ(0, sleeps) << system;
        EXPECT_EQ(1u, KtLog::Count(mark.Since(), "the console runs without MIDI.")) << system;
        EXPECT_FALSE(services.SendLongMsg(nullptr, 0));
    }
}
} // namespace
