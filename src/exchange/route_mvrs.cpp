// ConvertRouteMVRS: an MVRS download file into a route database, in two passes over the file. The first
// collects the routes of the cycle headers and route headers and counts the meters, so the database can be
// created at its size with its header and route records; the second writes one meter record per "MTR"
// record, gathering its customer, reading instruction and device records, with the values the upload needs
// packed into User1 to User5.
#include <array>
#include <ctime>
#include <vector>

#include "advanced/advanced.h"
#include "core/clock.h"
#include "core/errors.h"
#include "core/frontend.h"
#include "core/identity.h"
#include "core/number.h"
#include "core/text.h"
#include "exchange/exchange.h"
#include "exchange/host_converters.h"
#include "exchange/host_route.h"
#include "exchange/mvrs_user_fields.h"
#include "exchange/route_meter.h"
#include "exchange/route_records.h"
#include "exchange/user_fields.h"
#include "exchange/write_behind.h"
#include "hostformats/date_serial.h"
#include "hostformats/mvrs_files.h"
#include "zav/zav.h"

namespace zav {

namespace {

// Names and address lines are padded to this width, so when Flush joins them each part starts at a
// fixed column (Address2 at 20, Address3 at 40) before the join is trimmed.
constexpr std::size_t kNameWidth = 20;

// One route, taken from an RHD record in the first pass; its index in routes_ plus one is the
// ordinal its route record gets in CreateDatabase.
struct RouteEntry {
    std::string RouteNumber, Region, Zone, Office;
    // The CycleDate of the latest CHD before the route header; 0 means none, and RouteUser1 then
    // packs an empty text.
    double CycleDate = 0;
    std::int32_t RemoteWandReads = 0;
    // Counted from the MTR lines that follow the route header, not taken from the header's
    // announced NumberMeterRecords.
    std::int32_t Meters = 0;
};

// The customer and meter being gathered. Their texts are views of the lines of the records they come
// from (or of a field's own scratch): each record type keeps its line until it parses another, and the
// second pass writes a meter before it parses the line that ends it (see WriteMeters).
struct Customer {
    // Kept blank-padded by Clear and AssignFixed; a CUS fills the first three, a CSX adds Name2
    // and Address3.
    std::string Address1, Address2, Address3, Name, Name2;  // 20 characters each
    std::string_view Account, UtilityID, GroupCode, ExtraIndicator, SegmentCode, PassThru, CustomerInfo;
    // Clearing here means a meter that comes before any CUS is written with blank names and empty
    // texts.
    Customer() { Clear(); }
    // Blank names and addresses, every other text empty; the names keep their storage.
    void Clear() {
        // assign reuses each string's storage, so clearing per customer does not reallocate.
        for (std::string* name : {&Address1, &Address2, &Address3, &Name, &Name2}) name->assign(kNameWidth, ' ');
        Account = UtilityID = GroupCode = ExtraIndicator = SegmentCode = PassThru = CustomerInfo = {};
    }
};

// The meter being gathered in the second pass, filled by the MTR and then the RTS, RFF, WRR, MTS
// and RDG records that follow it.
struct Meter {
    // Set by TakeMeter and cleared by Flush; only a meter that an MTR started is ever written.
    bool Pending = false;
    // True when the meter number was taken as an eight-digit radio tag; TakeReading then forces
    // read method "R".
    bool SpecialRadio = false;
    std::int32_t Sequence = 0;
    // Set from an eight-digit meter number, then overwritten by an RFF's RFERTID when one follows.
    std::int32_t Tag = 0;
    // "MTR"
    std::string_view MeterNumber, MeterCategory, MeterType, GroupCode, SurveyCode1, SurveyCode2, BillCode, MeterStatus,
        OpticalProbeID, ReadInstruction1, ReadInstruction2, SpecialMessageDisplay, LocationExtraMeter,
        AdditionalMeterInfo, ReadSequence, SurveyText1;
    // An owned string, not a view, because DecimalText returns new text.
    std::string MeterLocation;
    // "RFF", "WRR", "MTS"
    std::int32_t GeographicArea = 0, Tamper = 0;
    std::string_view RFFrequency, RFTone, WandProgram, DeviceID, SpecialMessageText;
    // "RDG"
    std::int32_t NumberDials = 0, PreviousReading = 0, High1 = 0, Low1 = 0, MeterConstant = 0, ConstantFlag = 0,
                 NumberDecimals = 0;
    std::string_view TextPrompt, ReadDirection, CompareCode, ValidationCode, ReadMethod, HHFPosition;
};

// The ZAV ReadType of an MVRS read method; -1 for one that is not known.
std::int32_t ReadTypeOfMethod(std::string_view method) {
    // The method is compared exactly as given, so an empty method (a meter with no RDG) or a
    // padded one yields -1.
    if (method == "K") return 2;
    if (method == "P" || method == "W") return 3;
    if (method == "R") return 1;
    if (method == "N") return 0;
    return -1;
}

// The leading number of a text in its plain decimal form ("03" -> "3").
std::string DecimalText(std::string_view text) {
    // Val reads the leading number and NumberText writes it plainly; a text Val rejects with
    // RuntimeError becomes "0".
    try {
        return NumberText(Val(text));
    } catch (const RuntimeError&) {
        return "0";
    }
}

// The fields the second pass reads, by record type: their positions are found once per type.
enum MeterField {
    // Each enumerator indexes kMeterNames, meterAt_ and meterScratch_ alike, so the names below
    // must stay in this order.
    kMeterNumber,
    kMeterCategory,
    kMeterType,
    kReadSequence,
    kGroupCode,
    kMeterLocation,
    kSurveyCode1,
    kSurveyCode2,
    kBillCode,
    kMeterStatus,
    kOpticalProbeID,
    kReadInstruction1,
    kReadInstruction2,
    kSpecialMessageDisplay,
    kLocationExtraMeter,
    kAdditionalMeterInfo,
    // The count, which sizes the name table, the positions and the scratch texts.
    kMeterFields
};
// Record field names in MeterField order; swapping two would read one field into the other's
// place.
constexpr std::array<std::string_view, kMeterFields> kMeterNames = {"MeterNumber",
                                                                    "MeterCategory",
                                                                    "MeterType",
                                                                    "ReadSequence",
                                                                    "GroupCode",
                                                                    "MeterLocation",
                                                                    "SurveyCode1DisplayIndicator",
                                                                    "SurveyCode2DisplayIndicator",
                                                                    "BillCode",
                                                                    "MeterStatus",
                                                                    "OpticalProbeID",
                                                                    "ReadInstruction1",
                                                                    "ReadInstruction2",
                                                                    "SpecialMessageDisplayIndicator",
                                                                    "LocationExtraMeter",
                                                                    "AdditionalMeterInfo"};

// Fields of an "RDG" record, indexing kReadingNames, readingAt_ and readingScratch_.
enum ReadingField {
    kNumberDials,
    kPreviousReading,
    kTextPrompt,
    kReadDirection,
    kCompareCode,
    kValidationCode,
    kReadMethod,
    kMeterConstant,
    kConstantFlag,
    kHHFPosition,
    kNumberDecimals,
    kHigh1,
    kLow1,
    kReadingFields
};
// In ReadingField order.
constexpr std::array<std::string_view, kReadingFields> kReadingNames = {
    "NumberDials",    "PreviousReading", "TextPrompt",    "ReadDirection", "CompareCode",
    "ValidationCode", "ReadMethod",      "MeterConstant", "ConstantFlag",  "HHFPosition",
    "NumberDecimals", "High1",           "Low1"};

// Fields of a "CUS" record, indexing kCustomerNames, customerAt_ and customerScratch_.
enum CustomerField {
    kCusName,
    kCusAddress1,
    kCusAddress2,
    kCusUtilityID,
    kCusAccount,
    kCusGroupCode,
    kCusExtraIndicator,
    kCusSegmentCode,
    kCusPassThru,
    kCusCustomerInfo,
    kCustomerFields
};
// In CustomerField order.
constexpr std::array<std::string_view, kCustomerFields> kCustomerNames = {
    "Name",      "Address1",       "Address2",    "UtilityID", "Account",
    "GroupCode", "ExtraIndicator", "SegmentCode", "PassThru",  "CustomerInfo"};

// Fields of an "RFF" record, indexing kRadioNames and radioAt_.
enum RadioField { kRFERTID, kGeographicArea, kRFFrequency, kRFTone, kTamper, kRadioFields };
// In RadioField order.
constexpr std::array<std::string_view, kRadioFields> kRadioNames = {"RFERTID", "GeographicArea", "RFFrequency",
                                                                    "RFTone", "Tamper"};

// Carries state from the first pass to the second: routes_, the counts and ordinals_ filled by
// Collect and CreateDatabase are what WriteMeters relies on to place each meter in its route.
class MVRSRouteConversion {
  public:
    // The source path is resolved once, so both passes read the same file.
    MVRSRouteConversion(clsExchange& ex, RouteRun& run) : ex_(ex), run_(run), source_(ex.SettingPath(ex.RouteSource)) {}

