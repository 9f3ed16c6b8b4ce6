// Parsing the largest routes: 30,000 meter lines with every one of the 28 route fields mapped from the
// source, fixed-width and delimited (quoted).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/file_io.h"
#include "exchange/exchange.h"

namespace {

constexpr int kMeters = 30000;
// A fixed-width field i starts at (i - 1) * 12 + 1: field 3 at 25.
constexpr int kWidth = 12;

struct Fixture {
    zav::clsExchMap map;
    std::string readTypeLetter;  // what parsing a line leaves besides its fields
    std::int16_t autoNumber = 0;
    std::string text;

    // Every field of the map is read from the source. A delimited map uses position i as the i-th
    // field. All 30,000 lines are built once into one CRLF-joined text.
    explicit Fixture(int type) {
        map.NewMap("Bench.zcm", zav::kMapRoute);
        map.MapType(type);
        map.MapDelimiter(",");
        map.MapQuote("\"");
        for (int i = 1; i <= map.FieldCount(); ++i) {
            map.MapOption(i, zav::kMapFromSource);
            map.DataPosition(i, static_cast<std::int16_t>(type == zav::kMapFixed ? (i - 1) * kWidth + 1 : i));
            map.DataWidth(i, kWidth);
        }
        for (int m = 0; m < kMeters; ++m) {
            std::string line;
            for (int i = 1; i <= map.FieldCount(); ++i) {
                const std::string value =
                    map.DataType(i) == zav::kText ? "Name " + std::to_string(m) : std::to_string((m * 7 + i) % 250);
                if (type == zav::kMapFixed)
                    line += (value + std::string(kWidth, ' ')).substr(0, kWidth);
                else
                    line += (i > 1 ? "," : "") + ("\"" + value + "\"");
            }
            text += line + "\r\n";
        }
    }
};

// Every iteration parses the same prebuilt text. The counts of the parsed fields are summed so the
// parsing cannot be optimized away.
void ParseRoute(benchmark::State& state, int type) {
    Fixture f(type);
    for (auto _ : state) {
        zav::LineSplitter lines(f.text);
        std::string_view line;
        std::size_t fields = 0;
        while (lines.Next(line)) fields += zav::ParseRoute(f.map, {f.readTypeLetter, f.autoNumber}, line)->Count();
        benchmark::DoNotOptimize(fields);
    }
    state.SetItemsProcessed(state.iterations() * kMeters);
    state.SetLabel("30000 lines, 28 fields");
}

}  // namespace

BENCHMARK_CAPTURE(ParseRoute, Fixed, zav::kMapFixed)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ParseRoute, DelimitedQuoted, zav::kMapDelimited)->Unit(benchmark::kMillisecond);
