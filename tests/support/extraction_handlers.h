// An extraction observer made of lambdas, for tests that hear one or two of its calls: each
// handler left empty is the observer's default (overwrite, hear nothing).
#pragma once

#include <functional>
#include <string>

#include "zip/extraction_observer.h"

namespace velmora::testing {

struct ExtractionHandlers : zip::ExtractionObserver {
    std::function<void(std::string& path, bool& confirm)> onConfirmOverwrite;
    std::function<void(int blocks)> onMeterChange;
    std::function<void(const zip::EntryOutcome&)> onEntryDone;
    std::function<void(const zip::EntryOutcome&)> onEntryNotSelected;

    void confirmOverwrite(std::string& path, bool& confirm) override {
        if (onConfirmOverwrite) onConfirmOverwrite(path, confirm);
    }
    void meterChanged(int blocks) override {
        if (onMeterChange) onMeterChange(blocks);
    }
    void entryDone(const zip::EntryOutcome& outcome) override {
        if (onEntryDone) onEntryDone(outcome);
    }
    void entryNotSelected(const zip::EntryOutcome& outcome) override {
        if (onEntryNotSelected) onEntryNotSelected(outcome);
    }
};

}  // namespace velmora::testing
