#pragma once

#include <QCoreApplication>

// A window created on first use, kept in its unit-level variable and reused
// until the application ends, when it is deleted.
template <typename T, T *&Slot>
T *createOnFirstUse()
{
    if (!Slot) {
        Slot = new T();
        qAddPostRoutine([] {
            delete Slot;
            Slot = nullptr;
        });
    }
    return Slot;
}
