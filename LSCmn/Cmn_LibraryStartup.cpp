#include "LSCmn/Cmn_LibraryStartup.h"

#include "LSCmn/Cmn_TestSupport.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace
{
// Built before anything else (constant-initialised): +n when global n is built, -n when released.
constexpr int32_t cJournalSize = 4 * eCmn_LibraryGlobal_Count;
constinit std::atomic<int32_t> sJournalLength{0};
constinit std::atomic<int8_t> sJournal[cJournalSize] = {};
constinit std::atomic<bool> sEchoReleases{false};

void Note(int32_t inEntry)
{
    const int32_t at = sJournalLength.fetch_add(1);
    if (at < cJournalSize)
        sJournal[at].store(static_cast<int8_t>(inEntry));
}
} // namespace

void Cmn_LibraryStartup::Built(ECmn_LibraryGlobal inGlobal)
{
    Note(inGlobal);
}

void Cmn_LibraryStartup::Released(ECmn_LibraryGlobal inGlobal)
{
    Note(-inGlobal);
    if (sEchoReleases.load())
    {
        std::printf("released %d\n", static_cast<int>(inGlobal));
        std::fflush(stdout);
    }
}

std::vector<int32_t> Cmn_TestSupport::GetLibraryJournal()
{
    std::vector<int32_t> journal;
    const int32_t length = std::min(sJournalLength.load(), cJournalSize);
    for (int32_t i = 0; i < length; ++i)
        journal.push_back(sJournal[i].load());
    return journal;
}

void Cmn_TestSupport::EchoLibraryReleases()
{
    sEchoReleases.store(true);
}