    bool Run() { return host::RunTwoPasses(run_, *this); }

    // First pass: the route table and the counts.
    bool Collect() {
        // Each pass opens its own reader and reads the file from its start.
        clsMVRSDownload reader;
        if (!reader.OpenFile(source_)) return false;
        // The first pass shows the reader's position as it stands; WriteMeters adds 255, so its
        // progress continues where this one left off.
        host::Progress progress(765);
        // Routes announced by the CHD records since the last FHD.
        std::int32_t announced = 0;
        std::size_t current = 0;
        double cycleDate = 0;
        // Only the headers are parsed: a meter record is only counted.
        while (clsRecType* rec = Next(reader, true)) {
            progress.Show(reader.Position255());
            const std::string_view id = rec->RIValue;  // compared with literals inline
            const std::int32_t line = reader.LineNo();
            // A file header restarts the announced-route, customer and meter counts.
            if (id == "FHD") {
                announced = 0;
                customers_ = 0;
                meters_ = 0;
            } else if (id == "CHD") {
                rec->Parse(reader.LastLine());
                // Each parsed header goes through WarnTooLarge before its numbers are read.
                host::WarnTooLarge(run_, *rec, line);
                cycleDate = rec->Number("CycleDate");
                const auto n = static_cast<std::int32_t>(rec->Number("NumberRoutes"));
                announced += n == 0 ? 1 : n;
                // A false from CountFits ends the pass with false.
                if (!host::CountFits(run_, announced, "routes", line)) return false;
                routes_.resize(static_cast<std::size_t>(announced));
            } else if (id == "RHD") {
                rec->Parse(reader.LastLine());
                host::WarnTooLarge(run_, *rec, line);
                // These are the totals the route headers announce, packed only into the header's
                // User1; the database is sized by the counted meter lines.
                customers_ += static_cast<std::int32_t>(rec->Number("NumberCustomerRecords"));
                meters_ += static_cast<std::int32_t>(rec->Number("NumberMeterRecords"));
                if (!host::CountFits(run_, customers_, "customers", line) ||
                    !host::CountFits(run_, meters_, "meters", line))
                    return false;
                // current counts route headers; with 2 routes announced, a third RHD makes current
                // 3 > 2 and ends the pass with an error.
                if (++current > routes_.size()) {
                    AddLog("Error: Route header at line " + std::to_string(line) + " is one more than the " +
                           std::to_string(routes_.size()) + " routes the cycle headers announce");
                    run_.State.Problems = true;
                    return false;
                }
                RouteEntry& entry = routes_[current - 1];
                // TextView may return a view of the shared scratch_, so each text is copied at
                // once, before the next read reuses it.
                entry.RouteNumber.assign(rec->TextView("RouteNumber", scratch_));
                entry.Region.assign(rec->TextView("Region", scratch_));
                entry.Zone.assign(rec->TextView("Zone", scratch_));
                entry.Office.assign(rec->TextView("Office", scratch_));
                entry.CycleDate = cycleDate;
                entry.RemoteWandReads = static_cast<std::int32_t>(rec->Number("NumberRemoteWandReads"));
                entry.Meters = 0;
            } else if (id == "MTR") {
                // With no route header yet there is no route to count this meter against.
                if (current == 0) {
                    AddLog("Error: Meter record before any route header at line " + std::to_string(line));
                    run_.State.Problems = true;
                    return false;
                }
                // Counted across the whole file; this total becomes the header's meter count and
                // part of the database size.
                ++meterLines_;
                ++routes_[current - 1].Meters;
                if (!host::CountFits(run_, meterLines_, "meters", line) ||
                    !host::CountFits(run_, routes_[current - 1].Meters, "meters in one route", line))
                    return false;
            }
        }
        return true;
    }

