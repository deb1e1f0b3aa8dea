// The group-bus alignment: a signal that reaches the mains both directly and through a group bus
// arrives twice, the second time later by the group's insert delay. The pass delays each group
// and each input strip so that the paths line up: a group gets the largest latency among its
// members less its own insert delay, and with full compensation an input strip gets the insert
// delay and compensation of the first group it feeds.
#pragma once

#include <cstdint>
#include <vector>

class DM_SharedConsole;

// The console as the pass sees it: the 8 groups and the input strips (channels, then FX
// returns), each read as its current value.
class DM_IF_GroupBusView
{
public:
    static constexpr int32_t kNumberGroups = 8;

    virtual ~DM_IF_GroupBusView() = default;

    // The delay-compensation mode is "mix and inserts".
    virtual bool IsFullCompensation() const = 0;
    virtual int32_t GetNumberInputStrips() const = 0;
    // Assigned to the LR or the C/Mono bus.
    virtual bool InputReachesMains(int32_t inInput) const = 0;
    virtual bool InputFeedsGroup(int32_t inInput, int32_t inGroup) const = 0;
    virtual void RequestInputCompensation(int32_t inInput, int32_t inDelay) = 0;

    virtual bool GroupReachesMains(int32_t inGroup) const = 0;
    virtual bool GroupOnCMonoBus(int32_t inGroup) const = 0;
    virtual int32_t GetGroupInsertDelay(int32_t inGroup) const = 0;
    virtual int32_t GetGroupCompensation(int32_t inGroup) const = 0;
    virtual void RequestGroupCompensation(int32_t inGroup, int32_t inDelay) = 0;
    // The input strips that are members of the group.
    virtual std::vector<int32_t> GetGroupMembers(int32_t inGroup) const = 0;
};

void DM_AlignGroupBuses(DM_IF_GroupBusView& inView);

// The view of the data model's console: group insert delays, group and input compensation
// properties, LR and C/Mono assignments, and group feeds by assignment, or by aux sends 17 to 24
// when the configuration has variable groups.
class DM_ConsoleGroupBusView : public DM_IF_GroupBusView
{
public:
    explicit DM_ConsoleGroupBusView(DM_SharedConsole& inConsole) : mConsole(inConsole) {}

    bool IsFullCompensation() const override;
    int32_t GetNumberInputStrips() const override;
    bool InputReachesMains(int32_t inInput) const override;
    bool InputFeedsGroup(int32_t inInput, int32_t inGroup) const override;
    void RequestInputCompensation(int32_t inInput, int32_t inDelay) override;
    bool GroupReachesMains(int32_t inGroup) const override;
    bool GroupOnCMonoBus(int32_t inGroup) const override;
    int32_t GetGroupInsertDelay(int32_t inGroup) const override;
    int32_t GetGroupCompensation(int32_t inGroup) const override;
    void RequestGroupCompensation(int32_t inGroup, int32_t inDelay) override;
    std::vector<int32_t> GetGroupMembers(int32_t inGroup) const override;

private:
    class DM_InputStrip& Input(int32_t inInput) const;

    DM_SharedConsole& mConsole;
};
