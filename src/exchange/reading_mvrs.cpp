// ConvertReadingMVRS: a readings database into an MVRS upload file. The first pass counts, per route and
// for the file, what the headers report; the second writes, per meter, its customer, meter, special
// message, reading and device records between the route headers and trailers. Everything comes from the
// database: the route records and the values the MVRS route conversion packed into User1 to User4.
#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "core/errors.h"
#include "core/frontend.h"
#include "core/number.h"
#include "core/text.h"
#include "exchange/exchange.h"
#include "exchange/host_converters.h"
#include "exchange/mvrs_user_fields.h"
#include "exchange/user_fields.h"
#include "hostformats/date_serial.h"
#include "hostformats/host_upload.h"
#include "hostformats/mvrs_files.h"
#include "zav/readings_tally.h"
#include "zav/zav.h"
#include "zav/zav_field_reader.h"

namespace zav {

namespace {

using host::Field;
using mvrs_user::MeterUser1;
using mvrs_user::MeterUser2;
using mvrs_user::MeterUser3;
using mvrs_user::MeterUser4;
using mvrs_user::Part;
using mvrs_user::RouteUser1;

// Per-route figures gathered by the counting pass and written into that route's RHD header and RTR
// trailer. Each meter adds one to each of the six record counts, so those six always hold the same
// number. The reading counts depend on status and read type. Region, Zone, Office, the scheduled
// date and the remote wand reads come from the route record's User1.
struct RouteStats {
    std::string RouteNumber, Region, Zone, Office;
    // A date serial from the route's cycle date, or 0 when that text is not a date.
    double ScheduledReadDate = 0;
    std::int32_t RemoteWandReads = 0;
    std::int32_t MeterRecords = 0, CustomerRecords = 0, TotalCustomerRecords = 0, TotalMeterRecords = 0,
                 TotalReadingRecords = 0, ReadingRecords = 0, ElectricMeters = 0, WaterMeters = 0, GasMeters = 0,
                 MissedReadings = 0, OffsiteRadioReadings = 0, KeyedReadings = 0, OpticalProbeReadings = 0,
                 SkippedReadings = 0;
};

// The leading number of a text, 0 when there is none or it does not fit 32 bits.
std::int32_t Leading(std::string_view text) {
    // CLng throws RuntimeError when the parsed value does not fit 32 bits. That case is turned
    // into 0 here, so callers never see the exception.
    try {
        return CLng(Val(text));
    } catch (const RuntimeError&) {
        return 0;
    }
}

// Characters `start` to `start` + `length` - 1 (from 0) of a text, padded with blanks to `length`, in
// `out` (its storage reused).
std::string_view Mid(std::string_view text, std::size_t start, std::size_t length, std::string& out) {
    // A start past the end gives an empty text. A substring running past the end is cut short by
    // substr. Example: "MAIN ST" (7 characters) with start 20 and length 20 gives 20 blanks.
    out.assign(start < text.size() ? text.substr(start, length) : std::string_view());
    // resize only pads here, because substr already limited the text to `length` characters.
    out.resize(length, ' ');
    return out;
}

// `n` zero-padded to `width` digits, as fmt's "{:0N}" writes it, in `out` (its storage reused).
std::string_view ZeroPadded(std::int32_t n, std::size_t width, std::string& out) {
    // Negative numbers go through fmt. fmt puts the sign before the zeros and counts it in the
    // width, so -5 at width 6 becomes "-00005".
    if (n < 0) {
        out = fmt::format("{:0{}}", n, width);
        return out;
    }
    char digits[16];
    // 16 characters hold any 32-bit value, which has at most 10 digits.
    const auto length = static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, n).ptr - digits);
    // Zeros are added only up to the width, and longer numbers are never cut. 42 at width 6 gives
    // "000042", while 1234567 at width 6 stays "1234567". Width 1 therefore gives the plain
    // digits.
    out.assign(length < width ? width - length : 0, '0');
    out.append(digits, length);
    return out;
}

// Meter types 1 to 5 map to W, G, E, S and I, and any other value gives an empty text. The first
// three agree with the water, gas and electric counts in CountRecord.
std::string_view CategoryLetter(std::int32_t meterType) {
    static const char* const kLetters[] = {"W", "G", "E", "S", "I"};
    return meterType >= 1 && meterType <= 5 ? kLetters[meterType - 1] : "";
}

// Read types 0 and 4 both give N. Any type outside 0 to 4 gives an empty text, which WriteMeter
// treats as unknown.
std::string_view ReadLetter(std::int32_t readType) {
    switch (readType) {
        case 0:
        case 4:
            return "N";
        case 1:
            return "R";
        case 2:
            return "K";
        case 3:
            return "W";
        default:
            return "";
    }
}

