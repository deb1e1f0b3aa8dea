// kt_qel_import: a program that loads the DSP driver library on first use, as the data model
// does, and prints what the library answered.
#include "Platform/Plt_QELImport.h"

#include <iostream>

int main()
{
    const QelStatus init = InitSADriver();
    QelCard* card = nullptr;
    int32_t type = 0;
    QelDSP* dsp = nullptr;
    const bool cards = GetCardList(&card) == eQelNoErr &&
                       QelGetCardType(card, &type) == eQelNoErr && GetDSPList(&dsp) == eQelNoErr;
    std::cout << "loaded " << Plt_QELLoaded() << " init " << init << " card " << (cards ? type : -1)
              << " dsp321 " << QelIsDSP321(dsp) << std::endl;
    return 0;
}
