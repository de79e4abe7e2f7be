/*
 * Double-checked build: a lock-free fast path, then a recheck under the mutex so only one caller
 * runs the builder.
 */
#include "library/FactoryPresetStore.h"

const FactoryPresetList& FactoryPresetStore::get()
{
    if (const auto* ready = built.load (std::memory_order_acquire))
        return *ready;

    const std::lock_guard<std::mutex> lock (buildMutex);
    if (const auto* ready = built.load (std::memory_order_acquire))
        return *ready;

    list.emplace (builder());
    built.store (&*list, std::memory_order_release);
    return *list;
}
