// clsExchange::ConvertReading: the convert-readings run. Checks the settings, reads the file version
// from the readings database, loads and validates the reading map, runs the converter for the map's
// type, then writes the orphan readings and the automatic re-read database when configured.
#include <system_error>

#include "core/clock.h"
#include "core/errors.h"
#include "core/file_io.h"
#include "core/frontend.h"
#include "core/output_file.h"
#include "core/overwrite.h"
#include "exchange/exchange.h"
#include "exchange/host_converters.h"
#include "exchange/run_ladder.h"
#include "install/auto_install.h"
#include "zav/zav.h"

namespace zav {

ReadingConversion::ReadingConversion(std::int32_t fileVersion) : FileVersion(fileVersion) {}
ReadingConversion::~ReadingConversion() = default;

namespace fs = std::filesystem;

namespace {

std::uintmax_t SizeOf(const fs::path& path) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    return ec ? 0 : size;
}

std::string StartLine(const std::string& what) {
    const std::time_t now = Now();
    return what + " Conversion Starting  " + ShortTime(now) + " " + ShortDate(now);
}

// Runs one converter; a failure is logged as its description stands. True when it completed.
template <typename Converter>
bool RunConverter(Converter converter) {
    try {
        return converter();
    } catch (const RuntimeError& e) {
        AddLog(ErrorLine(e.Description()));
    } catch (const std::bad_alloc& e) {
        AddLog(ErrorLine(RunErrorDescription(e)));
    }
    return false;
}

// The phases of one reading run, each named for what it checks or writes, in the order ConvertReading
// takes them. Each logs why it ends the run when it does.
class ReadingRun {
  public:
    explicit ReadingRun(clsExchange& ex)
        : ex_(ex),
          ladder_(ex,
                  {"Reading Source", ex.ReadingSource, "Reading Destination", ex.ReadingDestination,
                   "Reading Conversion Map", ex.ReadingMap, kMapReading},
                  state_.Map),
          orphanLadder_(ex,
                        {"Reading Source", ex.ReadingSource, "Orphan Destination", ex.OrphanDestination,
                         "Orphan Conversion Map", ex.OrphanMap, kMapOrphan},
                        state_.Map) {}

    // Every setting of the run, before anything is asked or written: the source, the upload file and
    // map named, the orphan file and its map and the re-read database when set up, none of the outputs
    // the readings database itself (which would destroy the day's readings before they are read) nor
    // two of them one file (the later would replace, or append to, the earlier).
    bool CheckSettings() {
        if (!ladder_.Source(RunLadder::Announce::kWhenGiven) || !ladder_.DestinationGiven() || !ladder_.MapGiven())
            return false;
        if (ex_.OrphanConvert != 0 && !(orphanLadder_.DestinationGiven() && orphanLadder_.MapGiven() &&
                                        ladder_.NotTheSource("Orphan Destination", ex_.OrphanDestination)))
            return false;
        if (ex_.AutoReRead != 0 && !(RunLadder::Given("Re-Read Destination", ex_.ReReadDestination) &&
                                     ladder_.NotTheSource("Re-Read Destination", ex_.ReReadDestination)))
            return false;
        if (const std::string collision = ex_.OutputCollision(); !collision.empty()) {
            AddLog(collision);
            return false;
        }
        return true;
    }

    // "Writing to" the upload file, which is not the source and is replaced only when asked.
    bool CheckUploadFile() { return ladder_.Destination(RunLadder::SameFileWords::kIsTheSameFileAs); }

    // The file version from the database's header record.
    bool ReadFileVersion() {
        const fs::path source = ladder_.SourcePath();
        const auto version = clsZAV::ReadFileVersion(source);
        if (!version) {
            AddLog(CouldNotReadZAV(source));
            return false;
        }
        state_.FileVersion = *version;
        return true;
    }

    // The reading map loaded, checked, and its prompted values asked for.
    bool LoadReadingMap() {
        return ladder_.LoadMap("Using map ") && ladder_.CheckMap(RunLadder::MapCheck::kRefuseOthers) &&
               ladder_.AskPrompts();
    }

    // The upload file by the map's type. True when it was written whole; the run goes on after a failure.
    bool WriteUpload() {
        AddLog(StartLine("Reading"));
        switch (state_.Map.MapType()) {
            case kMapMVRS:
                return RunConverter([&] { return ConvertReadingMVRS(ex_, state_.FileVersion); });
            case kMapE5000:
                return RunConverter([&] { return ConvertReadingE5K(ex_, state_.FileVersion); });
            default:  // Fixed or Delimited: the type was checked with the map
                return RunConverter([&] { return ex_.ConvertReadingFlat(state_); });
        }
    }

    // The orphan readings, appended to (or replacing) the orphan file by the orphan map. False when the
    // map ends the run; a failed conversion leaves the orphan file incomplete, so `result` turns false.
    bool WriteOrphans(bool& result) {
        AddLog("Writing orphans to " + ex_.OrphanDestination);
        const fs::path orphans = orphanLadder_.DestinationPath();
        if (ex_.OrphanReplace != 0 && FileExists(orphans) && SizeOf(orphans) > 0)
            AddLog("Notice: File " + ex_.OrphanDestination + " overwritten per configuration.  " +
                   std::to_string(SizeOf(orphans)) + " bytes lost.");
        if (!orphanLadder_.LoadMap("Using map ") || !orphanLadder_.CheckMap(RunLadder::MapCheck::kRefuseOthers))
            return false;
        AddLog(StartLine("Orphan"));
        if (!RunConverter([&] { return ex_.ConvertOrphanFlat(state_); })) result = false;
        if (const fs::path written = OutputBatch::Current(orphans); FileExists(written))
            AddLog("Notice: File " + ex_.OrphanDestination + " now contains " + std::to_string(SizeOf(written)) +
                   " bytes.");
        return true;
    }

