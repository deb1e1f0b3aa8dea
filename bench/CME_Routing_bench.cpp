// The mix engine's start on the largest system (foh-five-card: five mix-engine cards, two TDM
// option cards), laid out for 96 channels, 16 FX returns, 24 graphic EQs, stage 2 and the second
// card: identification, the layout, the signal routing and its application on the TDM bus in one
// change bracket. Beside it, the bare library calls that the start makes, recorded during one
// start and replayed as they were made; the ratio is what the engine's own work costs on top of
// the library (the routing tables written into the images are the host port's, measured by
// CME_Image_bench).
//
// The calls are recorded by this program's own definitions of the library's functions, which the
// engine reaches first and which pass each call on to the library.
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/MixEngine/Source/CME_ConfigInfo.h"
#include "Mixcore/MixEngine/Source/CME_SignalManager.h"
#include "Mixcore/MixEngine/Source/CME_TDM2.h"
#include "bench/Kt_BareHostPort.h"
#include "bench/Kt_Interleaved.h"
#include "bench/Kt_Namespace.h"
#include "bench/Kt_Pinning.h"

#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <limits.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace
{
// Names the library function behind a recorded call. Each value pairs one wrapper below with one
// case in Replay, so a newly wrapped function needs all three. Without its case the call would be
// skipped there and still count as a success.
enum ECall : uint8_t
{
    eGetCardList,
    eGetNextCard,
    eGetCardType,
    eGetCardSerial,
    eGetDSPList,
    eGetNextDSP,
    eIsDSP321,
    eIsTDM2,
    eGetPeripheralList,
    eGetPeripheralType,
    eGetPeripheralValue,
    eGetNodeNumber,
    ePrepare,
    eTxMemToSlot,
    eTxMemOrInputToSlot,
    eTxInputToSlot,
    eRxSlotToMem,
    eRxSlotToTrash,
    eMapWrites,
    eMapReads,
};

// One library call with what is needed to make it again. Results are not kept, since Replay passes
// variables of its own for them.
struct Call
{
    ECall mCall;
    // The card, DSP or peripheral that the call was made on, or null for a call without one. The
    // pointer itself is used again, so the simulated cards must stay as they were while the list
    // is replayed.
    void* mHandle;
    // Integer arguments by position. Calls with a TDM slot keep the location in 0 and the slot's
    // node, direction and number in 1 to 3, whatever the order of the function's own parameters.
    int32_t mArg[4];
};

// The calls in the order the engine made them, which Replay keeps.
std::vector<Call> sCalls;
// True just around the one start in main. It must be false during Replay, whose calls come through
// the same wrappers: appending to sCalls there would invalidate the loop that walks it.
bool sRecording = false;

void Record(ECall inCall, void* inHandle, int32_t inA = 0, int32_t inB = 0, int32_t inC = 0,
            int32_t inD = 0)
{
    if (sRecording)
        sCalls.push_back({inCall, inHandle, {inA, inB, inC, inD}});
}

// The library's own function of the name.
template <class Function> Function Real(const char* inName)
{
    // RTLD_NEXT looks in the objects loaded after this one and so passes over the wrapper of the
    // same name. A direct call by name would enter the wrapper again without end.
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, inName));
}
// The function type comes from the library's own declaration, so a wrapper cannot drift from it
// unnoticed. The static makes the lookup happen once per wrapper, at its first call. The string
// works as a symbol name because these functions have C linkage.
#define KT_REAL(name) static const auto real = Real<decltype(&::name)>(#name)
} // namespace

