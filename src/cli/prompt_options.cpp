// --prompt FIELD=VALUE: values for the fields a route map prompts for.
#include "cli/command.h"
#include "cli/display_text.h"
#include "exchange/prompts.h"
#include "maps/exch_map.h"

namespace zav {

// Converts each option's text, splits it at the first '=' and rejects malformed or repeated field
// names.
std::map<std::string, std::string> ParsePromptOptions(const std::vector<std::string>& options) {
    std::map<std::string, std::string> values;
    for (const std::string& typed : options) {
        // Converting first means the split and the error texts work on the Windows-1252 bytes the
        // maps keep.
        const std::string option = TextFromTerminal("--prompt", typed);  // maps keep Windows-1252 texts
        const std::size_t eq = option.find('=');
        // The first '=' splits, so a value may hold '='. "A=" gives field A an empty value, but
        // "=x" and "A" are refused.
        if (eq == std::string::npos || eq == 0) throw UsageError{"--prompt takes FIELD=VALUE, not \"" + option + "\""};
        if (!values.emplace(option.substr(0, eq), option.substr(eq + 1)).second)
            throw UsageError{"--prompt " + option.substr(0, eq) + " is given twice"};
    }
    return values;
}

// Checks only names: each given field must be one the map prompts for. Values are not checked
// here.
void CheckPromptOptions(const clsExchMap& map, const std::map<std::string, std::string>& values) {
    const std::vector<PromptField> fields = PromptFields(map);
    for (const auto& [name, value] : values) {
        bool known = false;
        for (const PromptField& f : fields) known = known || f.name == name;
        if (!known) throw UsageError{"--prompt " + name + ": the map " + map.MapName() + " prompts for no such field"};
    }
}

}  // namespace zav
