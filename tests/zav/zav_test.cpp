// The ZAV database: schema versions, the record layout, the versioned open and an independent reader.
#include "zav/zav.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/errors.h"
#include "core/file_io.h"
#include "palmdb/palm_file_pdb.h"
#include "support/temp_dir.h"

namespace zav {
namespace {

// Each case gives a version's fixed byte area, its number of text fields and its total field
// count. Version 3 grows the fixed area from 70 to 76 bytes and adds two fields.
TEST(ZAV, SchemaVersions) {
    struct Case {
        std::int32_t version;
        int fixed, texts, fields;
    } cases[] = {{0, 15, 0, 5}, {1, 68, 13, 36}, {2, 70, 13, 38}, {3, 76, 13, 40}};
    clsZAV zav;
    for (const auto& c : cases) {
        zav.SetVersion(c.version);
        EXPECT_EQ(zav.DB().FixedSize(), c.fixed) << c.version;
        EXPECT_EQ(zav.DB().TextCount(), c.texts) << c.version;
        EXPECT_EQ(zav.DB().FieldCount(), c.fields) << c.version;
    }
    // Stepping down from a larger schema checks that no version 2 field is left over in version 1.
    // FindItem gives 0 for a name the current schema lacks.
    zav.SetVersion(2);
    zav.SetVersion(1);
    EXPECT_EQ(zav.DB().FindItem("Decimals"), 0) << "the schema is rebuilt from scratch";
    // Offsets of version 3 (byte 0 is RecType).
    zav.SetVersion(3);
    // With the version 3 offsets, InitPulseCount at 70 and InitTamperCount at 74 fill the last 6
    // bytes of the 76-byte fixed area.
    const std::pair<const char*, int> offsets[] = {
        {"PrvReading", 18}, {"ResponseCode", 44}, {"Lat", 54}, {"InitPulseCount", 70}, {"InitTamperCount", 74}};
    for (const auto& [name, offset] : offsets) EXPECT_EQ(zav.DB().FieldAt(zav.DB().FindItem(name)).position, offset);
    zav.AddNew();
    // A new record is sized from the schema alone, with every text empty but still ending in its
    // zero byte.
    EXPECT_EQ(zav.RawData().size(), 89u) << "76 fixed bytes and 13 zero bytes";
}

// Each test gets a fresh temporary directory. WriteSample writes RouteZAV.pdb inside it, and
// calling it again replaces the same file.
class ZAVFileTest : public testing::Test {
  protected:
    test::TempDir dir;
    std::filesystem::path file = dir / "RouteZAV.pdb";