    bool CreateDatabase() {
        const auto routeCount = static_cast<std::int32_t>(routes_.size());
        // Sized for one record per route and per meter, plus a fixed 4202.
        if (!ex_.CreateRouteZAV(run_, routeCount + meterLines_ + 4202)) return false;
        // One slot per meter line, as many as RFF records can add at most once per meter.
        run_.State.DuplicateTags.Reserve(static_cast<std::size_t>(meterLines_));  // no growing on the way
        clsZAV& db = *run_.RouteZAV;
        // The header carries the counted routes and meter lines, and in its User1 the announced
        // customer and meter totals.
        WriteRouteHeader(db, static_cast<std::int16_t>(routeCount), static_cast<std::int16_t>(meterLines_),
                         ex_.RouteSource, clsExchange::LookupFileVersion(kVersionMajor, kVersionMinor), Now(),
                         HeaderUser1());
        // Route records are numbered from 1 in the order their RHDs appeared.
        for (std::int32_t i = 1; i <= routeCount; ++i) {
            const RouteEntry& r = routes_[static_cast<std::size_t>(i - 1)];
            WriteRouteRecord(db, static_cast<std::int16_t>(i), static_cast<std::int16_t>(r.Meters), r.RouteNumber,
                             RouteUser1(r));
        }
        // Added in the same order as the route records, so ordinals_.Of in the second pass maps a
        // route number to the ordinal its record got.
        for (const RouteEntry& r : routes_) ordinals_.Add(r.RouteNumber);
        return true;
    }

