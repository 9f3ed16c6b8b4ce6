/*
 * Builds one reading-report row from the current record of a clsZAV. MakeReportRow reads fields by
 * name through Number and Text and fills the ten cells using the formatting helpers here. For a
 * meter record it picks the first matching exception rule, whose text and kind bits decide which
 * reports show the row. Any other record type is printed as an orphan that lists its non-zero
 * nearby tags. ReadingDateText and ReadingTimeText are also declared in the header for other
 * callers.
 */
#include "reports/report_rows.h"

#include <cmath>

#include "core/text.h"
#include "reports/rpt_text.h"
#include "zav/zav.h"

namespace zav {

namespace {

constexpr const char* kCrLf = "\r\n";

std::int64_t Number(const clsZAV& db, std::string_view field) {
    // NaN and infinity become 0, and finite values truncate toward zero, so 12.9 gives 12 and -3.7
    // gives -3.
    const double value = ValueNumber(db.Item(field));
    return std::isfinite(value) ? static_cast<std::int64_t>(value) : 0;
}

std::string Text(const clsZAV& db, std::string_view field) { return ValueText(db.Item(field)); }

// A zero prints as an empty cell, so an unset previous, minimum or maximum reading shows blank
// rather than "0".
std::string NumberOrEmpty(std::int64_t value) { return value == 0 ? std::string() : std::to_string(value); }

// Characters `from` (1-based) to `from + count - 1` of `text`, as far as it has them.
std::string Mid(const std::string& text, std::size_t from, std::size_t count) {
    // `from` 0 wraps to the largest size_t and so also gives an empty string, and substr trims
    // `count` to the text's end: Mid("12345678", 5, 2) is "56", Mid("12345", 7, 2) is "".
    return from - 1 < text.size() ? text.substr(from - 1, count) : std::string();
}

std::string Right(const std::string& text, std::size_t count) {
    // A count at or above the length returns the whole text.
    return count >= text.size() ? text : text.substr(text.size() - count);
}

// The reading's date, CR LF, its time.
std::string DateTimeText(std::int64_t date, std::int64_t time) {
    return ReadingDateText(date) + kCrLf + ReadingTimeText(time);
}

std::string TypeLetter(std::int64_t meterType) {
    switch (meterType) {
        case 1:
            return "W";
        case 2:
            return "G";
        case 3:
            return "E";
        default:
            // Other types print as their number, so 7 gives "7".
            return std::to_string(meterType);
    }
}

// Runs of blanks in the account become one blank (runs of five, then four, three and two, one pass each).
std::string AccountText(const std::string& uniqueId) {
    std::string out = ReplaceAll(uniqueId, "     ", " ");
    out = ReplaceAll(out, "    ", " ");
    out = ReplaceAll(out, "   ", " ");
    return ReplaceAll(out, "  ", " ");
}

// The reading as printed: "--" when not read; its last `digits` digits of eight (leading zeros) when the
// meter has a digit count.
std::string ReadingText(std::int64_t status, std::int64_t digits, std::int64_t reading) {
    if (status == 0) return "--";
    if (digits <= 0) return std::to_string(reading);
    return Right(PrintedText(static_cast<double>(reading), "00000000"), static_cast<std::size_t>(digits));
}

// Adds `line` on a new line of `text` (directly when the text is empty).
void AddLine(std::string& text, const std::string& line) { text += (text.empty() ? "" : kCrLf) + line; }

}  // namespace

std::string ReadingDateText(std::int64_t date) {
    // With too few digits the later parts come out short or empty: 12345 gives "1234/5/".
    if (date <= 0) return {};
    const std::string d = std::to_string(date);
    return Mid(d, 1, 4) + "/" + Mid(d, 5, 2) + "/" + Mid(d, 7, 2);
}

std::string ReadingTimeText(std::int64_t time) {
    if (time <= 0) return {};
    // Pads with zeros and keeps the last six digits: 93015 gives "000000093015", then "093015",
    // then "09:30:15".
    const std::string t = Right("000000" + std::to_string(time), 6);
    return t.substr(0, 2) + ":" + t.substr(2, 2) + ":" + t.substr(4, 2);
}

std::string ReportKindTitle(int kind) {
    switch (kind) {
        case kReportExceptions:
            return "Exception Report";
        case kReportReadings:
            return "Reading Report";
        case kReportOrphans:
            return "Orphan Report";
        case kReportMissed:
            return "Missed Report";
        case kReportSummary:
            return "Summary Report";
        default:
            // kReportPreview and any combination of bits have no title.
            return {};
    }
}

std::string ReportKindButton(int kind) {
    switch (kind) {
        case kReportExceptions:
            return "Exceptions";
        case kReportReadings:
            return "Readings";
        case kReportOrphans:
            return "Orphans";
        case kReportMissed:
            return "Missed";
        case kReportSummary:
            return "Summary";
        default:
            return {};
    }
}

ReportRow MakeReportRow(const clsZAV& db) {
    ReportRow row;
    auto& c = row.cells;
    c[0] = Text(db, "MeterTagNbr");
    c[1] = Text(db, "TamperCount");
    // A scaled reading such as 123456 with Decimals 2 is divided by 100 and becomes 1234.
    const std::int64_t decimals = Number(db, "Decimals");
    std::int64_t reading = Number(db, "CurReading");
    if (decimals > 0) {
        // Whole units only; a reading has at most ten digits, so more decimals leave nothing.
        std::int64_t divisor = 1;
        // The divisor stops growing after it passes 10^10, so it never exceeds 10^11 and cannot
        // overflow however large Decimals is.
        for (std::int64_t i = 0; i < decimals && divisor <= 10'000'000'000LL; ++i) divisor *= 10;
        reading /= divisor;
    }
    const std::int64_t status = Number(db, "Status");
    const std::int64_t readType = Number(db, "ReadType");
    c[2] = ReadingText(status, Number(db, "Digits"), reading);
    c[6] = DateTimeText(Number(db, "ReadingDate"), Number(db, "ReadingTime"));
    const std::string responseText = Text(db, "ResponseText");

    std::string text;
    // RecType 2 is a meter; every other record type takes the orphan branch.
    if (db.RecType() == 2) {
        const std::int64_t previous = Number(db, "PrvReading");
        const std::int64_t min = Number(db, "MinReading");
        const std::int64_t max = Number(db, "MaxReading");
        c[3] = NumberOrEmpty(previous);
        c[4] = NumberOrEmpty(min);
        c[5] = NumberOrEmpty(max);
        c[7] = AccountText(Text(db, "ServiceUniqueID")) + kCrLf + TypeLetter(Number(db, "MeterType")) + " " +
               Text(db, "MeterSerialNbr");
        c[8] = Text(db, "BillingName") + kCrLf + Text(db, "ServiceAddress");
        // The star marks a read of ReadType 2 that has a status; a missed read keeps its "--".
        if (readType == 2 && status > 0) c[2] += "*";

        // The rules are tried in order and the first match wins, so a missed read is never also
        // reported as skipped or out of range.
        bool ruleMatched = true;
        if (status == 0) {
            row.bits = kReportMissed;
            text = "Missed";
        } else if (readType == 4 || Number(db, "ReadingDate") == 0 || (readType == 2 && reading == 0)) {
            row.bits = kReportExceptions;
            text = "Skipped";
        } else if (min < max && (reading < min || reading > max)) {
            row.bits = kReportExceptions | kReportReadings;
            text = reading < min ? "Low Reading" : "High Reading";
        } else if (reading < previous) {
            row.bits = kReportExceptions | kReportReadings;
            text = "Rollover";
        } else if (min > max && reading > max && reading < min) {
            row.bits = kReportExceptions | kReportReadings;
            text = "High Reading";
        } else if (readType == 2 && Number(db, "ResponseCode") != 0) {
            row.bits = kReportExceptions | kReportReadings;
            text = "Manually Read";
        } else {
            ruleMatched = false;
            // With no rule matched, the response text alone becomes the message and also puts the
            // row on the exception report.
            row.bits = kReportReadings | (responseText.empty() ? 0 : kReportExceptions);
            text = responseText;
        }
        // Only added after a rule's own text, because the unmatched branch already used the
        // response text as the whole message.
        if (ruleMatched && !responseText.empty()) AddLine(text, responseText);
        if (Number(db, "TamperCount") != 0) AddLine(text, "TAMPER");
    } else {
        c[8] = "**Orphan Transponder **";
        row.bits = kReportOrphans;
        // These four fields are listed as nearby tags, skipping zeros: 0, 512, 0, 77 gives " 512
        // 77" and then "Nearby: 512 77".
        for (const char* field : {"PrvReading", "MaxReading", "MinReading", "LstReadingDate"}) {
            const std::int64_t tag = Number(db, field);
            if (tag != 0) text.append(" ").append(std::to_string(tag));
        }
        if (!text.empty()) text = "Nearby:" + text;
    }
    // "; " is replaced first so no blank is left at the start of the next line: "A; B;C" becomes
    // three lines A, B, C.
    c[9] = ReplaceAll(ReplaceAll(text, "; ", kCrLf), ";", kCrLf);
    return row;
}

}  // namespace zav
