/*
 * Lays out one record's values as an output line for an exchange map, in fixed-width columns or
 * delimited. Each output field's text comes from a FieldTextSource: a lookup by name in Values, or
 * RecordAssembler's remembered positions. FieldText defaults and formats that text, then Fixed or
 * Delimited places it. Record picks between the two by map type, pads the line to MapLength and
 * appends the terminator. MapOutputLayout::Of picks the destination fields; RecordAssembler keeps
 * that layout and its buffers across records so their storage is reused.
 */
#include "exchange/record_assembly.h"

#include <algorithm>
#include <charconv>

#include "core/errors.h"
#include "core/frontend.h"
#include "core/text.h"
#include "maps/exch_map.h"
#include "maps/map_date_format.h"

namespace zav {

namespace {

// A field's texts on the way to the line: a number's text, a formatted date or time, a text whose line
// breaks became blanks.
struct Buffers {
    std::string& scratch;
    std::string& formatted;
    std::string& unbroken;
};

std::optional<std::string_view> FindByName(const void* context, std::size_t, const MapField& field,
                                           std::string& scratch) {
    // The context is the Values passed by the Assemble functions; the field index is not used, so
    // every call is a search by name.
    const Value* v = static_cast<const Values*>(context)->Find(field.FieldName);
    if (v == nullptr) return std::nullopt;
    return ValueTextView(*v, scratch);
}

// The field's value as output text: formatted by its data type (into `formatted`), a missing value
// defaulted.
std::string_view FieldText(const MapField& field, std::optional<std::string_view> value, bool reportDefaults,
                           std::string& formatted) {
    std::string_view text;
    if (!value) {
        // A missing value becomes "" for text and "0" for every other data type, before any date
        // or time formatting is applied.
        text = field.DataType == kText ? "" : "0";
        if (reportDefaults) AddLog("Warning: Defaulted " + field.FieldName + " to " + std::string(text));
    } else {
        text = *value;
    }
    if (field.DataType == kDate) {
        // The returned view points into `formatted`, which the next field overwrites, so the
        // caller must use the text before asking for another field.
        FormatMapDateInto(formatted, text, field.MapFormat);
        return formatted;
    }
    if (field.DataType == kTime) {
        FormatMapTimeInto(formatted, text, field.MapFormat);
        return formatted;
    }
    return text;
}

bool HasBreak(std::string_view text) {
    for (const char c : text)
        if (c == '\r' || c == '\n') return true;
    return false;
}

// A line break inside a value would split the host's record in two.
void BreaksToSpaces(std::string& text) {
    std::replace(text.begin(), text.end(), '\r', ' ');
    std::replace(text.begin(), text.end(), '\n', ' ');
}

void RemoveBreaks(std::string& text) {
    std::erase(text, '\r');
    std::erase(text, '\n');
}

bool IsNumeric(int dataType) { return dataType == kInteger || dataType == kLong || dataType == kReal; }

// Runs `body` with each field written to the destination and its text; a failure is logged and
// leaves the field out.
template <typename Body>
void ForEachOutputField(const clsExchMap& map, const MapOutputLayout& layout, FieldTextSource source,
                        const void* context, bool reportDefaults, const Buffers& buffers, Body body) {
    const std::vector<MapField>& fields = map.Fields();
    for (const std::size_t i : layout.outputs) {
        const MapField& field = fields[i];
        try {
            body(field,
                 FieldText(field, source(context, i, field, buffers.scratch), reportDefaults, buffers.formatted));
        } catch (const RuntimeError& e) {
            AddLog("Error: " + e.Description());
        }
    }
}

// Puts a value into its columns of a fixed-width line: line breaks as blanks, trimmed when left-aligned,
// padded or cut to the width. The line grows (with blanks) to reach the field.
void PlaceFixed(std::string& line, const MapField& field, std::string_view value, std::string& unbroken) {
    // The value is copied only when it holds a break, so the common case places the source's text
    // without a copy.
    if (HasBreak(value)) {
        unbroken.assign(value);
        BreaksToSpaces(unbroken);
        value = unbroken;
    }
    if (field.MapAlign == 1) value = Trim(value);
    // DataPosition is 1-based and values below 1 count as 1: position 5, width 3 fills indexes 4
    // to 6 of the line.
    const std::size_t start = static_cast<std::size_t>(std::max<int>(field.DataPosition, 1)) - 1;
    const std::size_t width = static_cast<std::size_t>(std::max<int>(field.DataWidth, 0));
    // Under Fixed the line already spans the layout's reach, so this resize never triggers there.
    if (line.size() < start + width) line.resize(start + width, ' ');
    char* out = line.data() + start;
    const std::size_t n = value.size();
    // Over-long values are cut by type: "12345" in width 3 gives "345" for a number and "123" for
    // text.
    if (n >= width) {
        (IsNumeric(field.DataType) ? value.substr(n - width) : value.substr(0, width)).copy(out, width);
    } else {
        // MapPad 2 pads with blanks, any other value with zeros; MapAlign 2 pads on the left, so
        // "42" in width 5 becomes "00042".
        const char pad = field.MapPad == 2 ? ' ' : '0';
        if (field.MapAlign == 2) {
            std::fill_n(out, width - n, pad);
            value.copy(out + (width - n), n);
        } else {
            value.copy(out, n);
            std::fill_n(out + n, width - n, pad);
        }
    }
}

// Where an output field's columns end.
std::size_t FixedEnd(const MapField& field) {
    return static_cast<std::size_t>(std::max<int>(field.DataPosition, 1)) - 1 +
           static_cast<std::size_t>(std::max<int>(field.DataWidth, 0));
}

// The fields into `line`, which starts as blanks as far as the fields reach (so that no field has to grow
// it) and ends where the fields put there end.
void Fixed(std::string& line, const clsExchMap& map, const MapOutputLayout& layout, FieldTextSource source,
           const void* context, bool reportDefaults, const Buffers& buffers) {
    // Starting at full reach means PlaceFixed only writes into existing columns.
    line.assign(layout.reach, ' ');
    std::size_t end = 0;
    ForEachOutputField(map, layout, source, context, reportDefaults, buffers,
                       [&](const MapField& field, std::string_view value) {
                           PlaceFixed(line, field, value, buffers.unbroken);
                           end = std::max(end, FixedEnd(field));
                       });
    // end counts only fields whose text was produced, so blanks kept for a field that failed past
    // the last good one are cut off.
    line.resize(end);
}

std::string Delimited(const clsExchMap& map, const MapOutputLayout& layout, FieldTextSource source, const void* context,
                      bool reportDefaults, const Buffers& buffers) {
    // One empty column to start means a map without output fields still yields an empty line.
    std::vector<std::string> columns(1);
    const std::string& quote = map.MapQuote();
    ForEachOutputField(map, layout, source, context, reportDefaults, buffers,
                       [&](const MapField& field, std::string_view text) {
                           std::string value(text);
                           if (field.DataType == kText && !quote.empty()) {
                               RemoveBreaks(value);
                               if (quote != "<none>") value = quote + ReplaceAll(value, quote, quote + quote) + quote;
                           } else {
                               BreaksToSpaces(value);
                           }
                           // Columns between used positions stay empty, and a later field at the
                           // same position replaces the earlier one.
                           const std::size_t column = static_cast<std::size_t>(std::max<int>(field.DataPosition, 1));
                           if (columns.size() < column) columns.resize(column);
                           columns[column - 1] = std::move(value);
                       });
    const std::string delimiter = map.MapDelimiterChar();
    std::string line = columns[0];
    // Columns {"a", "", "c"} with delimiter "," join to "a,,c".
    for (std::size_t i = 1; i < columns.size(); ++i) line += delimiter + columns[i];
    return line;
}

void Record(std::string& line, const clsExchMap& map, const MapOutputLayout& layout, FieldTextSource source,
            const void* context, bool reportDefaults, const Buffers& buffers) {
    // Cleared first so a map type other than fixed or delimited leaves an empty line before
    // padding.
    line.clear();
    if (map.MapType() == kMapFixed)
        Fixed(line, map, layout, source, context, reportDefaults, buffers);
    else if (map.MapType() == kMapDelimited)
        line = Delimited(map, layout, source, context, reportDefaults, buffers);
    // Only a shorter line is padded; a line longer than MapLength is kept whole.
    if (map.MapLength() > 0 && line.size() < static_cast<std::size_t>(map.MapLength()))
        line.resize(static_cast<std::size_t>(map.MapLength()), ' ');
    line += RecordTerminator(map.MapTerminator());
}

}  // namespace

MapOutputLayout MapOutputLayout::Of(const clsExchMap& map) {
    MapOutputLayout layout;
    const std::vector<MapField>& fields = map.Fields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].MapOption != kWriteToDestination) continue;
        layout.outputs.push_back(i);
        // reach is the largest column end among the output fields, whatever their order.
        layout.reach = std::max(layout.reach, FixedEnd(fields[i]));
    }
    return layout;
}

