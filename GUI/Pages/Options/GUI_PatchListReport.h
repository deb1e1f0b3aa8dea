// The patch list of the system report: for every physical input what it feeds (channels, insert
// returns, gate keys, the external sources of the matrices and personal mixes, the plug-ins' side
// chains) and for every physical output what feeds it, written as tables by stage rack,
// front-of-house rack and option card. It reads the console in place; only the rack slots' effect
// types are read under their lock.
#pragma once

#include "LSCmn/Cmn_String.h"
#include "Mixcore/Public/Vocabulary/DM_PatchBayIO.h"

#include <array>
#include <cstdint>

class DM_OutputUser;
class DM_SharedConsole;

class GUI_PatchListReport
{
public:
    explicit GUI_PatchListReport(DM_SharedConsole& inConsole);

    // Collects the texts, then writes the tables into the report file; a page break first when
    // the system information is written before.
    void Write(bool inAfterSystemInformation);

    // The texts of input 1-161 and output 1-160 by their position in the patch bay.
    void Collect();
    const Cmn_String& GetInputText(int32_t inPosition) const;
    const Cmn_String& GetOutputText(int32_t inPosition) const;
    // What feeds an output: a strip's side, its direct out or insert send, a plug-in's output, the
    // monitor bus.
    Cmn_String DescribeOutputUser(const DM_OutputUser& inUser) const;

private:
    void AddInputUse(DM_PatchBayIO inInput, const Cmn_String& inUse);
    void CollectStripInputs();
    void CollectInsertReturns();
    void CollectExternalSources();
    void CollectSideChains();
    void CollectOutputs();

    void WriteStage(bool inSecondStage);
    void WriteStageTable(bool inInput, bool inSecondStage, bool inCardColumn);
    void WriteFOH();
    void WriteFOHTable(bool inInput);
    void WriteOptionCard();
    void WriteOptionCardTable(bool inInput);

    DM_SharedConsole& mConsole;
    std::array<Cmn_String, cMaxNumberInputs> mInputTexts;
    std::array<Cmn_String, cMaxNumberOutputs> mOutputTexts;
};
