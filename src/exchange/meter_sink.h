// Where a route conversion's meter records go: appended to the route database, each followed by its
// index step. One sink does it at once on the converter's thread (DirectMeterSink), the other hands the
// work to a thread that writes behind the converter (WriteBehind, write_behind.h). The converters give
// every meter to their run's Meters() (RouteRun, exchange.h), whichever sink that is, so none asks
// whether a worker runs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zav {

class RecordLayout;
class RouteRun;
struct MeterIndexSpans;

class MeterSink {
  public:
    virtual ~MeterSink() = default;

    // A meter record of the (const) `layout` appended, then its index step with the texts the record holds
    // where `spans` (its builder's IndexSpans) says, or `tag` for its tag. REQUIRES: `layout` outlives the
    // sink.
    virtual void Meter(std::string_view record, const MeterIndexSpans& spans, const RecordLayout& layout,
                       std::int16_t routeOrdinal, std::int16_t position, std::optional<std::string_view> tag) = 0;
    // The index step of one meter: collects its search keys (owner and address words, tag, serial
    // number, account) under its route ordinal; when the route ordinal changes, writes the previous
    // route's index records (when the conversion creates indexes). The end marker (route ordinal 0,
    // position 0, empty texts) writes the last route's records and discards the collectors.
    virtual void Index(std::int16_t routeOrdinal, std::int16_t position, std::string_view tag, std::string_view serial,
                       std::string_view billingName, std::string_view address, std::string_view account) = 0;
};

// The sink that writes each meter and runs its index step at once, into the route database `run` holds
// at the time (none: the index step only collects) with `run`'s index builder. A key left out of the
// index sets the run's warnings flag.
class DirectMeterSink final : public MeterSink {
  public:
    explicit DirectMeterSink(RouteRun& run) : run_(run) {}

    void Meter(std::string_view record, const MeterIndexSpans& spans, const RecordLayout& layout,
               std::int16_t routeOrdinal, std::int16_t position, std::optional<std::string_view> tag) override;
    void Index(std::int16_t routeOrdinal, std::int16_t position, std::string_view tag, std::string_view serial,
               std::string_view billingName, std::string_view address, std::string_view account) override;

  private:
    RouteRun& run_;
    std::string tagText_;  // a meter tag that is a number, as text
};

}  // namespace zav