// The readings database fields the conversion reads, found once per pass.
struct MeterFields {
    // `read` is declared before the positions below, so it is constructed before their Find calls
    // run. Keep it first.
    explicit MeterFields(const clsZAV& db) : read(db) {}
    ZAVFieldReader read;
    const int RouteNbr = read.Find("RouteNbr"), Initials = read.Find("Initials"), User1 = read.Find("User1"),
              User2 = read.Find("User2"), User3 = read.Find("User3"), User4 = read.Find("User4"),
              MeterType = read.Find("MeterType"), Status = read.Find("Status"), ReadType = read.Find("ReadType"),
              ServiceAddress = read.Find("ServiceAddress"), BillingName = read.Find("BillingName"),
              MeterSerialNbr = read.Find("MeterSerialNbr"), Sequence = read.Find("Sequence"),
              MeterTagNbr = read.Find("MeterTagNbr"), Decimals = read.Find("Decimals"),
              CurReading = read.Find("CurReading"), Message = read.Find("Message"),
              ReadingDate = read.Find("ReadingDate"), ReadingTime = read.Find("ReadingTime"),
              ResponseCode = read.Find("ResponseCode"), ResponseText = read.Find("ResponseText"),
              Digits = read.Find("Digits"), PrvReading = read.Find("PrvReading");
};

// The upload records written for every meter. They keep their values from meter to meter: the values
// that are the same for every meter are set once here, the others (found once as Fields) for each meter.
struct CustomerRecord {
    // The values set here are the same for every meter and are set only once. The record keeps
    // them from one write to the next, while the Field members are overwritten for each meter.
    explicit CustomerRecord(clsRecType& r) : rec(r) {
        rec.Value("NumberMeters", std::int32_t{1});
        rec.Value("UtilityID", std::string());
        rec.Value("ExceptionCode", std::string(" "));
        rec.Value("Reserved", std::string("00"));
    }
    // A reference to the record layout that the upload set up; the upload owns it.
    clsRecType& rec;
    // These are declared after `rec`, so each Field is bound to a record that already exists.
    const Field RouteNumber{rec, "RouteNumber"}, Account{rec, "Account"}, GroupCode{rec, "GroupCode"},
        ExtraIndicator{rec, "ExtraIndicator"}, SegmentCode{rec, "SegmentCode"}, PassThru{rec, "PassThru"},
        CustomerInfo{rec, "CustomerInfo"}, Name{rec, "Name"}, Address1{rec, "Address1"}, Address2{rec, "Address2"};
};

// Written only for customers whose User1 extra indicator is "Y". It carries the second 20
// characters of the billing name and the third 20 of the service address.
struct CustomerExtraRecord {
    explicit CustomerExtraRecord(clsRecType& r) : rec(r) {}
    clsRecType& rec;
    const Field RouteNumber{rec, "RouteNumber"}, Account{rec, "Account"}, Name{rec, "Name"},
        NewCustomerInfo{rec, "NewCustomerInfo"}, Address3{rec, "Address3"};
};

// One per meter. The constant fields set here hold for every meter, so WriteMeter sets only the
// rest.
struct MeterRecord {
    explicit MeterRecord(clsRecType& r) : rec(r) {
        rec.Value("NumberReadings", std::int32_t{1});
        for (const char* f : {"SurveyResponse1", "SurveyResponse2"}) rec.Value(f, std::string(" "));
        for (const char* f : {"MeterChangeOutIndicator", "ChangeMeterRecordIndicator"}) rec.Value(f, std::string("N"));
        rec.Value("TimeCode", std::int32_t{0});
        rec.Value("Reserved2", std::string("0000000000"));
        for (const char* f : {"Reserved3", "Reserved4"}) rec.Value(f, std::string("00"));
        for (const char* f : {"Reserved5", "Reserved6", "Reserved7"}) rec.Value(f, std::string("0"));
    }
    clsRecType& rec;
    const Field RouteNumber{rec, "RouteNumber"}, GroupCode{rec, "GroupCode"},
        SurveyCode1DisplayIndicator{rec, "SurveyCode1DisplayIndicator"},
        SurveyCode2DisplayIndicator{rec, "SurveyCode2DisplayIndicator"}, BillCode{rec, "BillCode"},
        MeterStatus{rec, "MeterStatus"}, OpticalProbeID{rec, "OpticalProbeID"}, MeterNumber{rec, "MeterNumber"},
        MeterType{rec, "MeterType"}, ReadSequence{rec, "ReadSequence"}, NewReadSequence{rec, "NewReadSequence"},
        MeterLocation{rec, "MeterLocation"}, ReadInstruction1{rec, "ReadInstruction1"},
        ReadInstruction2{rec, "ReadInstruction2"},
        SpecialMessageDisplayIndicator{rec, "SpecialMessageDisplayIndicator"},
        SpecialMessageIndicator{rec, "SpecialMessageIndicator"},
        TroubleMessageIndicator{rec, "TroubleMessageIndicator"}, MeterCategory{rec, "MeterCategory"},
        LocationExtraMeter{rec, "LocationExtraMeter"}, OriginalAdditionalMeterInfo{rec, "OriginalAdditionalMeterInfo"};
};

