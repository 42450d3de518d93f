/*
 * Holds the process-wide current cursor device and a counter that shows when it was set.
 */
#include "engine/platform/CursorDevice.h"

namespace engine {

namespace {
CursorDevice* g_current = nullptr;
unsigned g_generation = 0;
}  // namespace

unsigned CursorDevice::generation() {
    return g_generation;
}

CursorDevice* CursorDevice::current() {
    return g_current;
}

CursorDevice* CursorDevice::SetCurrent(CursorDevice* device) {
    CursorDevice* before = g_current;
    g_current = device;
    // Counts even when the same device is set again.
    ++g_generation;
    return before;
}

}  // namespace engine