    // The header's and a route's User1 (mvrs_user_fields.h).
    std::string HeaderUser1() const {
        using Place = mvrs_user::HeaderUser1;
        // The texts live in locals that last until CombineUserInto has packed them.
        const std::string customers = std::to_string(customers_), meters = std::to_string(meters_);
        mvrs_user::Parts<Place> parts;
        parts[Place::Customers] = customers;
        parts[Place::Meters] = meters;
        std::string packed;
        CombineUserInto(packed, parts);
        return packed;
    }
    static std::string RouteUser1(const RouteEntry& r) {
        using Place = mvrs_user::RouteUser1;
        // Example: a route with no CHD before it (CycleDate 0) packs an empty cycle date;
        // RemoteWandReads always packs its number, "0" included.
        const std::string cycleDate = r.CycleDate == 0 ? "" : ShortDateText(r.CycleDate),
                          remoteWandReads = std::to_string(r.RemoteWandReads);
        mvrs_user::Parts<Place> parts;
        parts[Place::Region] = r.Region;
        parts[Place::Zone] = r.Zone;
        parts[Place::Office] = r.Office;
        parts[Place::CycleDate] = cycleDate;
        parts[Place::RemoteWandReads] = remoteWandReads;
        std::string packed;
        CombineUserInto(packed, parts);
        return packed;
    }

