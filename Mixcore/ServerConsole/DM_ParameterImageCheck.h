// The parameter-image consistency check of test mode, run at the end of the start-up, after a
// show's immediate save and after a manual load: the data model's parameter images against what
// the DSPs hold, each word that differs written again and warned about by the mix engine. It runs
// only in test mode with "Param Image Consistency Checks" on; differences are a failure report
// unless "Assert on Param Image Checks" is off. Both preferences are read once and kept.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

class DM_ParameterImageCheck
{
public:
    // Counts the words that differ, writing each again; 0 when no mix engine runs.
    using DifferenceCounter = std::function<int32_t()>;

    // The process's check while it lives (the last one made).
    explicit DM_ParameterImageCheck(DifferenceCounter inCounter);
    ~DM_ParameterImageCheck();
    DM_ParameterImageCheck(const DM_ParameterImageCheck&) = delete;
    DM_ParameterImageCheck& operator=(const DM_ParameterImageCheck&) = delete;

    void Run();
    // The process's check; none is made outside the data model's program, and then nothing is
    // checked. Without a mix engine the check counts no difference.
    static void RunInstalled();

private:
    DifferenceCounter mCounter;
    std::optional<bool> mEnabled;
    std::optional<bool> mAsserting;

    static DM_ParameterImageCheck* sInstalled;
};