// Written only when the meter's trimmed message is not empty.
struct MessageRecord {
    explicit MessageRecord(clsRecType& r) : rec(r) {}
    clsRecType& rec;
    const Field RouteNumber{rec, "RouteNumber"}, MeterNumber{rec, "MeterNumber"},
        SpecialMessageText{rec, "SpecialMessageText"};
};

// One per meter. The read order, the reader identifier and the zeroed counters are set once and
// stay for every meter.
struct ReadingRecord {
    explicit ReadingRecord(clsRecType& r) : rec(r) {
        rec.Value("MeterConstantVerified", std::string(" "));
        for (const char* f : {"ChannelNumber", "ReadAuditResult", "TroubleCode1", "TroubleCode2", "AuditCounter",
                              "ClearCounter", "ElapsedTime", "ReadTypeCode", "ReadReason"})
            rec.Value(f, std::int32_t{0});
        rec.Value("ReadOrder", std::int32_t{1});
        rec.Value("UnprocessedReadFlag", std::string("N"));
        rec.Value("MeterReaderID", std::string("TRAV"));
        for (const char* f : {"Reserved1", "Reserved3", "Reserved4", "Reserved5", "Reserved6"})
            rec.Value(f, std::string("0"));
    }
    clsRecType& rec;
    const Field RouteNumber{rec, "RouteNumber"}, TextPrompt{rec, "TextPrompt"}, ReadDirection{rec, "ReadDirection"},
        CompareCode{rec, "CompareCode"}, ValidationCode{rec, "ValidationCode"}, MeterConstant{rec, "MeterConstant"},
        ConstantFlag{rec, "ConstantFlag"}, HHFPosition{rec, "HHFPosition"}, ReadMethod{rec, "ReadMethod"},
        Reading{rec, "Reading"}, ReadDate{rec, "ReadDate"}, ReadTime{rec, "ReadTime"}, ReadCode{rec, "ReadCode"},
        NewNumberDials{rec, "NewNumberDials"}, NewNumberDecimals{rec, "NewNumberDecimals"},
        NewReadMethod{rec, "NewReadMethod"}, NewMeterConstant{rec, "NewMeterConstant"},
        PreviousReading{rec, "PreviousReading"};
};

// Written in place of a radio or wand record when the meter's original read method in User3 is
// "P".
struct ProbeRecord {
    explicit ProbeRecord(clsRecType& r) : rec(r) {
        for (const char* f : {"ExpectedDeviceID", "DeviceID", "DeviceDate", "DeviceTime", "TIMName"})
            rec.Value(f, std::string());
        for (const char* f : {"StatusOpen", "StatusTOU", "StatusLPAll", "StatusLPPartial", "StatusStatusCheck",
                              "StatusResetDemand", "StatusAutoTimeSet", "StatusCodes1", "StatusCodes2", "StatusCodes3",
                              "StatusCodes4", "StatusCodes5", "StatusCodes6"})
            rec.Value(f, std::string("00"));
    }
    clsRecType& rec;
    const Field RouteNumber{rec, "RouteNumber"}, OpticalProbeRecorderID{rec, "OpticalProbeRecorderID"},
        ReadDate{rec, "ReadDate"}, ReadTime{rec, "ReadTime"};
};

// The radio (RFF) and wand (WRR) reading records; each sets the fields its layout has.
struct DeviceRecord {
    // The two layouts have different tamper fields. The radio layout has a numeric Tamper and the
    // wand layout a text TamperStatus, so only the field the layout has is set.
    DeviceRecord(clsRecType& r, bool radio) : rec(r) {
        if (radio)
            rec.Value("Tamper", std::int32_t{0});
        else
            rec.Value("TamperStatus", std::string("0"));
    }
    clsRecType& rec;
    const Field RouteNumber{rec, "RouteNumber"}, RFERTID{rec, "RFERTID"}, GeographicArea{rec, "GeographicArea"},
        RFFrequency{rec, "RFFrequency"}, RFTone{rec, "RFTone"}, DeviceID{rec, "DeviceID"},
        WandProgram{rec, "WandProgram"}, ReadDate{rec, "ReadDate"}, ReadTime{rec, "ReadTime"}, Reading{rec, "Reading"},
        ERTType{rec, "ERTType"}, VisualReadIndicator{rec, "VisualReadIndicator"};
};

