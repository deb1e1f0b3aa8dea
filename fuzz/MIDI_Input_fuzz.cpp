// Feeds mutated bytes to the MIDI input's parser and the services' fan-out (see tools/fuzz).
#include "tests/Mixcore/MIDI/Kt_MIDIInputExercise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize)
{
    KtMIDI::ExerciseMIDIInput(inData, inSize);
    return 0;
}
