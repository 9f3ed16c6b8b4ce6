#include <CLI/CLI.hpp>
#include <iostream>

#include "cli/command.h"
#include "core/errors.h"
#include "core/file_io.h"
#include "core/frontend.h"
#include "core/home.h"
#include "core/identity.h"
#include "core/output_file.h"
#include "core/overwrite.h"
#include "core/run_history.h"
#include "core/text.h"
#include "setup/history_setting.h"
#include "setup/registry_store.h"

namespace zav {

CliContext::CliContext() = default;
CliContext::~CliContext() = default;

const std::filesystem::path& CliContext::Home() {
    if (!home_) {
        auto home = ResolveHomeFolder(homeOption);
        try {
            EnsureFolder(home);
        } catch (const RuntimeError& e) {  // the folder, not only the reason
            throw RuntimeError(e.Number(), "The home folder " + home.string() + " cannot be used: " + e.Description());
        }
        home_ = std::move(home);
    }
    return *home_;
}

RegistryStore& CliContext::Store() {
    if (!store_) store_ = std::make_unique<RegistryStore>(SettingsStoreFile(Home()));
    return *store_;
}

bool RefusedAsInput(const std::filesystem::path& path) {
    const std::string problem = NotAFileProblem(path);
    if (problem.empty()) return false;
    AddLog(ErrorLine(problem));
    return true;
}

namespace {

// The commands whose log is a run log (on standard output, kept in the run history): the conversions,
// installs and distribution loads. The other commands print their results on standard output and
// their problems on standard error. Returns the history's name of the run, or "" for other commands.
std::string RunLogCommand(const Command& command, CLI::App& sub) {
    const std::string name = command.Name();
    if (name == "route" || name == "reread" || name == "readings" || name == "install") return name;
    if (name == "dist" && sub.get_subcommand("load")->parsed()) return "dist load";
    return "";
}

// The command line as typed, for the run history's header: words with spaces or quotes are quoted.
std::string CommandLineText(int argc, char** argv) {
    std::string text = "zavdepot";
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        text += ' ';
        if (!word.empty() && word.find_first_of(" \t\"'\\|") == std::string::npos) {
            text += word;
            continue;
        }
        text += '\'';
        for (const char c : word) text += c == '\'' ? std::string("'\\''") : std::string(1, c);
        text += '\'';
    }
    return text;
}

// Days of run history kept, from the settings store (default when unset, unreadable or not a number).
int HistoryDays(CliContext& ctx) {
    try {
        return HistoryKeepDays(ctx.Store());
    } catch (const std::exception&) {
        return kDefaultHistoryDays;
    }
}

}  // namespace

int RunCommandLine(int argc, char** argv, const DesktopStarter& desktop) {
    RemoveUnfinishedOutputsOnSignals();  // Ctrl-C or a shutdown leaves no half-written file behind
    CLI::App app{std::string(kProductName) + " " + kVersionText +
                     ": route and reading conversions for handheld meter reading.\n"
                     "Without a command, starts the desktop application.",
                 "zavdepot"};
    app.fallthrough();  // --home, --yes and --no may stand before or after the command
    CliContext ctx;
    if (argc > 0 && argv[0] != nullptr) ctx.executableName = std::filesystem::path(argv[0]).stem().string();
    bool yes = false;
    bool no = false;
    std::vector<std::string> words;  // the desktop application's words (NOGATE)
    app.add_option("--home", ctx.homeOption, "Home folder (default: $ZAVDEPOT_HOME or ~/.local/share/zavdepot)")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    auto* yesFlag = app.add_flag("--yes", yes, "Answer Yes to every question");
    app.add_flag("--no", no, "Answer No to every question")->excludes(yesFlag);
    app.set_version_flag("-V,--version", std::string("zavdepot ") + kVersionText, "Print the version and exit");
    app.add_option("words", words, "NOGATE: skip the login gate of the desktop application; FILE: open it there")
        ->group("");

    auto commands = MakeCommands();
    std::vector<CLI::App*> subs;
    for (auto& cmd : commands) {
        CLI::App* sub = app.add_subcommand(cmd->Name(), cmd->Description());
        cmd->Configure(*sub);
        subs.push_back(sub);
    }
    app.require_subcommand(0, 1);

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return kExitUsage;
    }

    TerminalFrontend& terminal = ctx.Terminal();
    terminal.SetAnswerMode(yes ? AnswerMode::Yes : (no ? AnswerMode::No : AnswerMode::Ask));
    ScopedFrontend scoped(terminal);

    Command* chosen = nullptr;
    CLI::App* chosenSub = nullptr;
    for (std::size_t i = 0; i < commands.size(); ++i)
        if (subs[i]->parsed()) chosen = commands[i].get(), chosenSub = subs[i];

    if (chosen == nullptr) {
        // Without a command: the word NOGATE, and files for the desktop to open (a file manager passes
        // them as paths). A word that is neither is a mistyped command.
        bool noGate = false;
        std::vector<std::string> files;
        for (const auto& w : words) {
            std::error_code ec;
            if (EqualsNoCase(w, "NOGATE")) {
                noGate = true;
            } else if (desktop && (w.find('/') != std::string::npos || w.find('.') != std::string::npos ||
                                   std::filesystem::exists(w, ec))) {
                files.push_back(w);
            } else {
                std::cerr << "Unknown command: " << w << "\nRun with --help for more information.\n";
                return kExitUsage;
            }
        }
        if (!desktop) {  // a build without the desktop application: show what the command line offers
            std::cout << app.help();
            return kExitOk;
        }
        try {
            return desktop(ctx.Home(), noGate, files);
        } catch (const RuntimeError& e) {
            std::cerr << ErrorLine(e.Description()) << '\n';
            return kExitFailed;
        }
    }
    if (!words.empty()) {
        std::cerr << "Unexpected argument: " << words.front() << "\nRun with --help for more information.\n";
        return kExitUsage;
    }

    const std::string runLog = RunLogCommand(*chosen, *chosenSub);
    // Only a run log goes to standard output; other commands' output there stays clean for pipes
    // (`report --pdf -`, `view` into a file) and their errors go to standard error.
    terminal.SetLogToStandardError(runLog.empty());
    std::optional<RecordedRun> recorded;
    auto finish = [&](int status, const std::string& error) {
        terminal.EndProgress();
        if (recorded) {
            if (!error.empty()) recorded->Keep(error);  // shown on standard error below
            recorded->Finish(status == kExitOk ? "succeeded" : "failed");
            recorded.reset();
        }
        return status;
    };
    try {
        if (!runLog.empty()) recorded.emplace(CommandLineText(argc, argv), ctx.Home(), HistoryDays(ctx));
        return finish(chosen->Run(ctx), "");
    } catch (const UsageError& e) {
        finish(kExitUsage, e.message);
        std::cerr << e.message << "\nRun with --help for more information.\n";
        return kExitUsage;
    } catch (const RuntimeError& e) {
        finish(kExitFailed, ErrorLine(e.Description()));
        std::cerr << ErrorLine(e.Description()) << '\n';
        return kExitFailed;
    } catch (const std::exception& e) {
        finish(kExitFailed, std::string("Error: ") + e.what());
        std::cerr << "Error: " << e.what() << '\n';
        return kExitFailed;
    }
}

}  // namespace zav
