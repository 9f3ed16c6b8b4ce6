#include "exchange/meter_sink.h"

#include "exchange/exchange.h"
#include "exchange/route_index.h"
#include "exchange/route_meter.h"
#include "zav/zav.h"

namespace zav {

void DirectMeterSink::Meter(std::string_view record, const MeterIndexSpans& spans, const MeterRecordBuilder& layout,
                            std::int16_t routeOrdinal, std::int16_t position, std::optional<std::string_view> tag) {
    ex_.RouteZAV->DB().WriteRaw(record);
    const MeterIndexTexts texts = layout.IndexTexts(record, spans, tag, tagText_);
    Index(routeOrdinal, position, texts.tag, texts.serial, texts.billingName, texts.address, texts.account);
}

void DirectMeterSink::Index(std::int16_t routeOrdinal, std::int16_t position, std::string_view tag,
                            std::string_view serial, std::string_view billingName, std::string_view address,
                            std::string_view account) {
    // A key left out of the index is a warning of the conversion.
    if (ex_.IndexBuilder().Step(ex_.RouteZAV.get(), ex_.CreateIndexes, ex_.Advanced(), routeOrdinal, position, tag,
                                serial, billingName, address, account) > 0)
        ex_.State.Warnings = true;
}

RouteIndexBuilder& clsExchange::IndexBuilder() {
    if (!indexBuilder_) indexBuilder_ = std::make_unique<RouteIndexBuilder>();
    return *indexBuilder_;
}

}  // namespace zav
