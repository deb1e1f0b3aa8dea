/*
 * Parses a storage tree found on disk and pushes its nodes through the strip and snapshot readers,
 * and also builds a sample file for such runs. One Exercise, made on first use, serves the whole
 * process: its console, snapshot and visit count carry over from file to file, so how a storage is
 * read depends on how many were visited before it. The sample builder keeps its own console and
 * leaves that shared state alone.
 */
#include "tests/Mixcore/Kt_ConsoleLoadExercise.h"

#include "Mixcore/Public/Snapshots/DM_Snapshot.h"
#include "Mixcore/Public/Snapshots/DM_SnapshotReadParams.h"
#include "Mixcore/StripRecords/DM_StripLoadContext.h"
#include "Mixcore/StripRecords/DM_StripPersist.h"
#include "Shared/LS_ShowFile.h"
#include "Storage/St_Array.h"
#include "tests/Mixcore/Kt_StripRandom.h"
#include "tests/Mixcore/Public/Kt_StripFakes.h"

#include <memory>

namespace
{
// The order matters to Visit, which picks a kind by visit number. With eight entries, odd
// positions pair with the 1.0 strip version and even ones with 0x03000000; an added kind changes
// that pairing.
constexpr EStripType kKinds[] = {eStripType_Input_MicLine, eStripType_Input_FXReturn,
                                 eStripType_Output_Aux,    eStripType_Output_Group,
                                 eStripType_Output_Matrix, eStripType_Output_ZK,
                                 eStripType_Output_LCR,    eStripType_VCA};

class Exercise
{
public:
    Exercise()
    {
        // Entry 1 splits to 4 on the left and 5 on the right, while entry 0 keeps the default type
        // and sets only its left side, to 0.
        DM_MicLineConvertor::Entry split;
        split.mType = eConversionType_Split;
        split.mLeft = {4, true};
        split.mRight = {5, true};
        mConvertor.SetEntry(1, split);
        DM_MicLineConvertor::Entry same;
        same.mLeft = {0, true};
        mConvertor.SetEntry(0, same);
    }

    // Handles the entries of a storage but not the storage itself. A fragment of another type, or
    // a null one, fails all four casts and is skipped.
    void Walk(St_Storage& ioStorage, int32_t inDepth)
    {
        for (const auto& entry : ioStorage)
        {
            St_Fragment* fragment = entry.second.get();
            if (auto* storage = dynamic_cast<St_Storage*>(fragment))
                Visit(*storage, inDepth);
            else if (auto* storages = dynamic_cast<St_Array<St_Storage>*>(fragment))
                for (uint32_t i = 0; i < storages->GetSize(); ++i)
                    Visit((*storages)[i], inDepth);
            else if (auto* serial = dynamic_cast<St_Serial*>(fragment))
                ReadStream(*serial);
            else if (auto* serials = dynamic_cast<St_Array<St_Serial>*>(fragment))
                for (uint32_t i = 0; i < serials->GetSize(); ++i)
                    ReadStream((*serials)[i]);
        }
    }

private:
    // Visits count from 1, so the first reads an FX return at index 1 in mode 1, with document
    // version 18 and the convertor. The sixth reads an LCR strip at index 0 in mode 1, with
    // version 22 and no convertor. The recursion follows both reads, so no loop runs over these
    // entries while the reads add to them. At depth 8 a storage is still read but not entered,
    // which bounds the recursion.
    void Visit(St_Storage& ioStorage, int32_t inDepth)
    {
        // The reads add the records they miss, so each reads its own copy's entries first.
        ++mVisits;
        DM_Strip& strip = *mConsole.mStrips->GetStrip(
            DM_StripType(kKinds[mVisits % std::size(kKinds)], static_cast<int32_t>(mVisits % 3)));
        DM_StripLoadContext context;
        context.mVersion = mVisits % 2 ? cStripFileVersion_1_0 : 0x03000000;
        DM_StripPersist::Read(strip, ioStorage, static_cast<int32_t>(mVisits % 5), context);
        St_Storage written;
        DM_StripPersist::Write(strip, written);

        DM_SnapshotReadParams params;
        params.mDocumentVersion = mVisits % 2 ? 18 : 22;
        params.mMicLineConvertor = mVisits % 3 ? &mConvertor : nullptr;
        mSnapshot->ReadOldFormat(ioStorage, 0, params, nullptr);
        if (inDepth < 8)
            Walk(ioStorage, inDepth + 1);
    }

