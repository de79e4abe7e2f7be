#pragma once

#include "library/FactoryPreset.h"

#include <atomic>
#include <mutex>
#include <optional>
#include <vector>

using FactoryPresetList = std::vector<FactoryPreset>;

// Builds a factory list once, on first use. Callers that arrive during the build wait for
// it; a build that throws leaves the store empty and passes the exception on, so the next
// call builds again. Afterwards the list is read without locks.
class FactoryPresetStore
{
public:
    using Builder = FactoryPresetList (*)();

    explicit FactoryPresetStore (Builder builderToUse) noexcept : builder (builderToUse) {}

    // [message thread] (any thread is safe)
    const FactoryPresetList& get();

private:
    Builder builder;
    std::mutex buildMutex;
    std::optional<FactoryPresetList> list;
    std::atomic<const FactoryPresetList*> built { nullptr };
};
