// zavdepot view FILE [--json]
#include <CLI/CLI.hpp>
#include <iostream>

#include "cli/command.h"
#include "cli/display_text.h"
#include "core/frontend.h"
#include "zav/zav.h"
#include "zav/zav_json.h"
#include "zav/zav_listing.h"

namespace zav {

namespace {

// Cells are separated by tabs and passed through DisplayText. With `indent`, a leading tab sets
// meter rows one level below their route.
template <typename Cells>
void PrintRow(std::ostream& out, const Cells& cells, bool indent) {
    if (indent) out << '\t';
    for (std::size_t i = 0; i < cells.size(); ++i) out << (i > 0 ? "\t" : "") << DisplayText(cells[i]);
    out << '\n';
}

class ViewCommand final : public Command {
  public:
    std::string Name() const override { return "view"; }
    std::string Description() const override {
        return "Routes and meters of a ZAV database; --json: every record, decoded";
    }

    void Configure(CLI::App& app) override {
        app.add_option("FILE", file_, "Route or readings database (.pdb or VFS stream)")->required();
        app.add_flag("--json", json_, "Print the container, header identity, version and every record as JSON");
    }

    int Run(CliContext&) override {
        // A FIFO, device or folder is refused before either output path opens it.
        if (RefusedAsInput(file_)) return kExitFailed;
        if (json_) {
            std::string text;
            // In JSON mode, a file that cannot be read is logged here as a read error. The listing
            // path below only returns the failure status.
            if (!ZAVToJson(file_, text)) {
                AddLog(CouldNotReadZAV(file_));
                return kExitFailed;
            }
            std::cout << text << '\n';
            return kExitOk;
        }
        ZAVListing listing;
        if (!LoadZAVListing(file_, listing)) return kExitFailed;
        // Each route prints its column headings and its cells, then the indented meter headings
        // and one row per meter. Routes after the first are set off by a blank line.
        for (std::size_t r = 0; r < listing.routes.size(); ++r) {
            if (r > 0) std::cout << '\n';
            PrintRow(std::cout, ZAVListing::RouteColumns(), false);
            PrintRow(std::cout, listing.routes[r].cells, false);
            PrintRow(std::cout, ZAVListing::MeterColumns(), true);
            for (const auto& meter : listing.Meters(listing.routes[r])) PrintRow(std::cout, meter, true);
        }
        return kExitOk;
    }

  private:
    std::string file_;
    bool json_ = false;
};

}  // namespace

std::unique_ptr<Command> MakeViewCommand() { return std::make_unique<ViewCommand>(); }

}  // namespace zav
