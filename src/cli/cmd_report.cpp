// zavdepot report KIND READINGS --pdf OUT [--title TEXT]
//
// One reading report of a readings database as a PDF file, without a display. The PDF surface lives in
// the module zavdepot-pdf.so beside the program (Qt Gui), loaded only here, so the command line links no
// Qt.
#include <dlfcn.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>

#include "cli/command.h"
#include "cli/display_text.h"
#include "core/errors.h"
#include "core/frontend.h"
#include "core/home.h"
#include "core/output_file.h"
#include "core/overwrite.h"
#include "core/program_files.h"
#include "qtsurface/pdf_module.h"
#include "reports/reading_report.h"
#include "reports/report_rows.h"
#include "reports/surface.h"
#include "zav/readings_tally.h"
#include "zav/zav.h"

namespace zav {

namespace {

namespace fs = std::filesystem;

const std::map<std::string, int> kKinds = {{"reading", kReportReadings},
                                           {"exception", kReportExceptions},
                                           {"missed", kReportMissed},
                                           {"orphan", kReportOrphans},
                                           {"summary", kReportSummary}};

// The PDF surface factory of the module shipped with the program; null (with the reason in `error`) when the
// module cannot be loaded. The module stays loaded for the rest of the process.
CreatePdfSurfaceFn LoadPdfModule(std::string& error) {
    const std::optional<fs::path> found = FindProgramFile(kPdfModuleName);
    if (!found) {
        error = std::string("PDF output is not available: ") + kPdfModuleName + " is not installed with this program";
        return nullptr;
    }
    const fs::path& path = *found;
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        error = "PDF output is not available: " + std::string(why ? why : path.string());
        return nullptr;
    }
    auto create = reinterpret_cast<CreatePdfSurfaceFn>(dlsym(handle, kPdfModuleEntry));
    if (!create) error = "PDF output is not available: " + path.string() + " has no " + kPdfModuleEntry;
    return create;
}

// The PDF module hands the finished document here: it goes into the output file (THROWS on a write error,
// which ends the report as failed).
void DeliverTo(void* out, const char* bytes, std::size_t size) {
    static_cast<OutputFile*>(out)->Write(std::string_view(bytes, size));
}

// `--pdf -`: the document is gathered here and written to standard output once whole.
void DeliverToString(void* out, const char* bytes, std::size_t size) {
    static_cast<std::string*>(out)->append(bytes, size);
}

// Writes the whole document to standard output; false (and says so on standard error) when it fails.
bool WriteStandardOutput(const std::string& pdf) {
    std::size_t done = 0;
    while (done < pdf.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, pdf.data() + done, pdf.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            std::cerr << "Error: Could not write the PDF to standard output: "
                      << (n < 0 ? std::strerror(errno) : "nothing written") << '\n';
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

class ReportCommand final : public Command {
  public:
    std::string Name() const override { return "report"; }
    std::string Description() const override {
        return "Write a reading, exception, missed, orphan or summary report of a readings database as PDF";
    }

    void Configure(CLI::App& app) override {
        app.add_option("KIND", kind_,
                       "reading (every meter read), exception (skipped, outside its range, rolled over, read by hand, "
                       "with a note), missed (not read), orphan (read but on no route) or summary (counts and a "
                       "chart per route); pages 11 x 8.5 inches, landscape")
            ->required()
            ->check(CLI::IsMember({"reading", "exception", "missed", "orphan", "summary"}, CLI::ignore_case));
        app.add_option("READINGS", readings_, "The readings database (.pdb or VFS stream), from the working directory")
            ->required();
        app.add_option("--pdf", pdf_, "The PDF file to write; - writes it to standard output")->required();
        app.add_option("--title", title_,
                       "The report's title (instead of \"Reading Report\", \"Exception Report\" ...)");
    }

    int Run(CliContext& ctx) override {
        std::string kind = kind_;
        for (char& c : kind) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::string title = TextFromTerminal("--title", title_);  // reports draw Windows-1252 texts
        if (RefusedAsInput(readings_)) return kExitFailed;
        {
            // A database that cannot be read, or is damaged, is refused before anything is asked.
            clsZAV db;
            try {
                db.OpenZAVWithFileVersion(readings_);
            } catch (const RuntimeError& e) {
                AddLog(e.Description());  // CouldNotReadZAV(readings_)
                return kExitFailed;
            }
            if (!CheckReadingsWhole(db)) return kExitFailed;
        }
        const bool toStdout = pdf_ == "-";
        if (toStdout && ::isatty(STDOUT_FILENO)) {
            std::cerr << "Error: --pdf - writes the PDF to standard output, which is a terminal: redirect it to a "
                         "file or a program\n";
            return kExitFailed;
        }
        const std::string shown = "PDF file " + pdf_;
        if (!toStdout) {
            if (const std::string problem = ProtectedOutputProblem(pdf_, shown, {{readings_, "the readings database"}},
                                                                   ResolveHomeFolder(ctx.homeOption));
                !problem.empty()) {
                AddLog(problem);
                return kExitFailed;
            }
            if (!ConfirmOverwrite(pdf_, "PDF file", pdf_)) return kExitFailed;
        }
        std::string error;
        const CreatePdfSurfaceFn create = LoadPdfModule(error);
        if (!create) {
            CurrentFrontend().ShowMessage(error, "Error");
            return kExitFailed;
        }
        try {
            // The PDF takes the place of an older one only once it is complete and on disk; on standard
            // output it is written only once whole, so a failed report writes nothing there.
            std::optional<OutputFile> out;
            std::string document;
            if (!toStdout) out.emplace(pdf_, shown);
            std::unique_ptr<Surface> pdf(toStdout ? create(&DeliverToString, &document) : create(&DeliverTo, &*out));
            const int reportKind = kKinds.at(kind);
            const std::unique_ptr<ReadingReport> report = MakeReadingReport(reportKind);
            report->Engine().OutputDevice = pdf.get();
            const bool written = report->Begin(false, readings_, reportKind, title);
            pdf.reset();
            if (!written) return kExitFailed;  // the unfinished file is removed with `out`
            if (toStdout) return WriteStandardOutput(document) ? kExitOk : kExitFailed;
            out->Finish();
        } catch (const RuntimeError& e) {
            AddLog(ErrorLine(e.Description()));
            return kExitFailed;
        }
        return kExitOk;
    }

  private:
    std::string kind_;
    std::string readings_;
    std::string pdf_;
    std::string title_;
};

}  // namespace

std::unique_ptr<Command> MakeReportCommand() { return std::make_unique<ReportCommand>(); }

}  // namespace zav