    // Second pass: one meter record per "MTR" record.
    bool WriteMeters() {
        clsMVRSDownload reader;
        if (!reader.OpenFile(source_)) return false;
        // The writer is made only now, after CreateDatabase, and Flush writes every meter through
        // it.
        writer_.emplace(run_);
        host::Progress progress(765);
        // Map option 1 set to "Y" lets an eight-digit meter number serve as the radio tag (see
        // TakeMeter).
        const bool specialRadio = run_.Map.MapOptions(1) == "Y";
        while (clsRecType* rec = Next(reader)) {
            progress.Show(255 + reader.Position255());
            const std::string_view id = rec->RIValue;  // compared with literals inline
            const std::int32_t line = reader.LineNo();
            // A route header, customer or meter ends the meter gathered so far: it is written while the
            // records it took its texts from still hold their lines.
            if (id == "RHD" || id == "CUS" || id == "MTR") Flush();
            // Every known record is parsed here, also types no branch below handles.
            rec->Parse(reader.LastLine());
            if (id == "RHD") {
                routeNumber_.assign(rec->TextView("RouteNumber", scratch_));
                // The ordinal of the route from the first pass; each meter written until the next
                // RHD goes into it.
                routeOrdinal_ = ordinals_.Of(routeNumber_);
            } else if (id == "CUS") {
                TakeCustomer(*rec);
            } else if (id == "CSX") {
                // A CSX completes the current customer; both texts are padded to the name width so
                // the joined lines keep their columns.
                host::AssignFixed(customer_.Name2, rec->TextView("Name", scratch_), kNameWidth);
                host::AssignFixed(customer_.Address3, rec->TextView("Address3", scratch_), kNameWidth);
            } else if (id == "MTR") {
                host::WarnTooLarge(run_, *rec, line);
                // TakeMeter starts a fresh meter, so the RTS, RFF, WRR, MTS and RDG records until
                // the next MTR all apply to this one.
                TakeMeter(*rec, specialRadio);
            } else if (id == "RTS") {
                // Each of these views has its own scratch, so a number field's text lasts until
                // Flush.
                meter_.SurveyText1 = rec->TextView("SurveyText1", surveyScratch_);
            } else if (id == "RFF") {
                host::WarnTooLarge(run_, *rec, line);
                TakeRadio(*rec, line);
            } else if (id == "WRR") {
                meter_.WandProgram = rec->TextView("WandProgram", wandScratch_[0]);
                meter_.DeviceID = rec->TextView("DeviceID", wandScratch_[1]);
            } else if (id == "MTS") {
                meter_.SpecialMessageText = rec->TextView("SpecialMessageText", messageScratch_);
            } else if (id == "RDG") {
                host::WarnTooLarge(run_, *rec, line);
                TakeReading(*rec);
            }
        }
        // The last meter is ended by no RHD, CUS or MTR, so it is written here.
        Flush();
        // A flagged problem, such as a duplicate tag or an unknown record, fails the pass even
        // when every meter was written.
        return !run_.State.Problems;
    }

  private:
    // The record type of the next line of a pass (its caller parses the lines it reads); nullptr at the
    // end of the file. Blank lines at the end of the file end it quietly; any other line of no known type
    // ends the pass with an error (logged in the first pass).
    clsRecType* Next(clsMVRSDownload& reader, bool firstPass = false) {
        // Comparing line numbers tells the end of the file (no line read) from a line of no known
        // type (a line read, no type).
        const std::int32_t before = reader.LineNo();
        clsRecType* rec = reader.ReadNextType();
        if (rec != nullptr || reader.LineNo() == before) return rec;
        const std::int32_t at = reader.LineNo();
        // The first three characters of the unknown line, for the message.
        const std::string id(reader.LastLine().substr(0, 3));
        bool blank = Trim(reader.LastLine()).empty();
        // Trailing blank lines are read through: a file ending in blank lines ends quietly, while
        // a blank line followed by any non-blank line is reported as the unknown record at the
        // blank line's number.
        while (blank && !reader.AtEnd()) {
            reader.ReadNextType();
            blank = Trim(reader.LastLine()).empty();
        }
        if (blank) return nullptr;
        // Logged only in the first pass, so the same line is not reported twice; both passes flag
        // the problem.
        if (firstPass) AddLog("Error: Unknown record type '" + id + "' at line " + std::to_string(at));
        run_.State.Problems = true;
        return nullptr;
    }

    void TakeCustomer(const clsRecType& rec) {
        // The positions of the CUS fields, indexed by CustomerField.
        const auto& at = customerAt_.In(rec);
        // Each field has its own scratch text, so a view of a number field's text stays valid
        // until Flush.
        const auto text = [&](CustomerField field) { return rec.TextAt(at[field], customerScratch_[field]); };
        Customer& c = customer_;
        // Clearing first blanks Name2 and Address3, so a previous customer's CSX does not carry
        // over.
        c.Clear();
        host::AssignFixed(c.Name, text(kCusName), kNameWidth);
        host::AssignFixed(c.Address1, text(kCusAddress1), kNameWidth);
        host::AssignFixed(c.Address2, text(kCusAddress2), kNameWidth);
        c.UtilityID = text(kCusUtilityID);
        c.Account = text(kCusAccount);
        c.GroupCode = text(kCusGroupCode);
        c.ExtraIndicator = text(kCusExtraIndicator);
        c.SegmentCode = text(kCusSegmentCode);
        c.PassThru = text(kCusPassThru);
        c.CustomerInfo = text(kCusCustomerInfo);
    }