    // Header, one route, two meters, then an index-like raw record.
    void WriteSample(int container) {
        clsZAV zav;
        zav.SetVersion(3);
        // CreateZAV gives 0 on success, and the schema must already be version 3 so that the
        // header and records are laid out for it.
        ASSERT_EQ(zav.CreateZAV(file, container, 10), 0);
        zav.AddNew();
        zav.SetItem("RecType", std::int32_t{0});
        zav.SetItem("RouteNbr", std::int32_t{1});
        zav.SetItem("Sequence", std::int32_t{20240109});
        zav.SetItem("MeterTagNbr", std::int32_t{1430});
        zav.SetItem("MeterType", std::int32_t{3});
        zav.SetItem("PrvReading", std::int32_t{2});
        zav.SetItem("ReadingDate", std::int32_t{20240109});
        zav.SetItem("Initials", std::string("ZAV loaded from route.txt"));
        zav.WriteData();
        zav.AddNew();
        zav.SetItem("RecType", std::int32_t{1});
        zav.SetItem("RouteNbr", std::int32_t{1});
        zav.SetItem("PrvReading", std::int32_t{2});
        zav.SetItem("Initials", std::string("0101"));
        zav.SetItem("ResponseText", std::string("0101"));
        zav.WriteData();
        // The two meters have Sequence 10 and 20, InitPulseCount 1 and 2, and User5 "u1" and "u2".
        // The test reads back the first one.
        for (int m = 1; m <= 2; ++m) {
            zav.AddNew();
            zav.SetItem("RecType", std::int32_t{2});
            zav.SetItem("RouteNbr", std::int32_t{1});
            zav.SetItem("Sequence", std::int32_t{m * 10});
            zav.SetItem("InitPulseCount", std::int32_t{m});
            zav.SetItem("User5", std::string("u") + std::to_string(m));
            zav.WriteData();
        }
        // WriteRaw stores three bytes without going through the schema. Read back, the leading 00
        // 06 give RecType 6.
        zav.DB().WriteRaw(std::string("\x00\x06\x01", 3));
        // CloseZAV finishes the file, and the tests then open it afresh.
        zav.CloseZAV();
    }
};

TEST_F(ZAVFileTest, VersionedOpenReadsWhatWasWritten) {
    // The same sample is written in both containers, and GetType must report the one that was
    // used.
    for (int container : {kContainerPDB, kContainerVFS}) {
        WriteSample(container);
        // The version written by the sample's header is found here. OpenZAVWithFileVersion then
        // reads with that schema.
        EXPECT_EQ(clsZAV::ReadFileVersion(file), 3);
        clsZAV zav;
        ASSERT_NO_THROW(zav.OpenZAVWithFileVersion(file));
        EXPECT_EQ(zav.Version(), 3);
        EXPECT_EQ(zav.GetType(), container);
        // Records come back in the order they were written: header, route, first meter.
        ASSERT_TRUE(zav.ReadData());
        EXPECT_EQ(zav.Item("Initials"), Value(std::string("ZAV loaded from route.txt")));
        EXPECT_EQ(zav.Item("MeterTagNbr"), Value(std::int32_t{1430}));
        ASSERT_TRUE(zav.ReadData());
        ASSERT_TRUE(zav.ReadData());
        const Values meter = zav.GetValues();
        // GetValues holds all 40 fields of the version 3 schema, set or not.
        EXPECT_EQ(meter.Count(), 40u);
        EXPECT_EQ(meter.Item("Sequence"), Value(std::int32_t{10}));
        EXPECT_EQ(meter.Item("InitPulseCount"), Value(std::int32_t{1}));
        EXPECT_EQ(meter.Item("User5"), Value(std::string("u1")));
        // MeterType was never set on a meter, so it reads 0, typed as a 16-bit value.
        EXPECT_EQ(meter.Item("MeterType"), Value(std::int16_t{0}));
        // These calls skip the second meter and then read the three-byte raw record, after which
        // ReadData returns false.
        ASSERT_TRUE(zav.ReadData());
        ASSERT_TRUE(zav.ReadData());
        EXPECT_EQ(zav.RecType(), 6);
        // The raw record is far shorter than the 89 bytes of a full record, so every text past its
        // end reads empty.
        EXPECT_EQ(zav.Item("User1"), Value(std::string())) << "a raw record reads through the schema safely";
        EXPECT_FALSE(zav.ReadData());
    }
}

// OpenZAV keeps the version 0 schema even though the file was written as version 3.
TEST_F(ZAVFileTest, VersionZeroSeesTheFirstFiveFields) {
    WriteSample(kContainerPDB);
    clsZAV zav;
    ASSERT_NO_THROW(zav.OpenZAV(file));
    // RecordCount includes the raw record, making five.
    EXPECT_EQ(zav.RecordCount(), 5);
    ASSERT_TRUE(zav.ReadData());
    const Values v = zav.GetValues();
    EXPECT_EQ(v.Count(), 5u);
    // The header's MeterType of 3 is still read correctly, so the first five fields sit at the
    // same offsets in version 0 as in version 3.
    EXPECT_EQ(v.Item("MeterType"), Value(std::int16_t{3}));
    // Initials is unknown to version 0, so Item gives an empty Value.
    EXPECT_EQ(zav.Item("Initials"), Value());
}

TEST_F(ZAVFileTest, FilesWithoutAHeaderReadAsVersionZero) {
    // A file without a header reads as version 0, and a missing file gives nullopt rather than
    // throwing.
    EXPECT_EQ(clsZAV::ReadFileVersion(std::filesystem::path(ZAV_FIXTURES) / "zav" / "no_header.pdb"), 0);
    EXPECT_EQ(clsZAV::ReadFileVersion(std::filesystem::path(ZAV_FIXTURES) / "zav" / "readings_v2.pdb"), 2);
    EXPECT_EQ(clsZAV::ReadFileVersion(dir / "missing.pdb"), std::nullopt);
}

// A file that cannot be opened is an error, never a value to test: both opens throw the run-log line
// that names the file and why, numbered 53 for a missing file and 75 for one that is no database.
TEST_F(ZAVFileTest, OpeningAMissingOrDamagedFileThrowsWhatTheRunLogSays) {
    // This is plain text under a .pdb name, so it is not a database.
    WriteFileBytes(dir / "text.pdb", "route,meter\r\n");
    struct Case {
        std::filesystem::path file;
        int number;
        std::string why;
    };
    // The third case passes the temporary directory itself as the file.
    const Case cases[] = {{dir / "missing.pdb", kErrFileNotFound, "No such file or directory"},
                          {dir / "text.pdb", kErrPathFileAccess, "damaged, or not a route or readings database"},
                          {dir.Path(), kErrPathFileAccess, "not a regular file"}};
    for (const Case& c : cases) {
        for (bool withVersion : {false, true}) {
            clsZAV zav;
            try {
                // Both kinds of open are tried on each case, each with a fresh clsZAV.
                withVersion ? zav.OpenZAVWithFileVersion(c.file) : zav.OpenZAV(c.file);
                ADD_FAILURE() << c.file << " opened";
            } catch (const RuntimeError& e) {
                EXPECT_EQ(e.Number(), c.number) << c.file;
                EXPECT_EQ(e.Description(), "Error: Could not read ZAV file " + c.file.string() + ": " + c.why);
                // CouldNotReadZAV, given only the path, must yield the same line with the right
                // reason for all three cases.
                EXPECT_EQ(e.Description(), CouldNotReadZAV(c.file));
            }
            EXPECT_THROW(zav.ReadData(), RuntimeError) << "nothing is open after a failed open";
        }
    }
}

// An independent Palm database reader (Perl's Palm::PDB) sees the same identity and record bytes.
TEST_F(ZAVFileTest, IndependentReaderAgrees) {
    // The probe loads both Perl modules and exits. A nonzero status fails the test instead of
    // skipping it.
    if (std::system("perl -MPalm::PDB -MPalm::Raw -e 1 2>/dev/null") != 0)
        GTEST_FAIL() << "Palm::PDB (Debian package libpalm-perl) is missing: run scripts/install-deps.sh";
    WriteSample(kContainerPDB);
    const auto script = dir / "dump.pl";
    // The script prints name, type, creator and record count joined by '|', then each record's
    // bytes as lowercase hex, one record per line.
    std::ofstream(script)
        << "use Palm::PDB; use Palm::Raw; my $p = Palm::PDB->new; $p->Load($ARGV[0]);\n"
           "print join('|', $p->{name}, $p->{type}, $p->{creator}, scalar @{$p->{records}}), \"\\n\";\n"
           "print unpack('H*', $_->{data}), \"\\n\" for @{$p->{records}};\n";
    std::string out;
    ASSERT_EQ(test::RunCommand("perl '" + script.string() + "' '" + file.string() + "'", &out), 0);

    // The identity expected is name RouteZAV, type DATA, creator hZVL and five records. The
    // records read by clsPalmFilePDB are appended below in the script's hex form.
    std::string expected = "RouteZAV|DATA|hZVL|5\n";
    clsPalmFilePDB pdb;
    ASSERT_EQ(pdb.OpenFile(file), 0);
    std::string record;
    // Called in a loop with -1, ReadRecord gives the records one after another until it returns
    // false.
    while (pdb.ReadRecord(-1, record)) {
        for (const unsigned char c : record) {
            char hex[3];
            // %02x writes two lowercase digits per byte, matching Perl's unpack 'H*'.
            std::snprintf(hex, sizeof hex, "%02x", c);
            expected += hex;
        }
        expected += '\n';
    }
    EXPECT_EQ(out, expected);
}

}  // namespace
}  // namespace zav
