// zavdepot summary READINGS [--json]
//
// How the readings of a readings database went, per route and in total: a table (one line per route and
// a total line) or the same as one JSON object.
#include <CLI/CLI.hpp>
#include <iostream>

#include "cli/command.h"
#include "cli/display_text.h"
#include "reports/readings_summary.h"

namespace zav {

namespace {

// The columns a text takes on the terminal.
std::size_t Columns(const std::string& text) { return TerminalColumns(text); }

// All rows are built first (headings, one row per route, then the total) so that each column's
// width can be measured over every row before anything is printed.
void PrintTable(std::ostream& out, const ReadingsSummary& summary) {
    using Row = std::array<std::string, kSummaryColumns>;
    std::vector<Row> rows;
    // The two extra rows are the headings and the total.
    rows.reserve(summary.routes.size() + 2);
    Row headings;
    for (int c = 0; c < kSummaryColumns; ++c) headings[c] = SummaryHeadings()[c];
    rows.push_back(headings);
    for (const RouteSummary& route : summary.routes) rows.push_back(SummaryCells(DisplayText(route.id), route.counts));
    rows.push_back(SummaryCells(kSummaryTotal, summary.total));
    std::array<std::size_t, kSummaryColumns> width{};
    for (const Row& row : rows)
        for (int c = 0; c < kSummaryColumns; ++c) width[c] = std::max(width[c], Columns(row[c]));
    for (const Row& row : rows) {
        std::string line;
        for (int c = 0; c < kSummaryColumns; ++c) {
            // The padding can never go below zero, because width[c] is the largest width in that
            // column.
            const std::string pad(width[c] - Columns(row[c]), ' ');
            if (c > 0) line += "  ";
            // Count columns are padded on the left and so right-aligned, the others on the right.
            // With a width of 5, "12" becomes "   12".
            line += SummaryColumnIsCount(c) ? pad + row[c] : row[c] + pad;
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out << line << '\n';
    }
}

class SummaryCommand final : public Command {
  public:
    std::string Name() const override { return "summary"; }
    std::string Description() const override {
        return "How the readings went, per route and in total: meters read by radio, keyed or by probe, "
               "skipped, missed, exceptions, tampers, orphans, first and last reading";
    }

    void Configure(CLI::App& app) override {
        app.add_option("READINGS", readings_, "The readings database (.pdb or VFS stream), from the working directory")
            ->required();
        app.add_flag("--json", json_,
                     "Print the same as one JSON object: \"unit\", \"routes\" (one object per route) and \"total\"");
    }

    int Run(CliContext&) override {
        ReadingsSummary summary;
        // When the database cannot be read, the command exits with status 1 and prints no table
        // and no JSON.
        if (!ReadReadingsSummary(readings_, summary)) return kExitFailed;
        if (json_)
            std::cout << SummaryJson(summary) << '\n';
        else
            PrintTable(std::cout, summary);
        return kExitOk;
    }

  private:
    std::string readings_;
    bool json_ = false;
};

}  // namespace

std::unique_ptr<Command> MakeSummaryCommand() { return std::make_unique<SummaryCommand>(); }

}  // namespace zav