    void TakeMeter(const clsRecType& rec, bool specialRadio) {
        const auto& at = meterAt_.In(rec);
        const auto text = [&](MeterField field) { return rec.TextAt(at[field], meterScratch_[field]); };
        Meter& m = meter_;
        // A fresh Meter, so no RFF, RDG or other value of the previous meter carries over.
        m = Meter();
        m.Pending = true;
        m.MeterNumber = text(kMeterNumber);
        // A meter number of exactly eight decimal digits (blanks around it aside) is the radio tag itself,
        // and the meter is read by radio; no other number form ("&H..", "1.5E+007", signs, points) is.
        if (const std::string_view number = Trim(m.MeterNumber);
            specialRadio && number.size() == 8 && IsAllDigits(number)) {
            // Eight decimal digits are at most 99,999,999, which fits in 32 bits.
            m.Tag = std::stoi(std::string(number));
            m.SpecialRadio = true;
        }
        m.MeterCategory = text(kMeterCategory);
        m.MeterType = text(kMeterType);
        // The sequence is kept as read: the field holds 32 bits, so a long route keeps its walk order.
        m.Sequence = static_cast<std::int32_t>(rec.NumberAt(at[kReadSequence]));
        m.GroupCode = text(kGroupCode);
        // Example: a location of "007" is kept as "7".
        m.MeterLocation = DecimalText(text(kMeterLocation));
        m.SurveyCode1 = text(kSurveyCode1);
        m.SurveyCode2 = text(kSurveyCode2);
        m.BillCode = text(kBillCode);
        m.MeterStatus = text(kMeterStatus);
        m.OpticalProbeID = text(kOpticalProbeID);
        m.ReadInstruction1 = text(kReadInstruction1);
        m.ReadInstruction2 = text(kReadInstruction2);
        m.SpecialMessageDisplay = text(kSpecialMessageDisplay);
        m.LocationExtraMeter = text(kLocationExtraMeter);
        m.AdditionalMeterInfo = text(kAdditionalMeterInfo);
        // The sequence is also kept as its raw text, for User2.
        m.ReadSequence = text(kReadSequence);
    }

    void TakeRadio(const clsRecType& rec, std::int32_t line) {
        const auto& at = radioAt_.In(rec);
        Meter& m = meter_;
        // LeadingLong gives no value when the number does not fit; the tag is then 0 and a warning
        // is logged.
        if (const auto tag = host::LeadingLong(rec.TextAt(at[kRFERTID], scratch_))) {
            m.Tag = *tag;
        } else {
            AddLog("Warning: Number too large to read in RFERTID of RFF at line " + std::to_string(line) +
                   "; read as 0");
            run_.State.Warnings = true;
            m.Tag = 0;
        }
        m.GeographicArea = static_cast<std::int32_t>(rec.NumberAt(at[kGeographicArea]));
        m.RFFrequency = rec.TextAt(at[kRFFrequency], radioScratch_[0]);
        m.RFTone = rec.TextAt(at[kRFTone], radioScratch_[1]);
        m.Tamper = static_cast<std::int32_t>(rec.NumberAt(at[kTamper]));
        // The duplicate's information line names the customer: name, a blank, first address line.
        if (ex_.DuplicateTag(run_, std::to_string(m.Tag), customer_.Name, customer_.Address1, line))
            run_.State.Problems = true;
    }

    void TakeReading(const clsRecType& rec) {
        const auto& at = readingAt_.In(rec);
        const auto text = [&](ReadingField field) { return rec.TextAt(at[field], readingScratch_[field]); };
        // Numbers are narrowed to 32 bits.
        const auto number = [&](ReadingField field) { return static_cast<std::int32_t>(rec.NumberAt(at[field])); };
        Meter& m = meter_;
        m.NumberDials = number(kNumberDials);
        m.PreviousReading = number(kPreviousReading);
        m.TextPrompt = text(kTextPrompt);
        m.ReadDirection = text(kReadDirection);
        m.CompareCode = text(kCompareCode);
        m.ValidationCode = text(kValidationCode);
        // A radio meter's read method is "R" whatever the RDG says, which ReadTypeOfMethod maps to
        // 1.
        m.ReadMethod = m.SpecialRadio ? std::string_view("R") : text(kReadMethod);
        m.MeterConstant = number(kMeterConstant);
        m.ConstantFlag = number(kConstantFlag);
        m.HHFPosition = text(kHHFPosition);
        m.NumberDecimals = number(kNumberDecimals);
        m.High1 = number(kHigh1);
        m.Low1 = number(kLow1);
    }

