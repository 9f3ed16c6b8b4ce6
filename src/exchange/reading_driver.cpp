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
#include "core/text.h"
#include "exchange/exchange.h"
#include "exchange/host_converters.h"
#include "exchange/prompts.h"
#include "install/auto_install.h"
#include "zav/zav.h"

namespace zav {

namespace fs = std::filesystem;

namespace {

bool Blank(const std::string& setting) { return Trim(setting).empty(); }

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
    } catch (const std::bad_alloc&) {
        AddLog("Error: Out of memory");
    }
    return false;
}

}  // namespace

bool clsExchange::ConvertReading() {
    struct Release {  // whatever happens, the readings database is released at the end
        clsExchange& x;
        ~Release() { x.ReadingZAV.reset(); }
    } release{*this};

    bool result = false;
    FirstRecord = false;  // only the flat converter sets it: after a host-format run the orphans warn nothing
    // The upload, orphan and re-read files of the run are put in place together once it has succeeded;
    // a run that fails leaves every one of them as it was.
    OutputBatch outputs;
    // A run that ends early or false after writing says that its files were dropped.
    const auto dropped = [&] {
        if (outputs.Pending() > 0) AddLog("Notice: No output file was changed: the conversion did not succeed");
        return false;
    };
    try {
        // The settings.
        if (Blank(ReadingSource)) {
            AddLog("Error: Reading Source not specified");
            return false;
        }
        AddLog("Reading from " + ReadingSource);
        const fs::path source = SettingPath(ReadingSource);
        // A FIFO, a device or a folder is named and refused: nothing waits on it.
        if (const std::string problem = NotAFileProblem(source); !problem.empty()) {
            AddLog("Error: Reading Source " + problem);
            return false;
        }
        if (!FileExists(source)) {
            AddLog("Error: Reading Source does not exist: " + source.string() + ": " + UnreadableReason(source));
            return false;
        }
        if (Blank(ReadingDestination)) {
            AddLog("Error: Reading Destination not specified");
            return false;
        }
        if (ReadingMap.empty()) {
            AddLog("Error: Reading Conversion Map not specified");
            return false;
        }
        // A destination that is the readings database itself would destroy the day's readings before
        // they are read: refused before anything is asked or written.
        if (OrphanConvert != 0) {
            if (Blank(OrphanDestination)) {
                AddLog("Error: Orphan Destination not specified");
                return false;
            }
            if (OrphanMap.empty()) {
                AddLog("Error: Orphan Conversion Map not specified");
                return false;
            }
            if (SameFile(SettingPath(OrphanDestination), source)) {
                AddLog("Error: Orphan Destination is the same file as the Reading Source");
                return false;
            }
        }
        if (AutoReRead != 0) {
            if (Blank(ReReadDestination)) {
                AddLog("Error: Re-Read Destination not specified");
                return false;
            }
            if (SameFile(SettingPath(ReReadDestination), source)) {
                AddLog("Error: Re-Read Destination is the same file as the Reading Source");
                return false;
            }
        }
        // Two outputs of one run in one file: the later would replace (or append to) the earlier.
        if (const std::string collision = OutputCollision(); !collision.empty()) {
            AddLog(collision);
            return false;
        }

        // The upload file.
        AddLog("Writing to " + ReadingDestination);
        const fs::path destination = SettingPath(ReadingDestination);
        if (SameFile(destination, source)) {
            AddLog("Error: Reading Destination is the same file as the Reading Source");
            return false;
        }
        if (!ConfirmOverwrite(destination, "Reading Destination", ReadingDestination)) return false;

        // The file version from the database's header record.
        const auto version = clsZAV::ReadFileVersion(source);
        if (!version) {
            AddLog(CouldNotReadZAV(source));
            return false;
        }
        FileVersion = *version;

        // The map.
        AddLog("Using map " + ReadingMap);
        ExchMap = clsExchMap(HomeFolder);
        if (!ExchMap.LoadMap(ReadingMap + MapExtension(kMapReading), kMapReading)) {
            AddLog("Error: Could not load Reading Conversion Map");
            return false;
        }
        if (const std::string refusal = MapTypeRefusal(ExchMap, kMapReading); !refusal.empty()) {
            AddLog(refusal);
            return false;
        }
        std::string report;
        if (!ExchMap.ValidateMap(report)) {
            AddLog("Error: " + report);
            return false;
        }
        if (DisplayPromptVariables(ExchMap) == "CANCEL") {
            AddLog("Error: Prompted entry of runtime variables cancelled");
            return false;
        }

        // The upload file by the map's type. The run goes on after a failure.
        AddLog(StartLine("Reading"));
        switch (ExchMap.MapType()) {
            case kMapMVRS:
                result = RunConverter([&] { return ConvertReadingMVRS(*this); });
                break;
            case kMapE5000:
                result = RunConverter([&] { return ConvertReadingE5K(*this); });
                break;
            default:  // Fixed or Delimited: the type was checked with the map
                result = RunConverter([&] { return ConvertReadingFlat(FileVersion); });
                break;
        }

        // The orphan readings.
        if (OrphanConvert != 0) {
            AddLog("Writing orphans to " + OrphanDestination);
            const fs::path orphans = SettingPath(OrphanDestination);
            if (OrphanReplace != 0 && FileExists(orphans) && SizeOf(orphans) > 0)
                AddLog("Notice: File " + OrphanDestination + " overwritten per configuration.  " +
                       std::to_string(SizeOf(orphans)) + " bytes lost.");
            AddLog("Using map " + OrphanMap);
            ExchMap = clsExchMap(HomeFolder);
            if (!ExchMap.LoadMap(OrphanMap + MapExtension(kMapOrphan), kMapOrphan)) {
                AddLog("Error: Could not load Orphan Conversion Map");
                return dropped();
            }
            if (const std::string refusal = MapTypeRefusal(ExchMap, kMapOrphan); !refusal.empty()) {
                AddLog(refusal);
                return dropped();
            }
            if (!ExchMap.ValidateMap(report)) {
                AddLog("Error: " + report);
                return dropped();
            }
            AddLog(StartLine("Orphan"));
            // A failed orphan conversion leaves the orphan file incomplete: the run has not succeeded.
            if (!RunConverter([&] { return ConvertOrphanFlat(FileVersion); })) result = false;
            if (const fs::path written = OutputBatch::Current(orphans); FileExists(written))
                AddLog("Notice: File " + OrphanDestination + " now contains " + std::to_string(SizeOf(written)) +
                       " bytes.");
        }

        // The re-read database of the exceptions.
        bool installReRead = false;
        if (AutoReRead != 0) result = WriteExceptionReRead(outputs, installReRead) && result;

        if (result) {
            outputs.Commit();
            // A unit is given the re-read database only once it is in place.
            if (installReRead &&
                !InstallPRC(ReReadDestination, {AutoInstallUnit, AutoInstallPrompt != 0, AutoInstallLeave != 0},
                            HomeFolder))
                AddLog("Install Cancelled without selecting unit");
        } else {
            dropped();
        }
        AddLog("Reading Conversion Finished");
        AddLog("");
        return result;
    } catch (const RuntimeError& e) {
        CurrentFrontend().ShowMessage(e.Description(), "Error");
        AddLog(ErrorLine(e.Description()));
        dropped();
    } catch (const std::exception& e) {
        CurrentFrontend().ShowMessage(e.what(), "Error");
        AddLog(ErrorLine(e.what()));
        dropped();
    }
    AddLog("Reading Conversion Finished");
    AddLog("");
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

bool clsExchange::WriteExceptionReRead(OutputBatch& outputs, bool& install) {
    AddLog("Writing Exceptions for Re-Read to " + ReReadDestination);
    const fs::path destination = SettingPath(ReReadDestination);
    const bool replacing = FileExists(destination);
    if (!ConfirmOverwrite(destination, "ReRead Destination", ReReadDestination)) return false;
    // The format converter keeps the database open for this step; a converter that failed before
    // opening it (or a host-format one) leaves it to be opened here.
    if (!ReadingZAV) {
        auto db = std::make_unique<clsZAV>();
        db->SetVersion(FileVersion);
        if (db->OpenZAV(SettingPath(ReadingSource))) {
            AddLog(CouldNotReadZAV(SettingPath(ReadingSource)));
            return false;
        }
        ReadingZAV = std::move(db);
    }
    std::int32_t count = 0;
    try {
        count = BuildExceptionReRead(*ReadingZAV, destination);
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
