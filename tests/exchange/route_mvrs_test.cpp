// The MVRS route conversion through the route driver: the records it writes, special radio processing,
// radio tags and their duplicates, and the file faults it reports instead of converting half a file.
#include "hostformats/date_serial.h"
#include "support/host_conversion_support.h"

namespace zav::test {
namespace {

// A cycle whose first route ("00000101") holds the records `body` adds.
DownloadFile Cycle(const std::function<void(DownloadFile&)>& body, std::int32_t routes = 1) {
    DownloadFile f = MVRSFile();
    f.Add("FHD", {{"NumberCycles", 1}});
    // NumberRoutes sizes the route table; the cycle date comes back as month/day/year text in the
    // route record's User1.
    f.Add("CHD", {{"CycleNumber", 1}, {"NumberRoutes", routes}, {"CycleDate", DateSerial(2026, 3, 15)}});
    // Region, zone, office and the remote wand read count reappear in the route record's User1,
    // joined by tildes, with the cycle date between office and count.
    f.Add("RHD", {{"RouteNumber", std::string("00000101")},
                  {"NumberCustomerRecords", 1},
                  {"NumberMeterRecords", 1},
                  {"Region", std::string("R1")},
                  {"Zone", std::string("Z3")},
                  {"Office", std::string("O5")},
                  {"NumberRemoteWandReads", 2}});
    body(f);
    f.Add("RTR", {{"RouteNumber", std::string("00000101")}});
    // Add returns the file, so the cycle and file trailers chain.
    f.Add("CTR").Add("FTR");
    return f;
}

// Address2, the group, indicator, segment, pass-through and CustomerInfo values reappear in the
// meter's ServiceAddress and User1.
void Customer(DownloadFile& f, const std::string& account, const std::string& name = "SMITH, ANN",
              const std::string& address = "12 ELM ST") {
    f.Add("CUS", {{"Account", account},
                  {"Name", name},
                  {"Address1", address},
                  {"Address2", std::string("APT 4")},
                  {"GroupCode", std::string("A")},
                  {"ExtraIndicator", std::string("N")},
                  {"SegmentCode", std::string("SEG1")},
                  {"UtilityID", std::string("07")},
                  {"PassThru", std::string("P")},
                  {"CustomerInfo", std::string("GATE 12")}});
}

// Each meter is an MTR line followed by an RDG line, so every call adds two download lines; "K" is
// the read method unless a case passes another.
void Meter(DownloadFile& f, const std::string& number, const std::string& method = "K", std::int32_t sequence = 10) {
    f.Add("MTR", {{"MeterNumber", number},
                  {"MeterType", 1},
                  {"ReadSequence", sequence},
                  {"MeterCategory", std::string("W")},
                  {"MeterLocation", std::string("03")},
                  {"ReadInstruction1", 11},
                  {"GroupCode", std::string("M")}});
    // Digits, decimals, prior reading and limits come from here, and TextPrompt "KWH" and
    // CompareCode 5 reappear in User3.
    f.Add("RDG", {{"NumberDials", 6},
                  {"NumberDecimals", 1},
                  {"ReadMethod", method},
                  {"PreviousReading", 4521},
                  {"High1", 5400},
                  {"Low1", 4530},
                  {"TextPrompt", std::string("KWH")},
                  {"CompareCode", 5}});
}

TEST_F(HostConversionTest, MVRSRouteWritesHeaderRouteAndMeterRecords) {
    const DownloadFile f = Cycle([](DownloadFile& f) {
        Customer(f, "100-0001");
        f.Add("CSX", {{"Name", std::string("SMITH, JOHN")}, {"Address3", std::string("SPRINGFIELD")}});
        Meter(f, "M-1");
        f.Add("MTS", {{"SpecialMessageText", std::string("DOG IN YARD")}});
        f.Add("RTS", {{"SurveyText1", std::string("SURVEY")}});
    });
    ASSERT_TRUE(ConvertRoute(f, "MVRS"));
    EXPECT_EQ(ConversionLog(), (Lines{"1 meters written to Route ZAV File", "Route Conversion Finished", ""}));
    // The "MVRS" map turns on special radio processing; its notice is in the frontend log but not
    // among the conversion log entries checked above.
    EXPECT_NE(std::find(ui.log.begin(), ui.log.end(), "Notice: Special radio processing option is enabled"),
              ui.log.end());

    const auto records = Route();
    ASSERT_GE(records.size(), 3u);
    const DbRecord& header = records[0];
    EXPECT_EQ(header.recType, kRecHeader);
    EXPECT_EQ(header.Num("RouteNbr"), 1);
    EXPECT_EQ(header.Num("PrvReading"), 1);
    EXPECT_EQ(header.Text("Initials"), "ZAV loaded from route.dat");
    EXPECT_EQ(header.Text("User1"), "1~1");
    const DbRecord& route = records[1];
    EXPECT_EQ(route.recType, kRecRoute);
    EXPECT_EQ(route.Text("Initials"), "00000101");
    // The route number fills both Initials and ResponseText.
    EXPECT_EQ(route.Text("ResponseText"), "00000101");
    EXPECT_EQ(route.Num("PrvReading"), 1);
    EXPECT_EQ(route.Text("User1"), "R1~Z3~O5~03/15/2026~2");

    const auto meters = Meters();
    ASSERT_EQ(meters.size(), 1u);
    const DbRecord& m = meters[0];
    EXPECT_EQ(m.Num("RouteNbr"), 1);
    EXPECT_EQ(m.Num("Sequence"), 10);
    // "M-1" is not an eight-digit number, so the meter has no tag and ReadType 2.
    EXPECT_EQ(m.Num("MeterTagNbr"), 0);
    EXPECT_EQ(m.Num("MeterType"), 1);
    EXPECT_EQ(m.Num("Digits"), 6);
    EXPECT_EQ(m.Num("Decimals"), 1);
    EXPECT_EQ(m.Num("PrvReading"), 4521);
    EXPECT_EQ(m.Num("MaxReading"), 5400);
    EXPECT_EQ(m.Num("MinReading"), 4530);
    EXPECT_EQ(m.Num("ReadType"), 2);
    // UtilityID "07" reads as 7.
    EXPECT_EQ(m.Num("UtilityCode"), 7);
    EXPECT_EQ(m.Text("Message"), "Billing: DOG IN YARD");
    // Address1, Address2 and the CSX Address3 are each padded to 20 characters before being
    // joined; BillingName pads the CUS name the same way before the CSX name.
    EXPECT_EQ(m.Text("ServiceAddress"), "12 ELM ST           APT 4               SPRINGFIELD");
    EXPECT_EQ(m.Text("BillingName"), "SMITH, ANN          SMITH, JOHN");
    // The account is padded to 20 characters and the meter number to 12.
    EXPECT_EQ(m.Text("ServiceUniqueID"), "100-0001" + std::string(12, ' '));
    EXPECT_EQ(m.Text("MeterSerialNbr"), "M-1" + std::string(9, ' '));
    // User1 starts with "0", then holds the account, group, extra indicator, segment, pass-through
    // and customer info, each padded value keeping its padding.
    EXPECT_EQ(m.User(1),
              (Lines{"0", "100-0001" + std::string(12, ' '), "A", "N", "SEG1", "P", "GATE 12" + std::string(13, ' ')}));
    const Lines user2 = m.User(2);
    ASSERT_EQ(user2.size(), 15u);
    EXPECT_EQ(user2[0], "M");
    EXPECT_EQ(user2[6], "1");   // MeterType
    EXPECT_EQ(user2[7], "3");   // MeterLocation
    EXPECT_EQ(user2[8], "11");  // ReadInstruction1
    // The RTS survey text is padded to 40 characters at entry 11, and entry 14 repeats
    // ReadSequence.
    EXPECT_EQ(user2[11], "SURVEY" + std::string(34, ' '));
    EXPECT_EQ(user2[14], "10");
    // User3 starts with the text prompt padded to four characters, holds CompareCode 5 at entry 2
    // and the read method at entry 4.
    EXPECT_EQ(m.User(3), (Lines{"KWH ", " ", "5", "0", "K", "0", "0", "0", "1"}));
    EXPECT_EQ(m.User(4), (Lines{"0", "", "", "", "", ""}));
    // The MTS message is padded to 100 characters, 11 of text and 89 of spaces.
    EXPECT_EQ(m.User(5), (Lines{"DOG IN YARD" + std::string(89, ' ')}));
}

TEST_F(HostConversionTest, MVRSSpecialRadioTakesEightDigitMeterNumbersAsTags) {
    struct Case {
        std::string map, number;
        std::int32_t tag, readType;
        std::string method;
    };
    // Only the "MVRS" map applies special radio rules; a number that is exactly eight decimal
    // digits after trimming becomes the tag, sets ReadType 1 and turns the RDG's "K" into "R", and
    // "00000042" gives tag 42.
    const Case cases[] = {
        {"MVRS", "12345678", 12345678, 1, "R"},
        {"MVRS", "1234567A", 0, 2, "K"},
        {"MVRS", "123456789", 0, 2, "K"},
        {"MVRS", "  12345678  ", 12345678, 1, "R"},
        {"Plain MVRS", "12345678", 0, 2, "K"},
        // Only eight decimal digits: no other number form that reads as a number is a tag.
        {"MVRS", "&H123456", 0, 2, "K"},
        {"MVRS", "1.5E+007", 0, 2, "K"},
        {"MVRS", "+1234567", 0, 2, "K"},
        {"MVRS", "1234567.", 0, 2, "K"},
        {"MVRS", "-1234567", 0, 2, "K"},
        {"MVRS", "1234 678", 0, 2, "K"},
        {"MVRS", "00000042", 42, 1, "R"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map + " " + c.number);
        const DownloadFile f = Cycle([&](DownloadFile& f) {
            Customer(f, "A1");
            Meter(f, c.number);
        });
        // Each case removes the route file left by the case before it.
        std::filesystem::remove(dir / "RouteZAV.pdb");
        ASSERT_TRUE(ConvertRoute(f, c.map));
        const auto meters = Meters();
        ASSERT_EQ(meters.size(), 1u);
        EXPECT_EQ(meters[0].Num("MeterTagNbr"), c.tag);
        EXPECT_EQ(meters[0].Num("ReadType"), c.readType);
        EXPECT_EQ(meters[0].User(3)[4], c.method);
    }
}

TEST_F(HostConversionTest, MVRSRadioRecordTagWinsAndDuplicatesMakeTheFileUnusable) {
    // Two customers, each with a meter followed by an RFF radio record; the second RFERTID is the
    // parameter, so one call repeats the first tag and the other does not.
    const auto cycle = [](const std::string& secondTag) {
        return Cycle([&](DownloadFile& f) {
            Customer(f, "A1", "ADAMS", "1 OAK");
            Meter(f, "12345678", "R");
            // The RFERTID becomes the first meter's tag in place of the 12345678 its meter number
            // would give, and Tamper and GeographicArea reappear as TamperCount and User4's first
            // entry.
            f.Add("RFF", {{"RFERTID", std::string("40011223")},
                          {"GeographicArea", 12},
                          {"RFFrequency", std::string("915000000")},
                          {"Tamper", 3}});
            Customer(f, "A2", "BAKER", "2 OAK");
            Meter(f, "M-2", "R");
            f.Add("RFF", {{"RFERTID", secondTag}});
        });
    };
    EXPECT_FALSE(ConvertRoute(cycle("40011223"), "MVRS"));
    const std::string info = "BAKER" + std::string(15, ' ') + " 2 OAK" + std::string(15, ' ');
    EXPECT_EQ(ConversionLog(), (Lines{"Meter Tag Number of 40011223 is duplicate in Line 11", "   Info: " + info,
                                      "Route ZAV File NOT created", "Problems encountered; Route file unusable", ""}));
    // The duplicate tag leaves no route file.
    EXPECT_FALSE(std::filesystem::exists(dir / "RouteZAV.pdb"));

    // Each meter carries the tag of its radio record, not its meter number.
    ASSERT_TRUE(ConvertRoute(cycle("40011224"), "MVRS"));
    const auto meters = Meters();
    ASSERT_EQ(meters.size(), 2u);
    EXPECT_EQ(meters[0].Num("MeterTagNbr"), 40011223);
    EXPECT_EQ(meters[0].Num("TamperCount"), 3);
    EXPECT_EQ(meters[0].User(4)[0], "12");
    // "M-2" gives no tag of its own, so this tag comes only from its radio record.
    EXPECT_EQ(meters[1].Num("MeterTagNbr"), 40011224);
}

TEST_F(HostConversionTest, MVRSKeepsLongSequencesAndPacksTildesSafely) {
    const DownloadFile f = Cycle([](DownloadFile& f) {
        // Tildes appear inside the account and customer info values.
        f.Add("CUS", {{"Account", std::string("A~1")}, {"CustomerInfo", std::string("KEY~UNDER~MAT")}});
        Meter(f, "M-1", "K", 40000);
    });
    ASSERT_TRUE(ConvertRoute(f, "MVRS"));
    const auto meters = Meters();
    ASSERT_EQ(meters.size(), 1u);
    // 40000 is above 32767, yet both Sequence and the last User2 entry keep it whole.
    EXPECT_EQ(meters[0].Num("Sequence"), 40000);
    EXPECT_EQ(meters[0].User(2).back(), "40000");
    const Lines user1 = meters[0].User(1);
    // User1 still splits into seven entries, so the tildes stay inside their values.
    ASSERT_EQ(user1.size(), 7u);
    EXPECT_EQ(user1[1], "A~1" + std::string(17, ' '));
    EXPECT_EQ(user1[6], "KEY~UNDER~MAT" + std::string(7, ' '));
}

TEST_F(HostConversionTest, MVRSCycleHeadersSizeTheRouteTable) {
    // Announcing three routes and sending one gives three route records; the others are empty.
    ASSERT_TRUE(ConvertRoute(Cycle([](DownloadFile& f) { Meter(f, "M-1"); }, 3), "MVRS"));
    const auto routes = OfType(Route(), kRecRoute);
    ASSERT_EQ(routes.size(), 3u);
    // The third route record, announced but never sent, has empty Initials and a PrvReading of 0.
    EXPECT_EQ(routes[2].Text("Initials"), "");
    EXPECT_EQ(routes[2].Num("PrvReading"), 0);
    // A meter without a customer record has an empty billing name.
    const auto meters = Meters();
    ASSERT_EQ(meters.size(), 1u);
    EXPECT_EQ(meters[0].Text("BillingName"), "");

    // A cycle announcing no routes still makes room for one; a meter without a reading instruction has
    // zeros and empty texts.
    std::filesystem::remove(dir / "RouteZAV.pdb");
    ASSERT_TRUE(ConvertRoute(Cycle(
                                 [](DownloadFile& f) {
                                     f.Add("MTR", {{"MeterNumber", std::string("M-9")}});
                                 },
                                 0),
                             "MVRS"));
    // Zero announced routes still give one route record.
    EXPECT_EQ(OfType(Route(), kRecRoute).size(), 1u);
    const auto bare = Meters();
    ASSERT_EQ(bare.size(), 1u);
    EXPECT_EQ(bare[0].Num("Digits"), 0);
    EXPECT_EQ(bare[0].Num("PrvReading"), 0);
    // With no RDG, entries 5, 6 and 8 of User3 read "0" and the rest are empty.
    EXPECT_EQ(bare[0].Text("User3"), "~~~~~0~0~~0");
}

TEST_F(HostConversionTest, MVRSFileFaultsEndTheConversionWithAnError) {
    struct Case {
        std::string name;
        std::function<void(DownloadFile&)> body;
        std::int32_t routes;
        Lines log;
    };
    const Lines unusable = {"Route ZAV File NOT created", "Problems encountered; Route file unusable", ""};
    // Builds an expected log: the fault's own message followed by the three closing entries of an
    // unusable file.
    auto with = [&](std::string first) {
        Lines l{std::move(first)};
        l.insert(l.end(), unusable.begin(), unusable.end());
        return l;
    };
    const Case cases[] = {
        {"unknown record",
         [](DownloadFile& f) {
             Meter(f, "M-1");
             f.Raw("XYZ123");
             Meter(f, "M-2");
         },
         1, with("Error: Unknown record type 'XYZ' at line 6")},
        {"blank line inside the file",
         [](DownloadFile& f) {
             Meter(f, "M-1");
             // An empty line before the trailers counts as a record of empty type, unlike the
             // trailing blank lines accepted in the last test.
             f.Raw("");
         },
         1, with("Error: Unknown record type '' at line 6")},
        {"more route headers than announced",
         [](DownloadFile& f) {
             f.Add("RHD", {{"RouteNumber", std::string("00000102")}});
         },
         1, with("Error: Route header at line 4 is one more than the 1 routes the cycle headers announce")},
        {"too many meters",
         [](DownloadFile& f) {
             for (int i = 0; i < 4; ++i)
                 f.Add("RHD", {{"RouteNumber", std::to_string(i)}, {"NumberMeterRecords", 9999}});
         },
         5, with("Error: The route file has more than 32767 meters (line 7)")},
        {"meter before any route header", [](DownloadFile&) {}, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.log.clear();
        std::filesystem::remove(dir / "RouteZAV.pdb");
        // The case with an empty log needs a file with no route header at all, so it is built here
        // instead of through Cycle.
        if (c.log.empty()) {
            DownloadFile f = MVRSFile();
            f.Add("FHD").Add("CHD", {{"NumberRoutes", 1}}).Add("MTR", {{"MeterNumber", std::string("M-1")}});
            EXPECT_FALSE(ConvertRoute(f, "MVRS"));
            EXPECT_EQ(ConversionLog(), with("Error: Meter record before any route header at line 3"));
            continue;
        }
        EXPECT_FALSE(ConvertRoute(Cycle(c.body, c.routes), "MVRS"));
        EXPECT_EQ(ConversionLog(), c.log);
    }
}

TEST_F(HostConversionTest, MVRSBlankLinesAtTheEndAndNumbersTooLargeToRead) {
    DownloadFile f = Cycle([](DownloadFile& f) {
        f.Add("MTR", {{"MeterNumber", std::string("M-1")}});
        f.Raw("RDG" + std::string(27, ' ') + "K9999999999");
    });
    // Empty and space-only lines after the file trailer raise no error.
    f.Raw("").Raw("   ");
    ASSERT_TRUE(ConvertRoute(f, "MVRS"));
    // A read warning alone still lets the conversion finish, with warnings.
    EXPECT_EQ(ConversionLog(),
              (Lines{"Warning: Number too large to read in PreviousReading of RDG at line 5; read as 0",
                     "1 meters written to Route ZAV File", "Route Conversion Finished with Warnings", ""}));
}

}  // namespace
}  // namespace zav::test
