/*
 * Persists the exchange settings and answers fixed lookups about map uses. LoadSettings walks the
 * settings table and reads each value through GetParm, converting it by the setting's kind.
 * SaveSettings writes the values back through SaveParm in the fixed kSaveOrder sequence, inside
 * one write batch of the store. MapTypeRefusal is a check made before a conversion runs: it
 * decides whether a loaded map's layout type may serve a given map use.
 */
#include "exchange/exchange.h"

#include "advanced/advanced.h"
#include "core/errors.h"
#include "core/frontend.h"
#include "core/identity.h"
#include "core/number.h"
#include "exchange/route_index.h"
#include "exchange/route_records.h"
#include "zav/zav.h"

namespace zav {

namespace {

// Properties in the order SaveSettings writes them.
constexpr const char* kSaveOrder[] = {
    "RouteSource",       "RouteDestination", "RouteZAVType",      "RouteMap",         "ReReadSource",
    "ReReadDestination", "ReReadZAVType",    "ReReadMap",         "ReadingSource",    "ReadingDestination",
    "ReadingMap",        "AutoReRead",       "OrphanDestination", "OrphanMap",        "OrphanConvert",
    "OrphanReplace",     "AutoInstall",      "AutoInstallPrompt", "AutoInstallLeave", "AutoInstallUnit",
};
// Every setting must appear in the save order, so adding a setting to the table without listing it
// here stops the build.
static_assert(std::size(kSaveOrder) == kSettingCount);

// Stored text that ValInt rejects with a RuntimeError reads as 0, so one bad value in the store
// cannot stop LoadSettings.
std::int16_t NumberOrDefault(const std::string& text) {
    try {
        return ValInt(text);
    } catch (const RuntimeError&) {
        return 0;  // out of the 16-bit range: the default
    }
}

}  // namespace

clsExchange::clsExchange(RegistryStore& store) : store_(store), registry_(store) {}

clsExchange::~clsExchange() = default;

clsAdvanced& clsExchange::Advanced() { return SharedAdvanced(store_); }

std::string clsExchange::GetParm(const std::string& section, const std::string& name, const std::string& defaultValue) {
    std::string value = RegValueText(registry_.GetValue({kLocalMachine, kSettingsKey, section, name}));
    return value.empty() ? defaultValue : value;
}

bool clsExchange::SaveParm(const std::string& section, const std::string& name, const std::string& value) {
    return registry_.SaveValue(value, {kLocalMachine, "Software", kCompanyName, kProductName, section, name});
}

void clsExchange::LoadSettings() {
    // The read batch lives for the whole loop, so every setting is read under the same batch of
    // the store.
    const RegistryStore::ReadBatch batch(store_);
    for (const auto& def : SettingsTable()) {
        const std::string text = GetParm(def.section, def.valueName, def.defaultText);
        switch (def.kind) {
            case SettingKind::Text:
                this->*def.text = text;
                break;
            case SettingKind::Flag:
                // A flag is true (-1) only for the exact text "Y"; any other text, including "y",
                // reads as 0.
                this->*def.number = text == "Y" ? -1 : 0;
                break;
            case SettingKind::Number:
                this->*def.number = NumberOrDefault(text);
                break;
        }
    }
}

bool clsExchange::SaveSettings() {
    // All or nothing: a store that cannot take one of them keeps the settings it had.
    try {
        RegistryStore::WriteBatch batch(store_);
        for (const char* property : kSaveOrder) {
            const SettingDef& def = *FindSetting(property);
            if (!SaveParm(def.section, def.valueName, SettingText(*this, def))) break;
        }
        batch.Commit();
        return true;
    } catch (const RuntimeError& e) {
        CurrentFrontend().ShowMessage("The settings could not be saved.\r\n" + e.Description(), kAppTitle);
        return false;
    }
}

std::string clsExchange::MapExtension(int use) { return MapUseExtension(use); }

std::string clsExchange::DefaultFileExtension(int use) {
    switch (use) {
        case kMapRoute:
        case kMapReRead:
        case kMapReading:
        case kMapOrphan:
            return ".txt";
        default:
            return "";
    }
}

std::string clsExchange::TypeDescr(int use) { return MapUseTitle(use); }

std::string clsExchange::MapTypeRefusal(const clsExchMap& map, int use) {
    const std::int32_t type = map.MapType();
    // Re-read and orphan maps accept only the two flat layouts; route and reading maps also accept
    // MVRS and E5000.
    const bool flatOnly = use == kMapReRead || use == kMapOrphan;
    if (type == kMapFixed || type == kMapDelimited) return "";
    if (!flatOnly && (type == kMapMVRS || type == kMapE5000)) return "";
    static const char* const kNames[] = {"", "Fixed", "Delimited", "MVRS", "E5000"};
    // The name is appended only for known types. A type of -1, for example, gives "... not type
    // -1" with no name in parentheses.
    const std::string known = type >= kMapFixed && type <= kMapE5000 ? std::string(" (") + kNames[type] + ")" : "";
    return "Error: " + TypeDescr(use) + " Conversion Map must be " +
           (flatOnly ? "Fixed or Delimited" : "Fixed, Delimited, MVRS or E5000") + ", not type " +
           std::to_string(type) + known;
}

}  // namespace zav