    // A run that succeeded puts its files in place together and then gives a unit the re-read database;
    // one that did not drops them all.
    void PutOutputsInPlace(OutputBatch& outputs, bool result, bool installReRead) {
        if (!result) {
            DropOutputs(outputs);
            return;
        }
        outputs.Commit();
        if (installReRead &&
            !InstallPRC(ex_.ReReadDestination,
                        {ex_.AutoInstallUnit, ex_.AutoInstallPrompt != 0, ex_.AutoInstallLeave != 0}, ex_.HomeFolder))
            AddLog("Install Cancelled without selecting unit");
    }

    // The re-read database of the exceptions (clsExchange::WriteExceptionReRead).
    bool WriteExceptionReRead(OutputBatch& outputs, bool& install) {
        return ex_.WriteExceptionReRead(state_, outputs, install);
    }

    // A run that ends early or false after writing says that its files were dropped.
    static bool DropOutputs(const OutputBatch& outputs) {
        if (outputs.Pending() > 0) AddLog("Notice: No output file was changed: the conversion did not succeed");
        return false;
    }

  private:
    clsExchange& ex_;
    // The version, the readings database, the first-record flag and the map loaded; the database is
    // released with the run, whatever happens. The flag is set only by the flat converter: after a
    // host-format run the orphans warn nothing.
    ReadingConversion state_;
    RunLadder ladder_;        // loads the reading map into state_.Map
    RunLadder orphanLadder_;  // then the orphan map, in its place
};

void LogReadingClosingLines() {
    AddLog("Reading Conversion Finished");
    AddLog("");
}

}  // namespace

bool clsExchange::ConvertReading() {
    // The upload, orphan and re-read files of the run are put in place together once it has succeeded;
    // a run that fails leaves every one of them as it was.
    OutputBatch outputs;
    ReadingRun run(*this);
    try {
        if (!run.CheckSettings() || !run.CheckUploadFile() || !run.ReadFileVersion() || !run.LoadReadingMap())
            return false;
        bool result = run.WriteUpload();
        if (OrphanConvert != 0 && !run.WriteOrphans(result)) return ReadingRun::DropOutputs(outputs);
        bool installReRead = false;
        if (AutoReRead != 0) result = run.WriteExceptionReRead(outputs, installReRead) && result;
        run.PutOutputsInPlace(outputs, result, installReRead);
        LogReadingClosingLines();
        return result;
    } catch (const std::exception& e) {
        ReportRunError(e);
        ReadingRun::DropOutputs(outputs);
    }
    LogReadingClosingLines();
    return false;
}

std::string clsExchange::OutputCollision() const {
    struct Output {
        const char* title;
        const std::string* setting;
        bool used;
    };
    const Output outputs[] = {{"Reading Destination", &ReadingDestination, true},
                              {"Orphan Destination", &OrphanDestination, OrphanConvert != 0},
                              {"Re-Read Destination", &ReReadDestination, AutoReRead != 0}};
    for (std::size_t later = 1; later < std::size(outputs); ++later) {
        for (std::size_t earlier = 0; earlier < later; ++earlier) {
            const Output& a = outputs[earlier];
            const Output& b = outputs[later];
            if (a.used && b.used && SameFileName(SettingPath(*a.setting), SettingPath(*b.setting)))
                return std::string("Error: ") + b.title + " is the same file as the " + a.title;
        }
    }
    return "";
}

bool clsExchange::WriteExceptionReRead(ReadingConversion& run, OutputBatch& outputs, bool& install) {
    AddLog("Writing Exceptions for Re-Read to " + ReReadDestination);
    const fs::path destination = SettingPath(ReReadDestination);
    const bool replacing = FileExists(destination);
    if (!ConfirmOverwrite(destination, "ReRead Destination", ReReadDestination)) return false;
    // The format converter keeps the database open for this step; a converter that failed before
    // opening it (or a host-format one) leaves it to be opened here.
    if (!run.ReadingZAV) {
        auto db = std::make_unique<clsZAV>();
        db->SetVersion(run.FileVersion);
        try {
            db->OpenZAV(SettingPath(ReadingSource));
        } catch (const RuntimeError& e) {
            AddLog(e.Description());  // CouldNotReadZAV(source)
            return false;
        }
        run.ReadingZAV = std::move(db);
    }
    std::int32_t count = 0;
    try {
        count = BuildExceptionReRead(*run.ReadingZAV, destination);
    } catch (const RuntimeError& e) {
        AddLog(e.Description());
        return false;
    }
    if (count == 0) {
        AddLog("Notice: No exceptions found in reading.  Not creating re-read file");
        // The re-read file of an earlier run would look current and could be installed again.
        if (replacing && FileExists(destination)) {
            outputs.RemoveAtCommit(destination);
            AddLog("Notice: File " + ReReadDestination + " of an earlier run removed: there were no exceptions");
        }
        return true;
    }
    AddLog("Notice: ReRead File prepared with " + std::to_string(count) + " Meters");
    install = AutoInstallApplies(ReReadZAVType, AutoInstall);
    return true;
}

}  // namespace zav