// Converts in two passes over the same readings database, each pass opening the database afresh.
// Count fills routes_ and the file totals and decides whole_. Write then emits FHD, then per route
// RHD, its meters and RTR, and finally FTR. The headers can carry totals only because Count has
// already run.
class MVRSReadingConversion {
  public:
    // Members are initialised in declaration order. writer_ comes before upload_, which wraps it,
    // and upload_ comes before the record wrappers, whose Setup calls need it. Setup therefore
    // runs here, before Run creates the file.
    MVRSReadingConversion(clsExchange& ex, std::int32_t fileVersion)
        : ex_(ex),
          fileVersion_(fileVersion),
          source_(ex.SettingPath(ex.ReadingSource)),
          upload_(writer_),
          cus_(upload_.Setup("CUS")),
          csx_(upload_.Setup("CSX")),
          mtr_(upload_.Setup("MTR")),
          mts_(upload_.Setup("MTS")),
          rdg_(upload_.Setup("RDG")),
          prb_(upload_.Setup("PRB")),
          rff_(upload_.Setup("RFF"), true),
          wrr_(upload_.Setup("WRR"), false) {}

    bool Run() {
        if (!upload_.Create(ex_.SettingPath(ex_.ReadingDestination))) return false;
        // The && skips the writing pass when the counting pass was aborted.
        const bool done = Count() && Write();
        // Close runs even after an abort, so the file is closed either way, and its failure also
        // fails the run.
        const bool closed = upload_.Close();
        return done && closed && whole_;
    }

  private:
    // Runs one step; a run-time failure asks Abort, Retry or Ignore. False when the answer was Abort.
    bool Step(const std::function<void()>& step) {
        // Retry runs the same step again, so every step passed in must be safe to repeat. Ignore
        // returns true as if the step had worked. For a failed ReadData this leaves `more` false,
        // which ends that pass.
        for (;;) {
            try {
                step();
                return true;
            } catch (const RuntimeError& e) {
                // Shows the error's description and waits for the user's choice.
                const int answer = CurrentFrontend().AbortRetryIgnore("Error", e.Description());
                if (answer == kRetry) continue;
                return answer == kIgnore;
            }
        }
    }

    // Each pass gets a database of its own, opened at its start with the run's file version.
    std::unique_ptr<clsZAV> Open() {
        auto db = std::make_unique<clsZAV>();
        db->SetVersion(fileVersion_);
        db->OpenZAV(source_);
        return db;
    }

    // Throws RuntimeError for an ordinal that no header announced. `what` names the kind of record
    // in that message.
    RouteStats& Route(std::int32_t ordinal, const char* what = "a meter record") { return routes_.At(ordinal, what); }

    bool Count() {
        std::unique_ptr<clsZAV> db;
        if (!Step([&] { db = Open(); })) return false;
        MeterFields fields(*db);
        ReadingsTally tally;
        for (;;) {
            bool more = false;
            if (!Step([&] { more = db->ReadData(); })) return false;
            if (!more) break;
            // The counting pass fills the first half of the progress range (0 to 127), and the
            // writing pass the second half.
            SetProgressButton(255, db->Position255() / 2);
            // The record is noted before it is counted, so it still counts as read when counting
            // it fails and the user picks Ignore.
            tally.Note(*db);
            if (!Step([&] { CountRecord(*db, fields); })) return false;
        }
        // What could be read is still written; a database that held more makes the run fail.
        whole_ = tally.Check(*db);
        return true;
    }

    // Headers announce a route. Route records fill that route's names and User1 values. Meter
    // records add to the route's counts and the file's counts. Other record types are passed over.
    void CountRecord(const clsZAV& db, MeterFields& f) {
        const ZAVFieldReader& read = f.read;
        const std::int32_t type = db.RecType();
        if (type == kRecHeader) {
            // Announcing the ordinal lets later route and meter records find the route through
            // Route.
            routes_.Announce(read.Long(f.RouteNbr));
        } else if (type == kRecRoute || type == kRecRouteReturned) {
            f.read.Load();  // (meter records are counted by their numbers alone)
            RouteStats& r = Route(read.Long(f.RouteNbr), "a route record");
            ++fileRoutes_;
            r.RouteNumber = read.TextView(f.Initials);
            // User1 of a route record has the route layout. Its parts are views into
            // userStorage_[0] or the record, so they are used at once and not kept.
            std::vector<std::string_view>& user1 = user_[0];
            ExtractUserInto(read.TextView(f.User1), userStorage_[0], user1);
            r.Region = Part(user1, RouteUser1::Region);
            r.Zone = Part(user1, RouteUser1::Zone);
            r.Office = Part(user1, RouteUser1::Office);
            // A cycle date that DateFromText cannot read becomes 0.
            r.ScheduledReadDate = DateFromText(Part(user1, RouteUser1::CycleDate)).value_or(0.0);
            // A missing or non-numeric part gives 0.
            r.RemoteWandReads = Leading(Part(user1, RouteUser1::RemoteWandReads));
        } else if (type == kRecMeter) {
            // A meter whose route was never announced throws, and the user is asked whether to
            // abort, retry or ignore.
            RouteStats& r = Route(read.Long(f.RouteNbr));
            // One customer, one meter and one reading record are written per meter, so fileMeters_
            // serves for all three file totals.
            ++fileMeters_;
            for (std::int32_t* n : {&r.MeterRecords, &r.CustomerRecords, &r.TotalCustomerRecords, &r.TotalMeterRecords,
                                    &r.TotalReadingRecords, &r.ReadingRecords})
                ++*n;
            // Types 4 and 5 are counted in none of the three meter kinds.
            switch (read.Long(f.MeterType)) {
                case 1:
                    ++r.WaterMeters;
                    break;
                case 2:
                    ++r.GasMeters;
                    break;
                case 3:
                    ++r.ElectricMeters;
                    break;
                default:
                    break;
            }
            // Status 0 counts as missed whatever the read type. With status 1 the read type
            // decides: 0 is missed, 1 offsite radio, 2 keyed, 3 optical probe and 4 skipped. Any
            // other status adds to none of these.
            const std::int32_t status = read.Long(f.Status);
            if (status == 0) {
                ++r.MissedReadings;
            } else if (status == 1) {
                switch (read.Long(f.ReadType)) {
                    case 0:
                        ++r.MissedReadings;
                        break;
                    case 1:
                        ++r.OffsiteRadioReadings;
                        break;
                    case 2:
                        ++r.KeyedReadings;
                        break;
                    case 3:
                        ++r.OpticalProbeReadings;
                        break;
                    case 4:
                        ++r.SkippedReadings;
                        break;
                    default:
                        break;
                }
            }
        }
    }

