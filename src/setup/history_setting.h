// The run history's retention, a setting of the settings store: section "History", value "KeepDays"
// (`zavdepot registry set History KeepDays 30`); 0 keeps no history.
#pragma once

namespace zav {

class RegistryStore;

// The days of run history kept: the stored whole number, or kDefaultHistoryDays (90) when it is missing
// or not a number.
int HistoryKeepDays(RegistryStore& store);

}  // namespace zav