    // Writes the pending meter, if any.
    void Flush() {
        // Nothing pending when no MTR came since the last write, e.g. an RHD or a second CUS in a
        // row.
        if (!meter_.Pending) return;
        const Meter& m = meter_;
        const Customer& c = customer_;
        // The tag as decimal text, passed to the message lookup.
        const std::string tagText = std::to_string(m.Tag);
        host::HostMeter v;
        v.Sequence = m.Sequence;
        v.Tag = m.Tag;
        // The meter type comes from MeterCategory; the record's own MeterType text is packed into
        // User2.
        v.MeterType = host::MeterTypeOfLetter(m.MeterCategory);
        v.Digits = m.NumberDials;
        v.Decimals = m.NumberDecimals;
        v.PrvReading = m.PreviousReading;
        v.MaxReading = m.High1;
        v.MinReading = m.Low1;
        // -1 when the method is missing or unknown.
        v.ReadType = ReadTypeOfMethod(m.ReadMethod);
        v.TamperCount = m.Tamper;
        // 0 when the utility ID holds no leading number that fits.
        v.UtilityCode = host::LeadingLong(c.UtilityID).value_or(0);
        // The lookup is given the trimmed special message text, the route number, trimmed account
        // and meter number, and the tag text; message_ is reused for each meter.
        ex_.Advanced().LookupMessage(message_, Trim(m.SpecialMessageText), routeNumber_, Trim(c.Account),
                                     Trim(m.MeterNumber), tagText);
        v.Message = message_;
        // Three 20-character parts joined and trimmed: "1 MAIN ST" padded, with blank second and
        // third lines, gives "1 MAIN ST".
        address_.assign(c.Address1).append(c.Address2).append(c.Address3);
        v.ServiceAddress = Trim(address_);
        name_.assign(c.Name).append(c.Name2);
        v.BillingName = Trim(name_);
        v.ServiceUniqueID = c.Account;
        v.MeterSerialNbr = m.MeterNumber;
        // The numbers as text live here until PackMeterUser has packed them.
        const std::string meterConstant = std::to_string(m.MeterConstant),
                          constantFlag = std::to_string(m.ConstantFlag), decimals = std::to_string(m.NumberDecimals),
                          area = std::to_string(m.GeographicArea);
        PackMeterUser(c, m, meterConstant, constantFlag, decimals, area);
        for (std::size_t i = 0; i < user_.size(); ++i) v.User[i] = user_[i];
        // Cleared before the write, so a later Flush without a new MTR writes nothing.
        meter_.Pending = false;  // written; TakeMeter starts the next one afresh
        // Written into the route of the latest RHD (routeOrdinal_).
        writer_->Write(routeOrdinal_, v);
    }

