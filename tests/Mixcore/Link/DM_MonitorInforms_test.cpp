// The monitor outputs: the delay as the pair of delay and in-circuit switch gives it, the levels
// held at their minimum by the shared mute, one packet per change; and the reconnect read-back.
#include "Mixcore/Link/DM_MonitorInforms.h"

#include "tests/Mixcore/Link/Kt_InformImages.h"

namespace
{
// Changes monitor properties on simulated DSPs and compares the packets and the 24-bit words they
// leave on the master DSP. Packets takes marks, runs a change and returns the master's writes
// since then, so what attaching wrote beforehand is not counted. The first two tests put their
// behaviours on words of their own from 5000 on; the read-back test uses the block at bit 138360,
// which it fills itself.
constexpr uint32_t kMonitorBase = 138360; // the monitor block
constexpr uint32_t kMonitorWord = 5000;
// Image addresses count bits, so word 5000 begins at bit 24 * 5000 = 120000.
constexpr uint32_t kMonitorField = CME_ImageAddress(eCME_Image_MasterMain, 24 * kMonitorWord);

class MonitorInforms : public Kt::InformImages
{
protected:
    // The change's packets to the master DSP, which must be the only DSP written.
    template <class TChange> Writes Packets(TChange inChange)
    {
        const std::vector<uint64_t> marks = Marks();
        inChange();
        // A non-fatal check, as a fatal one cannot be used in a function that returns a value.
        EXPECT_EQ(std::vector<uint32_t>{}, OtherImagesWritten(marks, {kMaster}));
        return WritesSince(marks, kMaster);
    }
    const Writes kMonitorPacket{{int32_t(kMonitorWord), 1}};
};
} // namespace

TEST_F(MonitorInforms, TheDelayIsWrittenOnlyWhileInCircuit)
{
    DM_Property<int32_t> delay(0);
    DM_Property<bool> inCircuit(false);
    // Both behaviours write the same field, and each is given the other's property, so whichever
    // changes can work out the word from the pair.
    AttachInformBehavior(delay, new MonitorDelayInformMixEngine(kMonitorField, inCircuit));
    AttachInformBehavior(inCircuit,
                         new MonitorDelayIsInCircuitInformMixEngine(kMonitorField, delay));
    const struct
    {
        const char* mStep;
        bool mChangeDelay; // else the switch
        int32_t mValue;
        uint32_t mWord;
    } kSteps[] = {
        {"delay out of circuit", true, 480, 0}, {"switched in", false, 1, 480},
        {"delay in circuit", true, 960, 960},   {"switched out", false, 0, 0},
        {"switched in again", false, 1, 960},
    };
    // The steps build on one another: the 960 set in the third survives the switching out and is
    // the word again in the last.
    for (const auto& s : kSteps)
    {
        SCOPED_TRACE(s.mStep);
        EXPECT_EQ(kMonitorPacket, Packets(
                                      [&]
                                      {
                                          if (s.mChangeDelay)
                                              delay.SetValue(s.mValue);
                                          else
                                              inCircuit.SetValue(s.mValue != 0);
                                      }));
        EXPECT_EQ(s.mWord, DSPWord(kMaster, kMonitorWord));
    }
}

TEST_F(MonitorInforms, TheSharedMuteHoldsEachLevelAtItsMinimum)
{
    DM_RangeValue<int32_t> headphones(-1440, 120, 0);
    DM_RangeValue<int32_t> monitor(-1000, 100, 0);
    DM_Property<bool> mute(false);
    const uint32_t monitorField = kMonitorField + 24;
    AttachInformBehavior<int32_t>(headphones,
                                  new LevelAndMuteInformMixEngine(headphones, mute, kMonitorField));
    AttachInformBehavior<int32_t>(monitor,
                                  new LevelAndMuteInformMixEngine(monitor, mute, monitorField));
    headphones.SetValue(-60);
    monitor.SetValue(-30);

    const std::vector<uint64_t> marks = Marks();
    mute.SetValue(true);
    // One mute change sends both levels, in the order they were attached.
    EXPECT_EQ((Writes{{int32_t(kMonitorWord), 1}, {int32_t(kMonitorWord + 1), 1}}),
              WritesSince(marks, kMaster));
    // As 24-bit two's complement -1440 is 0xFFFA60 and -1000 is 0xFFFC18.
    EXPECT_EQ(uint32_t(-1440) & 0xFFFFFF, DSPWord(kMaster, kMonitorWord));
    EXPECT_EQ(uint32_t(-1000) & 0xFFFFFF, DSPWord(kMaster, kMonitorWord + 1));

    EXPECT_EQ(kMonitorPacket, Packets([&] { headphones.SetValue(-20); }))
        << "muted: stays at minimum";
    EXPECT_EQ(uint32_t(-1440) & 0xFFFFFF, DSPWord(kMaster, kMonitorWord));
    // Unmuting sends what the properties hold now: the -20 set during the mute, not the -60 from
    // before it.
    mute.SetValue(false);
    EXPECT_EQ(uint32_t(-20) & 0xFFFFFF, DSPWord(kMaster, kMonitorWord));
    EXPECT_EQ(uint32_t(-30) & 0xFFFFFF, DSPWord(kMaster, kMonitorWord + 1));
}

TEST_F(MonitorInforms, AReconnectReadsTheMonitorSettingsBack)
{
    DM_Property<int32_t> trim(0), headphones(0), monitor(0), delay(0);
    // Both start opposite to what is expected afterwards, so a read-back that left them alone
    // would fail.
    DM_Property<bool> mute(true), inCircuit(false);
    const int32_t kFound[][2] = {{24, -35}, {72, -200}, {96, 17}, {48, 2400}};
    // -35 goes in as 0xFFFFDD, so the read-back has to extend the sign from bit 23.
    for (const auto& [offset, value] : kFound)
        CME_ImageTypes::WriteImageField(CME_ImageAddress(kMaster, kMonitorBase + offset), 24, true,
                                        static_cast<uint32_t>(value));
    const std::vector<uint64_t> marks = Marks();
    ReadBackMonitorSettings(kMonitorBase, {trim, headphones, monitor, delay, mute, inCircuit});
    EXPECT_EQ(-35, trim.GetValue());
    EXPECT_EQ(-200, headphones.GetValue());
    EXPECT_EQ(17, monitor.GetValue());
    EXPECT_EQ(2400, delay.GetValue());
    EXPECT_FALSE(mute.GetValue());
    EXPECT_TRUE(inCircuit.GetValue());
    EXPECT_EQ(std::vector<uint32_t>{}, OtherImagesWritten(marks, {})) << "nothing fetched or sent";
}