    // The file header is written with the totals the counting pass found. Route headers and
    // trailers are written by WriteMeter whenever the route changes. Only the last route's trailer
    // and the file trailer are left for the end.
    bool Write() {
        std::unique_ptr<clsZAV> db;
        if (!Step([&] { db = Open(); })) return false;
        MeterFields fields(*db);
        if (!Step([&] { WriteFile("FHD"); })) return false;
        for (;;) {
            bool more = false;
            if (!Step([&] { more = db->ReadData(); })) return false;
            if (!more) break;
            SetProgressButton(255, 127 + db->Position255() / 2);
            // Header and route records were already used by the counting pass, so only meters are
            // written here.
            if (db->RecType() != kRecMeter) continue;
            // The meter record is loaded once, before WriteMeter reads any of its fields.
            fields.read.Load();
            if (!Step([&] { WriteMeter(fields); })) return false;
        }
        // currentRoute_ is still 0 only when no meter was written, and then no route trailer is
        // due. The file trailer is always written.
        return Step([&] {
            if (currentRoute_ != 0) WriteRoute("RTR", Route(currentRoute_));
            WriteFile("FTR");
        });
    }

    // The FHD header and the FTR trailer use the same values, taken from the counting pass.
    void WriteFile(std::string_view id) {
        clsRecType& r = upload_.Setup(id);
        r.Value("NewServiceIndicator", std::string("N"));
        r.Value("ChangeMeterIndicator", std::string("N"));
        r.Value("ExtendedIndicator", std::string("N"));
        r.Value("NumberRoutes", fileRoutes_);
        r.Value("NumberCustomerRecords", fileMeters_);
        r.Value("NumberMeterRecords", fileMeters_);
        r.Value("NumberReadRecords", fileMeters_);
        r.Value("FileTrailerLineNumber", std::int32_t{0});
        upload_.Write(r);
    }

    // RHD and RTR are both built from the same counted figures, so a route header already carries
    // its route's final totals.
    void WriteRoute(std::string_view id, const RouteStats& s) {
        clsRecType& r = upload_.Setup(id);
        const std::string no = "N";
        r.Value("RouteNumber", s.RouteNumber);
        for (const char* f : {"SurveyIndicator", "RouteMessageIndicator", "ResequenceFlag",
                              "MeterReaderStatisticsRecord", "ForceCompleteFlag", "TypeResequenceFlag"})
            r.Value(f, no);
        r.Value("OriginalSequenceFlag", std::string("Y"));
        for (const char* f : {"TotalNumberKeys", "TotalNumberDemandMeters", "TimeUsedtoReadRoute",
                              "NumberLocationMeters", "NumberExtraMeters"})
            r.Value(f, std::int32_t{0});
        r.Value("TotalNumberReadingRecords", s.TotalReadingRecords);
        r.Value("TotalNumberKeyedReadings", s.KeyedReadings);
        r.Value("TotalNumberOpticalProbeReadings", s.OpticalProbeReadings);
        r.Value("TotalNumberOffsiteRadioReadings", s.OffsiteRadioReadings);
        r.Value("TotalCustomerRecords", s.TotalCustomerRecords);
        r.Value("TotalMeterRecords", s.TotalMeterRecords);
        r.Value("NumberCustomerRecords", s.CustomerRecords);
        r.Value("NumberMeterRecords", s.MeterRecords);
        r.Value("NumberReadingRecords", s.ReadingRecords);
        r.Value("NumberMissedReadings", s.MissedReadings);
        r.Value("NumberSkippedReadings", s.SkippedReadings);
        r.Value("NumberGasMeters", s.GasMeters);
        r.Value("NumberWaterMeters", s.WaterMeters);
        r.Value("NumberElectricMeters", s.ElectricMeters);
        r.Value("Region", s.Region);
        r.Value("Zone", s.Zone);
        r.Value("Office", s.Office);
        r.Value("ScheduledReadDate", s.ScheduledReadDate);
        r.Value("ForceCompleteCode", std::string("00"));
        r.Value("NumberRemoteWandReads", s.RemoteWandReads);
        r.Value("TypeRoute", std::string(" "));
        upload_.Write(r);
    }

