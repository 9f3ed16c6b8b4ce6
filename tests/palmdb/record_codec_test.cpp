// The typed-record codec: a layout shared unchanged by whoever holds it, records laid by position with
// the bytes the database's SetItem calls give and read back by position as Item reads them, and the
// errors a builder throws (it never talks to the user).
#include "palmdb/record_codec.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/errors.h"
#include "core/frontend.h"
#include "palmdb/palm_db.h"
#include "support/error_of.h"
#include "support/fake_frontend.h"

namespace zav {
namespace {

// Text "A", 16-bit "B", text "C", 32-bit "D", 8-bit "E", a field of an undefined type "F", text "G".
void DeclareExample(clsPalmDB& db) {
    db.ClearSchema();
    db.AddField(kFieldText, "A", -1);
    db.AddField(kFieldInt16, "B", -1);
    db.AddField(kFieldText, "C", -1);
    db.AddField(kFieldInt32, "D", -1);
    db.AddField(kFieldInt8, "E", -1);
    db.AddField(7, "F", -1);
    db.AddField(kFieldText, "G", -1);
}

using test::ErrorOf;

TEST(RecordCodec, ALayoutHandedOutNeverChanges) {
    clsPalmDB db;
    DeclareExample(db);
    const std::shared_ptr<const RecordLayout> layout = db.Layout();
    EXPECT_EQ(db.Layout(), layout) << "the same layout while the schema stays";
    EXPECT_EQ(layout->FixedSize(), 7);
    EXPECT_EQ(layout->TextCount(), 3);
    EXPECT_EQ(layout->Slot(0).type, kNoField);
    EXPECT_EQ(layout->Slot(4).position, 2);
    EXPECT_EQ(layout->Slot(7).position, 3) << "texts by ordinal";
    EXPECT_EQ(layout->Find("d"), 4);

    db.AddField(kFieldInt32, "H", -1);
    EXPECT_EQ(db.FieldCount(), 8);
    EXPECT_EQ(layout->FieldCount(), 7) << "a layout handed out is copied, not changed";
    EXPECT_EQ(layout->Find("H"), 0);
    db.ClearSchema();
    EXPECT_EQ(layout->FieldCount(), 7);
    EXPECT_EQ(layout->FieldAt(2).FieldName, "B");

    // A number that would reach past byte 65,535 leaves the layout as it was.
    RecordLayout wide;
    wide.AddField(kFieldInt16, "At", 65532);
    EXPECT_THROW(wide.AddField(kFieldInt32, "Past", -1), RuntimeError);
    EXPECT_EQ(wide.FieldCount(), 1);
    EXPECT_EQ(wide.FixedSize(), 65534);
}

TEST(RecordCodec, BuilderLaysWhatSetItemGivesAndTheReaderReadsWhatItemReads) {
    clsPalmDB db;
    DeclareExample(db);
    struct Case {
        std::string a, c, g;
        Value b, d, e;
    } cases[] = {
        {"", "", "", std::int32_t{0}, std::int32_t{0}, std::int32_t{0}},
        {"xy", "z", "last", std::int32_t{258}, std::int32_t{-1}, std::int32_t{255}},
        {std::string("p\0q", 3), "", "g", std::int32_t{-1}, std::int32_t{2147483647},
         std::int32_t{-2}},                                                // zero bytes dropped
        {"only", "c", "", 65535.0, -2147483648.0, std::int16_t{7}},        // whole doubles
        {"t", "u", "v", std::string("12"), std::string("DATA"), Value()},  // texts: the codes of their first bytes
    };
    RecordBuilder build(db.Layout());
    std::string record;
    RecordReader read(db.Layout(), record);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a + "|" + c.g);
        db.AddNew();
        db.SetItem("A", c.a);
        db.SetItem("B", c.b);
        db.SetItem("C", c.c);
        db.SetItem("D", c.d);
        db.SetItem("E", c.e);
        db.SetItem("G", c.g);

        build.Begin();
        build.SetTextView(7, c.g);  // any order
        build.SetNumber(2, c.b);
        build.SetText(1, c.a);
        build.SetNumber(4, c.d);
        const Value cValue(c.c);  // a view of the text it holds: it stays until Lay
        build.SetTextView(3, cValue);
        build.SetNumber(5, c.e);
        build.SetNumber(6, std::int32_t{9});  // a field of an undefined type holds nothing
        build.SetNumber(0, std::int32_t{9});  // field 0, a field the caller found missing, too
        build.SetText(0, std::string_view("nothing"));
        record.assign(build.Lay());
        EXPECT_EQ(record, db.RawData());

        read.Load();
        std::string scratch;
        for (int field = 0; field <= 7; ++field) {
            SCOPED_TRACE(field);
            const Value item = db.Item(field);
            EXPECT_EQ(std::string(read.Text(field, scratch)), ValueText(item));
            EXPECT_EQ(read.Long(field), std::holds_alternative<std::string>(item) ? 0 : ValueNumber(item))
                << "texts here are no numbers";
        }
        EXPECT_EQ(build.LaidTextSize(1), db.GetString(1).size());
    }
}

TEST(RecordCodec, WhatABuilderCannotDoItThrowsWithTheTextItOnceShowed) {
    test::FakeFrontend fake;
    ScopedFrontend scoped(fake);
    clsPalmDB db;
    DeclareExample(db);
    RecordBuilder build(db.Layout());
    build.Begin();
    EXPECT_EQ(ErrorOf([&] { build.SetNumber(8, std::int32_t{1}); }), "8 not valid field in Record");
    EXPECT_EQ(ErrorOf([&] { build.SetNumber(-1, Value(std::string("1"))); }), "-1 not valid field in Record");
    EXPECT_EQ(ErrorOf([&] { build.SetText(9, std::string_view("x")); }), "9 not valid field in Record");
    EXPECT_EQ(ErrorOf([&] { build.SetTextView(8, std::string_view("x")); }), "8 not valid field in Record");
    EXPECT_EQ(ErrorOf([&] { build.SetNumber(4, Value(1e20)); }), "Overflow in field D");
    EXPECT_EQ(ErrorOf([&] { build.SetNumber(2, Value(std::string("1e99999"))); }), "");  // a text gives its codes
    EXPECT_EQ(build.Lay(), std::string("\x31\x65\0\0\0\0\0\0\0\0", 10)) << "nothing else was stored";
    EXPECT_TRUE(fake.calls.empty()) << "a builder never talks to the user";
}

}  // namespace
}  // namespace zav
