// The effect side's objects each tell one listener; setting it answers the one it replaces.
#pragma once

// Stores the listener; the previous one, or none when that listener was set already (a caller
// that puts back what it was given must not put back itself).
template <class T> T* FX_ReplaceListener(T*& ioListener, T* inListener)
{
    if (ioListener == inListener)
        return nullptr;
    T* previous = ioListener;
    ioListener = inListener;
    return previous;
}