    // A meter's User1 to User5 (mvrs_user_fields.h) into user_.
    void PackMeterUser(const Customer& c, const Meter& m, std::string_view meterConstant, std::string_view constantFlag,
                       std::string_view decimals, std::string_view area) {
        using mvrs_user::MeterUser1, mvrs_user::MeterUser2, mvrs_user::MeterUser3, mvrs_user::MeterUser4;
        mvrs_user::Parts<MeterUser1> u1;
        // The first part is always "0".
        u1[MeterUser1::Zero] = "0";
        u1[MeterUser1::Account] = c.Account;
        u1[MeterUser1::GroupCode] = c.GroupCode;
        u1[MeterUser1::ExtraIndicator] = c.ExtraIndicator;
        u1[MeterUser1::SegmentCode] = c.SegmentCode;
        u1[MeterUser1::PassThru] = c.PassThru;
        u1[MeterUser1::CustomerInfo] = c.CustomerInfo;
        // Each user field is packed into its own element of user_, reused for every meter.
        CombineUserInto(user_[0], u1);
        mvrs_user::Parts<MeterUser2> u2;
        u2[MeterUser2::GroupCode] = m.GroupCode;
        u2[MeterUser2::SurveyCode1] = m.SurveyCode1;
        u2[MeterUser2::SurveyCode2] = m.SurveyCode2;
        u2[MeterUser2::BillCode] = m.BillCode;
        u2[MeterUser2::MeterStatus] = m.MeterStatus;
        u2[MeterUser2::OpticalProbeID] = m.OpticalProbeID;
        u2[MeterUser2::MeterType] = m.MeterType;
        u2[MeterUser2::MeterLocation] = m.MeterLocation;
        u2[MeterUser2::ReadInstruction1] = m.ReadInstruction1;
        u2[MeterUser2::ReadInstruction2] = m.ReadInstruction2;
        u2[MeterUser2::SpecialMessageDisplay] = m.SpecialMessageDisplay;
        u2[MeterUser2::SurveyText1] = m.SurveyText1;
        u2[MeterUser2::LocationExtraMeter] = m.LocationExtraMeter;
        u2[MeterUser2::AdditionalMeterInfo] = m.AdditionalMeterInfo;
        u2[MeterUser2::ReadSequence] = m.ReadSequence;
        CombineUserInto(user_[1], u2);
        mvrs_user::Parts<MeterUser3> u3;
        u3[MeterUser3::TextPrompt] = m.TextPrompt;
        u3[MeterUser3::ReadDirection] = m.ReadDirection;
        u3[MeterUser3::CompareCode] = m.CompareCode;
        u3[MeterUser3::ValidationCode] = m.ValidationCode;
        u3[MeterUser3::ReadMethod] = m.ReadMethod;
        u3[MeterUser3::MeterConstant] = meterConstant;
        u3[MeterUser3::ConstantFlag] = constantFlag;
        u3[MeterUser3::HHFPosition] = m.HHFPosition;
        u3[MeterUser3::NumberDecimals] = decimals;
        CombineUserInto(user_[2], u3);
        mvrs_user::Parts<MeterUser4> u4;  // ERTType stays empty
        u4[MeterUser4::GeographicArea] = area;
        u4[MeterUser4::RFFrequency] = m.RFFrequency;
        u4[MeterUser4::RFTone] = m.RFTone;
        u4[MeterUser4::DeviceID] = m.DeviceID;
        u4[MeterUser4::WandProgram] = m.WandProgram;
        CombineUserInto(user_[3], u4);
        // User5 holds only the special message text.
        CombineUserInto(user_[4], {m.SpecialMessageText});
    }

    clsExchange& ex_;
    RouteRun& run_;
    std::filesystem::path source_;
    // Filled by Collect in route-header order.
    std::vector<RouteEntry> routes_;
    host::RouteOrdinals ordinals_;
    // customers_ and meters_ are the announced totals; meterLines_ is the count of MTR lines.
    std::int32_t customers_ = 0, meters_ = 0, meterLines_ = 0;
    // Empty until WriteMeters makes it.
    std::optional<host::MeterWriter> writer_;
    std::array<std::string, 5> user_;  // the packed user fields of the meter being written
    // Shared by single reads whose text is copied at once; views of it last only until the next
    // read.
    std::string scratch_;              // the text of a number field read once
    // The texts of number fields the meter and customer keep views of, one per field.
    std::array<std::string, kMeterFields> meterScratch_;
    std::array<std::string, kReadingFields> readingScratch_;
    std::array<std::string, kCustomerFields> customerScratch_;
    std::array<std::string, 2> radioScratch_, wandScratch_;
    std::string surveyScratch_, messageScratch_;
    std::string address_, name_;  // address and name lines joined on their way into the meter
    std::string message_;
    // The field positions per record type, found once from the names.
    host::FieldPositions<kMeterFields> meterAt_{kMeterNames};
    host::FieldPositions<kReadingFields> readingAt_{kReadingNames};
    host::FieldPositions<kCustomerFields> customerAt_{kCustomerNames};
    host::FieldPositions<kRadioFields> radioAt_{kRadioNames};
    std::string routeNumber_;
    // 0 until the first route header of the second pass.
    std::int32_t routeOrdinal_ = 0;
    Customer customer_;
    Meter meter_;
};

}  // namespace

// Builds the conversion for this run and returns whether both passes succeeded.
bool ConvertRouteMVRS(clsExchange& ex, RouteRun& run) { return MVRSRouteConversion(ex, run).Run(); }

}  // namespace zav