// The library's functions that the start calls, as this program defines them.
extern "C"
{
    QelStatus GetCardList(QelCard** outFirst)
    {
        KT_REAL(GetCardList);
        Record(eGetCardList, nullptr);
        return real(outFirst);
    }
    QelStatus QelGetNextCard(QelCard** inOutCard)
    {
        KT_REAL(QelGetNextCard);
        // Recorded before the call, because the library replaces *inOutCard with the next card and
        // the replay has to start from the same one.
        Record(eGetNextCard, *inOutCard);
        return real(inOutCard);
    }
    QelStatus QelGetCardType(QelCard* inCard, int32_t* outType)
    {
        KT_REAL(QelGetCardType);
        Record(eGetCardType, inCard);
        return real(inCard, outType);
    }
    QelStatus QelGetCardSerialString(QelCard* inCard, char* outText, uint32_t inSize)
    {
        KT_REAL(QelGetCardSerialString);
        Record(eGetCardSerial, inCard, static_cast<int32_t>(inSize));
        return real(inCard, outText, inSize);
    }
    QelStatus GetDSPList(QelDSP** outFirst)
    {
        KT_REAL(GetDSPList);
        Record(eGetDSPList, nullptr);
        return real(outFirst);
    }
    QelStatus QelGetNextDSP(QelDSP** inOutDSP)
    {
        KT_REAL(QelGetNextDSP);
        // As with the cards, the DSP to step from must be noted before the library overwrites it.
        Record(eGetNextDSP, *inOutDSP);
        return real(inOutDSP);
    }
    QelStatus QelIsDSP321(QelDSP* inDSP)
    {
        KT_REAL(QelIsDSP321);
        Record(eIsDSP321, inDSP);
        return real(inDSP);
    }
    QelStatus QelIsTDM2(QelDSP* inDSP)
    {
        KT_REAL(QelIsTDM2);
        Record(eIsTDM2, inDSP);
        return real(inDSP);
    }
    QelStatus GetPeripheralList(QelPeripheral* const** outList)
    {
        KT_REAL(GetPeripheralList);
        Record(eGetPeripheralList, nullptr);
        return real(outList);
    }
    QelStatus QelGetPeripheralType(QelPeripheral* inPeripheral, int32_t* outType)
    {
        KT_REAL(QelGetPeripheralType);
        Record(eGetPeripheralType, inPeripheral);
        return real(inPeripheral, outType);
    }
    QelStatus GetPeripheralValue(QelPeripheral* inPeripheral, uint32_t inItem,
                                 QelPeripheralValues* outValues)
    {
        KT_REAL(GetPeripheralValue);
        Record(eGetPeripheralValue, inPeripheral, static_cast<int32_t>(inItem));
        return real(inPeripheral, inItem, outValues);
    }
    QelStatus Kuv_TDM2_GetNodeNumber(QelDSP* inDSP, int32_t* outNode)
    {
        KT_REAL(Kuv_TDM2_GetNodeNumber);
        Record(eGetNodeNumber, inDSP);
        return real(inDSP, outNode);
    }
    QelStatus Kuv_TDM2_PrepareForConnections(bool inBegin, int32_t inReserved, int32_t inNode)
    {
        KT_REAL(Kuv_TDM2_PrepareForConnections);
        // The bool is stored as 0 or 1 and turned back by a comparison with 0 in Replay.
        Record(ePrepare, nullptr, inBegin, inReserved, inNode);
        return real(inBegin, inReserved, inNode);
    }
    QelStatus Kuv_TDM2_TxMemToSlot(int32_t inLocation, QelTDMSlot inSlot)
    {
        KT_REAL(Kuv_TDM2_TxMemToSlot);
        Record(eTxMemToSlot, nullptr, inLocation, inSlot.mNode, inSlot.mDirection, inSlot.mSlot);
        return real(inLocation, inSlot);
    }
    QelStatus Kuv_TDM2_TxMemOrInputToSlot(int32_t inLocation, QelTDMSlot inSlot)
    {
        KT_REAL(Kuv_TDM2_TxMemOrInputToSlot);
        Record(eTxMemOrInputToSlot, nullptr, inLocation, inSlot.mNode, inSlot.mDirection,
               inSlot.mSlot);
        return real(inLocation, inSlot);
    }
    QelStatus Kuv_TDM2_TxInputToSlot(QelTDMSlot inSlot)
    {
        KT_REAL(Kuv_TDM2_TxInputToSlot);
        // The 0 fills the unused location, so that the slot still lands in arguments 1 to 3.
        Record(eTxInputToSlot, nullptr, 0, inSlot.mNode, inSlot.mDirection, inSlot.mSlot);
        return real(inSlot);
    }
    QelStatus Kuv_TDM2_RxSlotToMem(QelTDMSlot inSlot, int32_t inLocation)
    {
        KT_REAL(Kuv_TDM2_RxSlotToMem);
        // The function takes the slot first, but the location is still recorded first, to fit the
        // common layout.
        Record(eRxSlotToMem, nullptr, inLocation, inSlot.mNode, inSlot.mDirection, inSlot.mSlot);
        return real(inSlot, inLocation);
    }
    QelStatus Kuv_TDM2_RxSlotToTrash(QelTDMSlot inSlot)
    {
        KT_REAL(Kuv_TDM2_RxSlotToTrash);
        Record(eRxSlotToTrash, nullptr, 0, inSlot.mNode, inSlot.mDirection, inSlot.mSlot);
        return real(inSlot);
    }
    QelStatus Kuv_TDM2_MapWrites(int32_t inNode, int32_t inROTIndex, int32_t inLocation)
    {
        KT_REAL(Kuv_TDM2_MapWrites);
        // No slot here: the node, index and location take arguments 0 to 2.
        Record(eMapWrites, nullptr, inNode, inROTIndex, inLocation);
        return real(inNode, inROTIndex, inLocation);
    }
    QelStatus Kuv_TDM2_MapReads(int32_t inNode, int32_t inROTIndex, int32_t inLocation)
    {
        KT_REAL(Kuv_TDM2_MapReads);
        Record(eMapReads, nullptr, inNode, inROTIndex, inLocation);
        return real(inNode, inROTIndex, inLocation);
    }
}

