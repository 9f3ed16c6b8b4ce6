// The meter record builder over a route database's layout: the index step's texts read back from the
// record and the layout alone, and a field the schema lacks thrown, never shown.
#include "exchange/route_meter.h"

#include <gtest/gtest.h>

#include "core/errors.h"
#include "core/frontend.h"
#include "support/fake_frontend.h"
#include "zav/zav.h"

namespace zav {
namespace {

TEST(MeterRecordBuilder, IndexTextsComeFromTheRecordAndTheLayoutAlone) {
    for (const std::int32_t version : {0, 1, 3}) {
        SCOPED_TRACE(version);
        clsZAV db;
        db.SetVersion(version);
        MeterRecordBuilder build(db.DB().Layout());
        const ZAVFieldIndex& z = build.Fields();
        build.Begin();
        build.SetNumber(z.MeterTagNbr, std::int32_t{40011223});
        build.SetTextView(z.MeterSerialNbr, std::string_view("M-1"));
        build.SetTextView(z.BillingName, std::string_view("Ames"));
        build.SetTextView(z.ServiceAddress, std::string_view("1 Elm St"));
        build.SetTextView(z.ServiceUniqueID, std::string_view("A-7"));
        const std::string record(build.Lay());
        const MeterIndexSpans spans = build.IndexSpans();

        // What the database reads back by name, from the record and a copy of the layout only.
        db.AddNew();
        db.SetRawData(record);
        const std::shared_ptr<const RecordLayout> layout = db.DB().Layout();
        std::string tagText;
        const MeterIndexTexts texts = ReadMeterIndexTexts(*layout, record, spans, std::nullopt, tagText);
        EXPECT_EQ(texts.tag, ValueText(db.Item("MeterTagNbr")));
        EXPECT_EQ(texts.serial, ValueText(db.Item("MeterSerialNbr")));
        EXPECT_EQ(texts.billingName, ValueText(db.Item("BillingName")));
        EXPECT_EQ(texts.address, ValueText(db.Item("ServiceAddress")));
        EXPECT_EQ(texts.account, ValueText(db.Item("ServiceUniqueID")));
        EXPECT_EQ(ReadMeterIndexTexts(*layout, record, spans, std::string_view("given"), tagText).tag, "given");
    }
}

TEST(MeterRecordBuilder, AFieldTheSchemaLacksThrowsItsMessageForTheDriverToReport) {
    test::FakeFrontend fake;
    ScopedFrontend scoped(fake);
    clsZAV db;  // version 0: no Status
    MeterRecordBuilder build(db.DB().Layout());
    build.Begin();
    try {
        build.SetNumber("Status", 0);
        ADD_FAILURE() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.Description(), "Status not valid field in Record");
    }
    EXPECT_THROW(build.SetNumber(db.DB().FieldCount() + 1, std::int32_t{1}), RuntimeError);
    build.SetNumber("MeterTagNbr", 5);
    EXPECT_EQ(db.DB().FieldCount(), 5);
    EXPECT_TRUE(fake.calls.empty()) << "a record builder never talks to the user";
}

}  // namespace
}  // namespace zav