    // Writes one meter's CUS, the optional CSX, MTR, the optional MTS, RDG and at most one device
    // record, in that order. A header is written whenever the route ordinal differs from the
    // previous meter's, so a route whose meters are not consecutive gets more than one header and
    // trailer pair.
    void WriteMeter(const MeterFields& f) {
        const ZAVFieldReader& read = f.read;
        const std::int32_t ordinal = read.Long(f.RouteNbr);
        const RouteStats& route = Route(ordinal);
        // The previous route's trailer has to go out before the new route's header.
        if (ordinal != currentRoute_) {
            if (currentRoute_ != 0) WriteRoute("RTR", Route(currentRoute_));
            WriteRoute("RHD", route);
            currentRoute_ = ordinal;
        }
        const std::string& routeNumber = route.RouteNumber;
        // Mid and ZeroPadded return views into scratch. Each such value must be passed to its Set
        // before scratch is used again.
        std::string& scratch = scratch_;

        // The customer.
        const std::string_view address = read.TextView(f.ServiceAddress);
        const std::string_view billing = read.TextView(f.BillingName);
        // A meter's User1 has the meter layout, unlike the route record's User1, and it is taken
        // apart again for each meter.
        std::vector<std::string_view>& user1 = user_[0];
        std::vector<std::string_view>& user2 = user_[1];
        std::vector<std::string_view>& user3 = user_[2];
        std::vector<std::string_view>& user4 = user_[3];
        ExtractUserInto(read.TextView(f.User1), userStorage_[0], user1);
        const std::string_view account = Part(user1, MeterUser1::Account);
        const std::string_view customerInfo = Part(user1, MeterUser1::CustomerInfo);
        // The meter.
        const std::string_view serial = read.TextView(f.MeterSerialNbr);
        // A serial that trims to "0" is written as one blank. For example "   0" becomes " ".
        const std::string_view meterNumber = Trim(serial) == "0" ? std::string_view(" ") : serial;
        const std::int32_t sequence = read.Long(f.Sequence);
        const std::int32_t tag = read.Long(f.MeterTagNbr);
        const std::int32_t decimals = read.Long(f.Decimals);
        const std::int32_t curReading = read.Long(f.CurReading);
        const std::int32_t status = read.Long(f.Status);
        const std::int32_t readType = read.Long(f.ReadType);
        const std::string_view message = Trim(read.TextView(f.Message));
        const std::int32_t readingDateNumber = read.Long(f.ReadingDate);
        double readDate = 0;
        std::int32_t readTime = 0;
        // The date and time are taken only for a read meter with a reading date. Otherwise the
        // date stays 0 and the time becomes "000000".
        if (readingDateNumber != 0 && status != 0) {
            // The number is read as yyyymmdd. 12345678 splits into 1234, 56 and 78, which
            // IsValidDate rejects, so the date stays 0 while the time is still read.
            const int y = readingDateNumber / 10000, m = readingDateNumber / 100 % 100, d = readingDateNumber % 100;
            if (IsValidDate(y, m, d)) readDate = DateSerial(y, m, d);
            readTime = read.Long(f.ReadingTime);
        }
        // The time text is kept out of scratch because RDG, PRB and the device record all use it,
        // and scratch is overwritten between them.
        ZeroPadded(readTime, 6, readTimeText_);
        const std::string_view readTimeText = readTimeText_;
        ExtractUserInto(read.TextView(f.User2), userStorage_[1], user2);
        ExtractUserInto(read.TextView(f.User3), userStorage_[2], user3);
        const std::string_view location = Part(user2, MeterUser2::MeterLocation);
        const std::string_view originalMethod = Part(user3, MeterUser3::ReadMethod);
        // An unread meter is always written with method N, whatever its read type.
        const std::string_view readLetter = status == 0 ? std::string_view("N") : ReadLetter(readType);
        // For example, 2 decimals give a scale of 100.
        const double scale = decimals != 0 ? std::pow(10.0, decimals) : 1.0;

        const CustomerRecord& cus = cus_;
        cus.RouteNumber.Set(routeNumber);
        cus.Account.Set(account);
        cus.GroupCode.Set(Part(user1, MeterUser1::GroupCode));
        cus.ExtraIndicator.Set(Part(user1, MeterUser1::ExtraIndicator));
        cus.SegmentCode.Set(Part(user1, MeterUser1::SegmentCode));
        cus.PassThru.Set(Part(user1, MeterUser1::PassThru));
        cus.CustomerInfo.Set(customerInfo);
        // The billing name and the service address are cut into 20-character pieces. The name's
        // second piece and the address's third piece go into the CSX record.
        cus.Name.Set(Mid(billing, 0, 20, scratch));
        cus.Address1.Set(Mid(address, 0, 20, scratch));
        cus.Address2.Set(Mid(address, 20, 20, scratch));
        upload_.Write(cus.rec);

        // The same User1 part that was just written to CUS decides whether CSX is written.
        if (Part(user1, MeterUser1::ExtraIndicator) == "Y") {
            const CustomerExtraRecord& csx = csx_;
            csx.RouteNumber.Set(routeNumber);
            csx.Account.Set(account);
            csx.Name.Set(Mid(billing, 20, 20, scratch));
            csx.NewCustomerInfo.Set(customerInfo);
            csx.Address3.Set(Mid(address, 40, 20, scratch));
            upload_.Write(csx.rec);
        }

        const MeterRecord& mtr = mtr_;
        mtr.RouteNumber.Set(routeNumber);
        mtr.GroupCode.Set(Part(user2, MeterUser2::GroupCode));
        mtr.SurveyCode1DisplayIndicator.Set(Part(user2, MeterUser2::SurveyCode1));
        mtr.SurveyCode2DisplayIndicator.Set(Part(user2, MeterUser2::SurveyCode2));
        mtr.BillCode.Set(Part(user2, MeterUser2::BillCode));
        mtr.MeterStatus.Set(Part(user2, MeterUser2::MeterStatus));
        mtr.OpticalProbeID.Set(Part(user2, MeterUser2::OpticalProbeID));
        mtr.MeterNumber.Set(meterNumber);
        const std::string_view meterType = Part(user2, MeterUser2::MeterType);
        // Meter type "W" is written as "00", and any other text as it stands.
        mtr.MeterType.Set(meterType == "W" ? std::string_view("00") : meterType);
        mtr.ReadSequence.Set(sequence);
        mtr.NewReadSequence.Set(sequence);
        // A location containing '.' becomes "00". Otherwise its leading number is padded to two
        // digits: "3" gives "03" and "A" gives "00".
        mtr.MeterLocation.Set(location.find('.') != std::string_view::npos ? std::string_view("00")
                                                                           : ZeroPadded(Leading(location), 2, scratch));
        mtr.ReadInstruction1.Set(Leading(Part(user2, MeterUser2::ReadInstruction1)));
        mtr.ReadInstruction2.Set(Leading(Part(user2, MeterUser2::ReadInstruction2)));
        mtr.SpecialMessageDisplayIndicator.Set(Leading(Part(user2, MeterUser2::SpecialMessageDisplay)));
        mtr.SpecialMessageIndicator.Set(message.empty() ? "N" : "Y");
        // A positive response code or any response text marks a trouble message.
        mtr.TroubleMessageIndicator.Set(read.Long(f.ResponseCode) > 0 || !read.TextView(f.ResponseText).empty() ? "Y"
                                                                                                                : "N");
        mtr.MeterCategory.Set(CategoryLetter(read.Long(f.MeterType)));
        mtr.LocationExtraMeter.Set(Part(user2, MeterUser2::LocationExtraMeter));
        mtr.OriginalAdditionalMeterInfo.Set(meterNumber);
        upload_.Write(mtr.rec);

        if (!message.empty()) {
            const MessageRecord& mts = mts_;
            mts.RouteNumber.Set(routeNumber);
            mts.MeterNumber.Set(meterNumber);
            mts.SpecialMessageText.Set(message);
            upload_.Write(mts.rec);
        }

        const ReadingRecord& rdg = rdg_;
        rdg.RouteNumber.Set(routeNumber);
        rdg.TextPrompt.Set(Part(user3, MeterUser3::TextPrompt));
        rdg.ReadDirection.Set(Part(user3, MeterUser3::ReadDirection));
        rdg.CompareCode.Set(Part(user3, MeterUser3::CompareCode));
        rdg.ValidationCode.Set(Part(user3, MeterUser3::ValidationCode));
        rdg.MeterConstant.Set(Part(user3, MeterUser3::MeterConstant));
        rdg.ConstantFlag.Set(Part(user3, MeterUser3::ConstantFlag));
        rdg.HHFPosition.Set(Part(user3, MeterUser3::HHFPosition));
        // Read types 0 to 4 always have a letter. Any other type falls back to the method the host
        // sent in User3.
        rdg.ReadMethod.Set(readType >= 0 && readType <= 4 ? ReadLetter(readType) : originalMethod);
        // floor drops the decimals toward minus infinity. 12345 with 2 decimals gives 123, and
        // -12345 gives -124.
        rdg.Reading.Set(decimals != 0 ? std::floor(curReading / scale) : static_cast<double>(curReading));
        rdg.ReadDate.Set(readDate);
        rdg.ReadTime.Set(readTimeText);
        // Unread meters get S when skipped, or when keyed with a zero reading, and a blank
        // otherwise. Read meters get N for types 1 and 3, O for 2, S for 4 and a blank for any
        // other type.
        std::string_view readCode = " ";
        if (status == 0) {
            if (readType == 4 || (readType == 2 && curReading == 0)) readCode = "S";
        } else if (readType == 1 || readType == 3) {
            readCode = "N";
        } else if (readType == 2) {
            readCode = "O";
        } else if (readType == 4) {
            readCode = "S";
        }
        rdg.ReadCode.Set(readCode);
        rdg.NewNumberDials.Set(read.Long(f.Digits));
        rdg.NewNumberDecimals.Set(decimals);
        rdg.NewReadMethod.Set(readLetter);
        // The new meter constant repeats the host's meter constant unchanged.
        rdg.NewMeterConstant.Set(Part(user3, MeterUser3::MeterConstant));
        rdg.PreviousReading.Set(read.Long(f.PrvReading));
        upload_.Write(rdg.rec);

        // Unlike the RDG reading this is not floored. 12345 with 2 decimals is 123.45 and is
        // written as 123, but 12350 gives 123.5 and is written as 124.
        const double deviceReading = curReading / scale;  // the field rounds it, halves away from zero
        // The host's original method chooses the record: P gives PRB, R gives RFF and W gives WRR.
        // Any other method writes no device record.
        if (originalMethod == "P") {
            const ProbeRecord& prb = prb_;
            prb.RouteNumber.Set(routeNumber);
            prb.OpticalProbeRecorderID.Set(Part(user2, MeterUser2::OpticalProbeID));
            prb.ReadDate.Set(readDate);
            prb.ReadTime.Set(readTimeText);
            upload_.Write(prb.rec);
        } else if (originalMethod == "R" || originalMethod == "W") {
            const bool radio = originalMethod == "R";
            const DeviceRecord& dev = radio ? rff_ : wrr_;
            dev.RouteNumber.Set(routeNumber);
            // User4 is taken apart only when a radio or wand record is written.
            ExtractUserInto(read.TextView(f.User4), userStorage_[3], user4);
            if (radio) {
                // Width 1 writes the tag as its plain digits.
                dev.RFERTID.Set(ZeroPadded(tag, 1, scratch));
                dev.GeographicArea.Set(Leading(Part(user4, MeterUser4::GeographicArea)));
                dev.RFFrequency.Set(Part(user4, MeterUser4::RFFrequency));
                dev.RFTone.Set(Part(user4, MeterUser4::RFTone));
            } else {
                dev.DeviceID.Set(Part(user4, MeterUser4::DeviceID));
                dev.WandProgram.Set(Part(user4, MeterUser4::WandProgram));
            }
            dev.ReadDate.Set(readDate);
            dev.ReadTime.Set(readTimeText);
            dev.Reading.Set(deviceReading);
            dev.ERTType.Set(Part(user4, MeterUser4::ERTType));
            // Only keyed readings (read type 2) count as visual.
            dev.VisualReadIndicator.Set(readType == 2 ? "Y" : "N");
            upload_.Write(dev.rec);
        }
    }