namespace
{
// One start of the engine, as the manager's start builds it.
bool EngineStart()
{
    CME_ConfigInfo::IdentifyHardware();
    const CME_ConfigInfo layout;
    // Drops the TDM instance left by the previous start, so that repeated starts do the same work.
    CME_TDM2::DeleteInstance();
    {
        // Declared before the manager and therefore destroyed after it: the bracket is still open
        // during the manager's whole life and closes at the end of this block.
        CME_TDM2::Bracket bracket;
        const CME_SignalManager manager(layout);
    }
    // The layout must end at node 20 for the configuration that main sets. Another result counts
    // as a failed start, so a change of that configuration has to change this number too.
    return layout.mLastNode == 20;
}

// The recorded calls again, through the same functions of this program.
bool Replay()
{
    for (const Call& call : sCalls)
    {
        const int32_t* a = call.mArg;
        // Built for each call, though it has a meaning just for those with a slot. Arguments {5,
        // 3, 1, 7} give location 5 and the slot with node 3, direction 1 and number 7.
        const QelTDMSlot slot{a[1], a[2], a[3]};
        QelStatus status = eQelNoErr;
        switch (call.mCall)
        {
        case eGetCardList:
        {
            QelCard* card = nullptr;
            status = GetCardList(&card);
            break;
        }
        case eGetNextCard:
        {
            // A copy, since the library writes the next card into it; the recorded handle must
            // stay the same for the next replay.
            auto* card = static_cast<QelCard*>(call.mHandle);
            status = QelGetNextCard(&card);
            break;
        }
        case eGetCardType:
        {
            int32_t type = 0;
            // The status is not taken here, so an error from this call does not end the replay.
            QelGetCardType(static_cast<QelCard*>(call.mHandle), &type);
            break;
        }
        case eGetCardSerial:
        {
            // Must hold at least the size that the engine passed, because that recorded size is
            // handed on below.
            char serial[64];
            status = QelGetCardSerialString(static_cast<QelCard*>(call.mHandle), serial,
                                            static_cast<uint32_t>(a[0]));
            break;
        }
        case eGetDSPList:
        {
            QelDSP* dsp = nullptr;
            status = GetDSPList(&dsp);
            break;
        }
        case eGetNextDSP:
        {
            auto* dsp = static_cast<QelDSP*>(call.mHandle);
            status = QelGetNextDSP(&dsp);
            break;
        }
        case eIsDSP321:
            // The status is the answer to the question, there being no output argument. A DSP of
            // another kind is no failure, so it is left out of the check; the same goes for the
            // next case.
            QelIsDSP321(static_cast<QelDSP*>(call.mHandle));
            break;
        case eIsTDM2:
            QelIsTDM2(static_cast<QelDSP*>(call.mHandle));
            break;
        case eGetPeripheralList:
        {
            QelPeripheral* const* list = nullptr;
            status = GetPeripheralList(&list);
            break;
        }
        case eGetPeripheralType:
        {
            int32_t type = 0;
            status = QelGetPeripheralType(static_cast<QelPeripheral*>(call.mHandle), &type);
            break;
        }
        case eGetPeripheralValue:
        {
            QelPeripheralValues values;
            status = GetPeripheralValue(static_cast<QelPeripheral*>(call.mHandle),
                                        static_cast<uint32_t>(a[0]), &values);
            break;
        }
        case eGetNodeNumber:
        {
            int32_t node = 0;
            status = Kuv_TDM2_GetNodeNumber(static_cast<QelDSP*>(call.mHandle), &node);
            break;
        }
        case ePrepare:
            status = Kuv_TDM2_PrepareForConnections(a[0] != 0, a[1], a[2]);
            break;
        case eTxMemToSlot:
            status = Kuv_TDM2_TxMemToSlot(a[0], slot);
            break;
        case eTxMemOrInputToSlot:
            status = Kuv_TDM2_TxMemOrInputToSlot(a[0], slot);
            break;
        case eTxInputToSlot:
            status = Kuv_TDM2_TxInputToSlot(slot);
            break;
        case eRxSlotToMem:
            status = Kuv_TDM2_RxSlotToMem(slot, a[0]);
            break;
        case eRxSlotToTrash:
            status = Kuv_TDM2_RxSlotToTrash(slot);
            break;
        case eMapWrites:
            status = Kuv_TDM2_MapWrites(a[0], a[1], a[2]);
            break;
        case eMapReads:
            status = Kuv_TDM2_MapReads(a[0], a[1], a[2]);
            break;
        }
        // The first failing call ends the replay, so a partly replayed start is reported as false.
        if (status != eQelNoErr)
            return false;
    }
    return true;
}

void EngineStartBesideItsLibraryCalls(benchmark::State& ioState)
{
    // Both sides run one start per turn. The engine's calls and the replayed ones pass through the
    // same wrappers, so the cost of forwarding is in both.
    KtBench::Interleave(
        ioState, 1,
        [](int inCount)
        {
            for (int i = 0; i < inCount; ++i)
                if (!EngineStart())
                    return false;
            return true;
        },
        [](int inCount)
        {
            for (int i = 0; i < inCount; ++i)
                if (!Replay())
                    return false;
            return true;
        });
    // The number of calls in the one recorded start, which is also what each replay makes.
    ioState.counters["library_calls"] = double(sCalls.size());
}
BENCHMARK(EngineStartBesideItsLibraryCalls)->UseRealTime()->Unit(benchmark::kMillisecond);

// The largest ready configuration of the simulated cards, beside this program in share/dspsim.
std::string LargestConfiguration()
{
    char self[PATH_MAX];
    // readlink writes no terminating zero, so the string below is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string path(self, length > 0 ? static_cast<size_t>(length) : 0);
    // Keeps the directory with its slash: /a/bin/x becomes /a/bin/. If the link could not be read,
    // the path is empty, rfind gives npos, npos + 1 wraps to 0 and the path stays empty, which
    // makes the file name relative to the working directory.
    path.erase(path.rfind('/') + 1);
    std::ifstream file(path + "../share/dspsim/foh-five-card.cfg");
    std::ostringstream text;
    // A file that cannot be opened adds nothing, so the function then returns an empty string.
    text << file.rdbuf();
    return text.str();
}
} // namespace

