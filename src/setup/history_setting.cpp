/*
 * Turns the stored KeepDays text into a day count, with the default as fallback.
 */
#include "setup/history_setting.h"

#include <charconv>

#include "core/identity.h"
#include "core/run_history.h"
#include "core/text.h"
#include "setup/registry.h"

namespace zav {

int HistoryKeepDays(RegistryStore& store) {
    const std::string stored =
        RegValueText(clsRegistry(store).GetValue({kLocalMachine, kSettingsKey, "History", "KeepDays"}));
    const std::string_view text = Trim(stored);
    int days = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), days);
    // "30 days" leaves end short of the text and "-5" is negative, so both give the default.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || days < 0) return kDefaultHistoryDays;
    return days;
}

}  // namespace zav
