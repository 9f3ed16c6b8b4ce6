/*
 * Implements the sink that appends each meter record to the route database and runs its index step
 * at once on the caller's thread. RouteRun creates its index builder on first use and keeps it for
 * the run.
 */
#include "exchange/meter_sink.h"

#include "exchange/exchange.h"
#include "exchange/route_index.h"
#include "exchange/route_meter.h"
#include "exchange/route_records.h"
#include "zav/zav.h"

namespace zav {

void DirectMeterSink::Meter(std::string_view record, const MeterIndexSpans& spans, const RecordLayout& layout,
                            std::int16_t routeOrdinal, std::int16_t position, std::optional<std::string_view> tag) {
    // The record is written first, and its index texts are then read back from the same bytes by
    // the spans. tagText_ is scratch space reused for a numeric tag's text.
    run_.RouteZAV->DB().WriteRaw(record);
    const MeterIndexTexts texts = ReadMeterIndexTexts(layout, record, spans, tag, tagText_);
    Index(routeOrdinal, position, texts.tag, texts.serial, texts.billingName, texts.address, texts.account);
}

void DirectMeterSink::Index(std::int16_t routeOrdinal, std::int16_t position, std::string_view tag,
                            std::string_view serial, std::string_view billingName, std::string_view address,
                            std::string_view account) {
    // A key left out of the index is a warning of the conversion.
    if (run_.IndexBuilder().Step(run_.RouteZAV.get(), run_.CreateIndexes, run_.Advanced(), routeOrdinal, position, tag,
                                 serial, billingName, address, account) > 0)
        run_.State.Warnings = true;
}

RouteRun::RouteRun(clsExchange& ex) : ex_(ex) {}

RouteRun::~RouteRun() = default;

RouteIndexBuilder& RouteRun::IndexBuilder() {
    // Created lazily, so a run that never indexes allocates no builder.
    if (!index_) index_ = std::make_unique<RouteIndexBuilder>();
    return *index_;
}

clsAdvanced& RouteRun::Advanced() { return ex_.Advanced(); }

}  // namespace zav