std::string AssembleFixed(const clsExchMap& map, const Values& InValues, bool reportDefaults) {
    std::string line, scratch, formatted, unbroken;
    // These free functions recompute the layout on every call; RecordAssembler keeps it instead.
    Fixed(line, map, MapOutputLayout::Of(map), FindByName, &InValues, reportDefaults, {scratch, formatted, unbroken});
    return line;
}

std::string AssembleDelimited(const clsExchMap& map, const Values& InValues, bool reportDefaults) {
    std::string scratch, formatted, unbroken;
    return Delimited(map, MapOutputLayout::Of(map), FindByName, &InValues, reportDefaults,
                     {scratch, formatted, unbroken});
}

std::string AssembleRecord(const clsExchMap& map, const Values& InValues, bool reportDefaults) {
    std::string line, scratch, formatted, unbroken;
    Record(line, map, MapOutputLayout::Of(map), FindByName, &InValues, reportDefaults, {scratch, formatted, unbroken});
    return line;
}

const std::string& RecordAssembler::Assemble(const Values& InValues, bool reportDefaults) {
    struct Context {
        std::vector<std::ptrdiff_t>& slots;
        const Values& values;
    } context{slots_, InValues};
    const FieldTextSource source = [](const void* c, std::size_t i, const MapField& field,
                                      std::string& scratch) -> std::optional<std::string_view> {
        const auto& [slots, values] = *static_cast<const Context*>(c);
        // Slots grow on demand to cover field index i; new entries are -1, meaning no known
        // position.
        if (slots.size() <= i) slots.resize(i + 1, -1);
        std::ptrdiff_t& slot = slots[i];
        // Fast path: the remembered position is used only while it is in range and its key still
        // names the field, checked exactly first and then ignoring case.
        if (slot >= 0 && static_cast<std::size_t>(slot) < values.Count()) {
            const auto& entry = *(values.begin() + slot);
            if (entry.first == field.FieldName || EqualsNoCase(entry.first, field.FieldName))
                return ValueTextView(entry.second, scratch);
        }
        // Otherwise a linear search ignoring case, remembering where the key was found for the
        // next record.
        std::ptrdiff_t k = 0;
        for (const auto& [key, value] : values) {
            if (EqualsNoCase(key, field.FieldName)) {
                slot = k;
                return ValueTextView(value, scratch);
            }
            ++k;
        }
        // A miss clears the slot so the next record goes straight to the search.
        slot = -1;
        return std::nullopt;
    };
    AssembleInto(line_, source, &context, reportDefaults);
    return line_;
}

void RecordAssembler::AssembleInto(std::string& line, FieldTextSource source, const void* context,
                                   bool reportDefaults) {
    // The layout is taken on the first call and reused, so changing the map afterwards would not
    // be seen.
    if (!layout_) layout_ = MapOutputLayout::Of(map_);
    Record(line, map_, *layout_, source, context, reportDefaults, {scratch_, formatted_, unbroken_});
}

std::string_view RecordTerminator(int mapTerminator) {
    switch (mapTerminator) {
        case 1:
            return "\r";
        case 2:
            return "\n";
        case 3:
            return "\r\n";
        case 4:
            // The explicit length is needed: a view built from the literal alone would stop at the
            // zero byte and be empty.
            return std::string_view("\0", 1);
        default:
            return "";
    }
}

}  // namespace zav
