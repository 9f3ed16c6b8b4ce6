// zavdepot registry list | get SECTION NAME | set SECTION NAME VALUE | delete SECTION NAME
//
// SECTION is the key below the program's settings key ("Route", "LoginSetup" ...).
#include <CLI/CLI.hpp>
#include <iostream>
#include <variant>

#include "cli/command.h"
#include "core/errors.h"
#include "core/identity.h"
#include "setup/registry.h"

namespace zav {

namespace {

class RegistryCommand final : public Command {
  public:
    std::string Name() const override { return "registry"; }
    std::string Description() const override { return "List, read, write or delete the program's stored settings"; }

    void Configure(CLI::App& app) override {
        app.require_subcommand(1, 1);
        // Exactly one subcommand is required. Only list takes no arguments.
        list_ = app.add_subcommand("list", "List every key and value below the program's settings key");
        get_ = app.add_subcommand("get", "Print one value (exit status 1 when it is missing)");
        set_ = app.add_subcommand("set", "Write one string value");
        delete_ = app.add_subcommand("delete", "Delete one value");
        // get, set and delete all write into the same section_ and name_ members; only the
        // subcommand that was parsed fills them.
        for (CLI::App* sub : {get_, set_, delete_}) {
            sub->add_option("SECTION", section_, "Key below the program's settings key")->required();
            sub->add_option("NAME", name_, "Value name")->required();
        }
        set_->add_option("VALUE", value_, "The text to store")->required();
    }

    int Run(CliContext& ctx) override {
        clsRegistry registry(ctx.Store());
        // This is built before the branch. For list, section_ and name_ are still empty, but list
        // uses only the top key.
        const HiveName hive{kLocalMachine, kSettingsKey, section_, name_};
        if (list_->parsed()) {
            const HiveName top{kLocalMachine, kSettingsKey};
            // A settings key that cannot be opened counts as nothing stored yet: the command
            // prints nothing and exits with 0.
            if (registry.OpenKey(false, top) == 0) return kExitOk;  // nothing stored yet
            std::cout << TerminalText(registry.GetKeyInfo(0, top));
            return kExitOk;
        }
        if (get_->parsed()) {
            const RegValue value = registry.GetValue(hive);
            // A missing value ends with status 1 and nothing on standard error, so scripts can
            // test for it.
            if (std::holds_alternative<std::monostate>(value)) return kExitFailed;
            std::cout << RegValueText(value) << '\n';
            return kExitOk;
        }
        if (set_->parsed()) {
            if (registry.SaveValue(value_, hive)) return kExitOk;
            std::cerr << ErrorLine(ctx.Store().WriteFailure()) << '\n';
            return kExitFailed;
        }
        // The result is an optional bool: an empty result and false both count as failure.
        const auto deleted = registry.DeleteValue(hive);
        if (deleted.value_or(false)) return kExitOk;
        // Only a recorded write error is reported. A value that simply was not there fails
        // silently, as a missing value does for get.
        if (!ctx.Store().LastWriteError().empty())
            std::cerr << ErrorLine(ctx.Store().WriteFailure()) << '\n';  // not just a missing value
        return kExitFailed;
    }

  private:
    CLI::App* list_ = nullptr;
    CLI::App* get_ = nullptr;
    CLI::App* set_ = nullptr;
    CLI::App* delete_ = nullptr;
    std::string section_;
    std::string name_;
    std::string value_;
};

}  // namespace

std::unique_ptr<Command> MakeRegistryCommand() { return std::make_unique<RegistryCommand>(); }

}  // namespace zav
