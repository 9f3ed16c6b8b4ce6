// The validation of a parsed route line: maximum values, required values, the last reading date and
// the duplicate meter-tag check, with the limit of 50 messages per conversion.
#include "core/frontend.h"
#include "core/number.h"
#include "core/text.h"
#include "exchange/exchange.h"
#include "exchange/route_records.h"
#include "maps/map_date.h"
#include "maps/map_texts.h"

namespace zav {

namespace {

// The count lives in run.State.ValidationMessages, so the limit spans the whole conversion, not a
// single line.
constexpr std::int16_t kMessageLimit = 50;

bool BlankValue(const Value& v) {
    // A text value is trimmed directly; any other kind is first turned into text, so it is blank
    // only when its text is spaces.
    if (const auto* text = std::get_if<std::string>(&v)) return Trim(*text).empty();
    return Trim(ValueText(v)).empty();
}

}  // namespace

void clsExchange::ResolveRouteFields(RouteRun& run) {
    // ValidateRoute dereferences run.Fields, so this must run before the first line is validated.
    run.Fields = std::make_unique<RouteFieldIndex>(RouteFieldIndex::Resolve(run.Map));
}

std::int16_t clsExchange::ReportValidation(RouteRun& run, const std::string& message) {
    // Returns 1 when the message is logged, 3 once when the limit is hit, and 0 silently
    // afterwards. For example, with the count at 49 a message is logged and the count becomes 50.
    // The next call logs the two suppression lines, sets 51 and returns 3. Later calls return 0,
    // so the suppression lines appear only once.
    if (run.State.ValidationMessages < kMessageLimit) {
        AddLog(message);
        ++run.State.ValidationMessages;
        return 1;
    }
    if (run.State.ValidationMessages == kMessageLimit) {
        AddLog("Remaining validation messages suppressed");
        AddLog("Fatal Error limit reached");
        ++run.State.ValidationMessages;
        return 3;
    }
    return 0;
}

bool clsExchange::DuplicateTag(RouteRun& run, std::string_view tag, std::string_view address,
                               std::string_view billingName, std::int32_t lineNumber) {
    // Insert returns true for a tag not seen before. A repeat logs two lines outside the
    // 50-message count.
    if (run.State.DuplicateTags.Insert(tag)) return false;
    AddLog("Meter Tag Number of " + std::string(tag) + " is duplicate in Line " + std::to_string(lineNumber));
    AddLog("   Info: " + std::string(address) + " " + std::string(billingName));
    return true;
}

std::int16_t clsExchange::ValidateRoute(RouteRun& run, const RouteFields& rec) {
    const RouteFieldIndex& at = *run.Fields;
    const auto line = [&run] { return std::to_string(run.State.InputLines); };
    const bool nonRadio = NonRadioLetter(run.ReadTypeLetter);
    // result keeps the highest code any report gives. A 3, from the limit or a duplicate tag,
    // makes ValidateRouteLine stop.
    std::int16_t result = 0;
    auto report = [&](const std::string& message) {
        const std::int16_t r = ReportValidation(run, message);
        if (r > result) result = r;
    };

    const auto& fields = run.Map.Fields();
    for (const std::size_t i : at.Checked) {
        const MapField& f = fields[i];
        const Value& v = rec[i];
        // Lines read by hand are spared the maximum and required checks on the meter tag field
        // only; every other field is checked as usual.
        const bool exempt = nonRadio && static_cast<int>(i) == at.MeterTagNbr;
        if (!exempt && f.MaxValue > 0 && ValueNumber(v) > f.MaxValue)
            report("Value of " + f.FieldName + "(" + ValueText(v) + ") exceeds maximum permitted value in Line " +
                   line());
        if (!exempt && f.Required) {
            // Required text, date and time fields fail when blank; other types fail when their
            // number is 0.
            if (f.DataType == kText || f.DataType == kDate || f.DataType == kTime) {
                if (BlankValue(v)) report(f.FieldName + " empty in Line " + line());
            } else if (ValueNumber(v) == 0) {
                report(f.FieldName + " zero in Line " + line());
            }
        }
        // The last reading date is stored as the number yyyymmdd: a text that is no date in the
        // field's format is stored as 0, and said so.
        if (static_cast<int>(i) == at.LstReadingDate && std::holds_alternative<std::string>(v) &&
            !MapDateNumber(std::get<std::string>(v), at.LstReadingDateFormat)) {
            // Format code 0 is named as YYYYMMDD. When MapFormatText gives no name, the message
            // quotes the code's number instead.
            const std::string format =
                at.LstReadingDateFormat == 0 ? "YYYYMMDD" : MapFormatText(at.LstReadingDateFormat);
            report("Warning: " + f.FieldName + "(" + std::get<std::string>(v) + ") is not a date in the format " +
                   (format.empty() ? "of code " + std::to_string(at.LstReadingDateFormat) : format) + " in Line " +
                   line() + "; stored as 0");
        }
    }
    if (!nonRadio) {
        std::string address, name;  // a value that is no text, as text
        // The tag is viewed through the member buffer tagText_, and the address and name through
        // local buffers, for values that are not already text. A duplicate forces 3 even when the
        // message count is below the limit.
        if (DuplicateTag(run, ValueTextView(rec[at.MeterTagNbr], tagText_),
                         ValueTextView(rec[at.ServiceAddress], address), ValueTextView(rec[at.BillingName], name),
                         run.State.InputLines))
            result = 3;
    }
    return result;
}

bool clsExchange::ValidateRouteLine(RouteRun& run, const RouteFields& rec) {
    // Code 1 marks warnings and code 2 marks problems, and both continue. Code 3 stops the
    // conversion, and 0 continues with no flag.
    switch (ValidateRoute(run, rec)) {
        case 1:
            run.State.Warnings = true;
            return true;
        case 2:
            run.State.Problems = true;
            return true;
        case 3:
            return false;
        default:
            return true;
    }
}

}  // namespace zav