    // Nothing here tells whether a serial is packed, so both ways are tried. The first read moves
    // the read positions, hence the reset before unpacking. A failed unpack or read skips the
    // write, and what is written is dropped.
    void ReadStream(St_Serial& inSerial)
    {
        DM_SnapshotReadParams params;
        params.mMicLineConvertor = &mConvertor;
        St_Serial written;
        if (mSnapshot->Read(inSerial, params))
            mSnapshot->Write(written);
        St_Serial expanded;
        inSerial.ResetReadPositions();
        if (expanded.UnzipFrom(inSerial, 131072) && mSnapshot->Read(expanded, params))
            mSnapshot->Write(written);
    }

    Kt::Kt_FakeStripConsole mConsole;
    std::unique_ptr<DM_Snapshot> mSnapshot = std::make_unique<DM_Snapshot>();
    DM_MicLineConvertor mConvertor;
    uint32_t mVisits = 0;
};

// Sized up front, so that callers can fill the elements by index.
template <class T> std::unique_ptr<St_Array<T>> NewArray(uint32_t inSize)
{
    auto array = std::make_unique<St_Array<T>>();
    array->SetSize(inSize);
    return array;
}

// One console of strips for the life of the process: the property numbers are the console's.
Exercise& TheExercise()
{
    static Exercise sExercise;
    return sExercise;
}
} // namespace

namespace KtDM
{
// A file that does not load is passed over without any report.
void ExerciseConsoleLoad(const std::string& inPath)
{
    LS_ShowFile show;
    show.SetPath(inPath.c_str());
    if (show.Load(false) == eSTResult_Success)
        TheExercise().Walk(show.GetDocument(), 0);
}

void PrepareConsoleLoad()
{
    TheExercise();
}

bool WriteConsoleSeed(const std::string& inPath)
{
    Kt::Kt_FakeStripConsole console;
    Kt::Kt_StripRandomizer strips(7);
    LS_ShowFile show;
    show.SetPath(inPath.c_str());
    St_Storage& document = show.GetDocument();

    auto allStrips = std::make_unique<St_Storage>();
    auto kinds = NewArray<St_Storage>(std::size(kKinds));
    for (uint32_t i = 0; i < std::size(kKinds); ++i)
    {
        // Odd positions, such as the FX return at 1, are set to stereo before the other values are
        // randomized.
        DM_Strip& strip = *console.mStrips->GetStrip(DM_StripType(kKinds[i], 0));
        strip.mIsStereo.SetValue(i % 2 != 0);
        strips.Randomize(strip);
        DM_StripPersist::Write(strip, (*kinds)[i]);
    }
    allStrips->SetElement("Strips", std::move(kinds));
    document.SetElement("All Strips", std::move(allStrips));

    auto compressed = NewArray<St_Serial>(3);
    auto old = NewArray<St_Storage>(1);
    auto snapshot = std::make_unique<DM_Snapshot>();
    for (uint32_t i = 0; i < 3; ++i)
    {
        // Mostly defaults, so that the seed stays within the fuzzer's input length.
        snapshot->SetName(i == 0 ? "Intro" : "Verse");
        // The same snapshot is written three times without a reset between, so the values add up:
        // the third stream is written after strips 0, 1 and 2 have all been set to 250.
        snapshot->GetStripData().GetMicLineStripHPF(static_cast<int32_t>(i))[0] = 250;
        St_Serial stream;
        snapshot->Write(stream);
        stream.ZipTo((*compressed)[i], 1, 0);
    }
    document.SetElement("Snapshot List Compressed", std::move(compressed));
    // A reference into the array, so it must be filled before the array is moved into the
    // document.
    St_Storage& oldSnapshot = (*old)[0];
    auto volumes = std::make_unique<St_Raw>();
    const uint16_t faders[2] = {100, 200};
    volumes->SetData(faders, sizeof(faders));
    oldSnapshot.SetElement("Vol", std::move(volumes));
    auto list = std::make_unique<St_Raw>();
    const uint16_t listed[2] = {DM_StripType(eStripType_Input_MicLine, 0).mValue,
                                DM_StripType(eStripType_Input_MicLine, 1).mValue};
    list->SetData(listed, sizeof(listed));
    oldSnapshot.SetElement("Scoped Strips", std::move(list));
    document.SetElement("Snapshot List", std::move(old));

    St_SaveParameters parameters;
    return show.ImmediateSave(&parameters) == eSTResult_Success;
}
} // namespace KtDM