int main(int argc, char** argv)
{
    // A console home of its own for the traces of each start.
    std::string home = std::filesystem::temp_directory_path().string() + "/kestro-bench-XXXXXX";
    // mkdtemp replaces the six X in place, so home holds the real directory name afterwards.
    if (!mkdtemp(home.data()))
        return 2;
    // Set before the first start, and with 1 to replace a value inherited from the shell.
    setenv("KESTRO_HOME", home.c_str(), 1);
    benchmark::Initialize(&argc, argv);
    KtBench::Pin(false);
    Cmn_Log::TraceInTerminal = false;
    KtBench::OwnNamespace ownNamespace;
    if (!KtBench::MakeCards(LargestConfiguration()))
        return 1;
    CME_ConfigDescriptor& desired = CME_ConfigInfo::sDesiredConfiguration;
    // Back to the defaults first, so that the fields set below are the whole difference.
    desired = CME_ConfigDescriptor{};
    desired.mNumChannels = 96;
    desired.mNumFXReturns = 16;
    desired.mNumGEQs = 24;
    desired.mBusConfigMode = eBusConfigMode_16AuxSends_MonoGroups;
    desired.mEnableStage2 = desired.mEnableOrvend2 = true;
    sRecording = true;
    // This untimed start fills sCalls and also does the wrappers' first symbol lookups, which
    // keeps them out of the measurements.
    const bool started = EngineStart();
    sRecording = false;
    // Replay runs just after a successful start, as a failed one may leave an incomplete list.
    // Trying it once here shows that the calls can be repeated before they are timed.
    if (!started || !Replay())
    {
        std::fprintf(stderr, "the engine did not start on the cards\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The last EngineStart leaves its TDM instance behind; it goes before the cards it was set up
    // on.
    CME_TDM2::DeleteInstance();
    Plt_DSPSimBlock::Remove();
    std::error_code ignored;
    // The overload with an error code does not throw, so a directory that cannot be removed does
    // not change the exit status.
    std::filesystem::remove_all(home, ignored);
    return 0;
}
