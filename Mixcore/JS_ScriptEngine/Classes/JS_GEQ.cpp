/*
 * Gives scripts an object for one graphic EQ, whose calls read or request the console's own
 * values. The constructor stores just the number; each later call fetches the record, then finds
 * the EQ through GraphicEQ and, for a band, the gain through Band. A bad EQ number or band is
 * traced and the script goes on, while a wrong argument count or a foreign object makes the call
 * return false. Gains cross as whole dB and are held in tenths.
 */
#include "Mixcore/JS_ScriptEngine/Classes/JS_GEQ.h"

#include "Mixcore/JS_ScriptEngine/Classes/JS_Keywords.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"

namespace
{
constexpr JS_FunctionDef cGEQFunctions[] = {
    {"SetOutputGain", &JS_GEQ::SetOutputGain, 1}, {"GetOutputGain", &JS_GEQ::GetOutputGain, 0},
    {"SetBandGain", &JS_GEQ::SetBandGain, 2},     {"GetBandGain", &JS_GEQ::GetBandGain, 1},
    {"SetInCircuit", &JS_GEQ::SetInCircuit, 1},   {"GetInCircuit", &JS_GEQ::GetInCircuit, 0},
};

// The EQ the object names; none (traced) for a number outside 1 to 24, which would address
// another EQ's or no EQ's values.
DM_31BandEQ* GraphicEQ(const JS_GEQ::Record& inRecord, const char* inFunction)
{
    // Looked up anew on each call, so no pointer into the console is kept in the script object.
    // Without a console the result is null and no line is traced.
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return nullptr;
    if (inRecord.mNumber < 1 || inRecord.mNumber > CME_HWEnvironment::cMaxNumberGEQs)
    {
        JS_Trace("GEQ::%s: Invalid graphic EQ number '%d'.\n", inFunction, inRecord.mNumber);
        return nullptr;
    }
    // Scripts count from 1 and the array from 0: EQ 24 is element 23.
    return &console->m31BandEQs[inRecord.mNumber - 1];
}

// Band 1 to 31 of the EQ; none (traced) for another band.
DM_31BandEQGainControl* Band(DM_31BandEQ& inEQ, int32_t inBand, const char* inFunction)
{
    if (inBand < 1 || inBand > cNumberBandsIn31BandEQ)
    {
        JS_Trace("GEQ::%s: Invalid band '%d'.\n", inFunction, inBand);
        return nullptr;
    }
    return &inEQ.mBandGains[inBand - 1];
}
} // namespace

const JS_ClassDef JS_GEQ::cClass = {"GEQ", &JS_GEQ::Constructor, cGEQFunctions, {}};
namespace
{
const JS_ClassRegistrar sGEQRegistration(JS_GEQ::cClass);
} // namespace

// Takes any number unchecked. An object made with 0 is valid, but its setters change nothing and
// its getters give 0 or false, because GraphicEQ tests the number at each use.
bool JS_GEQ::Constructor(JS_Call& ioCall)
{
    if (!ioCall.CheckCount("GEQ::Constructor", 1))
        return false;
    auto* record = new Record;
    record->mNumber = ioCall.GetInt(0);
    return ioCall.SetPrivate(record);
}

bool JS_GEQ::SetOutputGain(JS_Call& ioCall)
{
    if (!ioCall.CheckCount("GEQ::SetOutputGain", 1))
        return false;
    const auto* record = ioCall.GetThis<Record>();
    if (record == nullptr)
        return false;
    if (DM_31BandEQ* eq = GraphicEQ(*record, "SetOutputGain"))
        eq->mOutputTrim.RequestSetValue(JS_WholeToTenths(ioCall.GetInt(0)));
    return true;
}

bool JS_GEQ::GetOutputGain(JS_Call& ioCall)
{
    const auto* record = ioCall.GetThis<Record>();
    if (record == nullptr)
        return false;
    const DM_31BandEQ* eq = GraphicEQ(*record, "GetOutputGain");
    // Tenths back to whole dB with the fraction dropped towards zero: 60 gives 6 and -35 gives -3.
    // Without an EQ the script still gets a number, 0.
    ioCall.SetInt(eq != nullptr ? eq->mOutputTrim.GetValue() / 10 : 0);
    return true;
}

bool JS_GEQ::SetBandGain(JS_Call& ioCall)
{
    if (!ioCall.CheckCount("GEQ::SetBandGain", 2))
        return false;
    const auto* record = ioCall.GetThis<Record>();
    if (record == nullptr)
        return false;
    if (DM_31BandEQ* eq = GraphicEQ(*record, "SetBandGain"))
        if (DM_31BandEQGainControl* band = Band(*eq, ioCall.GetInt(0), "SetBandGain"))
            band->RequestSetValue(JS_WholeToTenths(ioCall.GetInt(1)));
    return true;
}

bool JS_GEQ::GetBandGain(JS_Call& ioCall)
{
    if (!ioCall.CheckCount("GEQ::GetBandGain", 1))
        return false;
    const auto* record = ioCall.GetThis<Record>();
    if (record == nullptr)
        return false;
    // Stays 0 when the EQ or the band is invalid, so the result is set on each path that returns
    // true.
    int32_t gain = 0;
    if (DM_31BandEQ* eq = GraphicEQ(*record, "GetBandGain"))
        if (const DM_31BandEQGainControl* band = Band(*eq, ioCall.GetInt(0), "GetBandGain"))
            gain = band->GetValue() / 10;
    ioCall.SetInt(gain);
    return true;
}

bool JS_GEQ::SetInCircuit(JS_Call& ioCall)
{
    if (!ioCall.CheckCount("GEQ::SetInCircuit", 1))
        return false;
    const auto* record = ioCall.GetThis<Record>();
    if (record == nullptr)
        return false;
    if (DM_31BandEQ* eq = GraphicEQ(*record, "SetInCircuit"))
        eq->mInCircuit.RequestSetValue(ioCall.GetBool(0));
    return true;
}

bool JS_GEQ::GetInCircuit(JS_Call& ioCall)
{
    const auto* record = ioCall.GetThis<Record>();
    if (record == nullptr)
        return false;
    const DM_31BandEQ* eq = GraphicEQ(*record, "GetInCircuit");
    ioCall.SetBool(eq != nullptr && eq->mInCircuit.GetValue());
    return true;
}