    clsExchange& ex_;
    std::int32_t fileVersion_;
    std::filesystem::path source_;
    clsMVRSUpload writer_;
    host::Upload upload_;
    ReadingsRoutes<RouteStats> routes_;
    // Stays true unless the counting pass finished and its tally found the database held more than
    // was read.
    bool whole_ = true;  // the first pass read everything the database announces
    std::int32_t fileRoutes_ = 0, fileMeters_ = 0;
    // 0 means no route header has been written yet.
    std::int32_t currentRoute_ = 0;
    // User1 to User4 taken apart (views into the record or into their storage), their storage reused.
    std::array<std::vector<std::string_view>, 4> user_;
    std::array<std::string, 4> userStorage_;
    std::string scratch_, readTimeText_;  // texts made for a field, their storage reused
    // The wrappers come after upload_ because their constructors are given records from
    // upload_.Setup.
    const CustomerRecord cus_;
    const CustomerExtraRecord csx_;
    const MeterRecord mtr_;
    const MessageRecord mts_;
    const ReadingRecord rdg_;
    const ProbeRecord prb_;
    const DeviceRecord rff_, wrr_;
};

}  // namespace

// Each call builds its own conversion, so no counts or route state carry over from one run to the
// next.
bool ConvertReadingMVRS(clsExchange& ex, std::int32_t fileVersion) {
    return MVRSReadingConversion(ex, fileVersion).Run();
}

}  // namespace zav
