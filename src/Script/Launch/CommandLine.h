#pragma once

#include "Script/Launch/LaunchOptions.h"

#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace ViviruZI::Script {

/// The command line cannot be followed. The message is one line.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The player's options, to which a developer tool may add its own.
class CommandLine {
public:
    /// The first word of `program` also names the default folders.
    CommandLine(const std::string& program, const std::string& summary);
    ~CommandLine();

    /// "nuvaro-player 5.0.0", for `program`.
    static std::string VersionLine(const std::string& program);

    /// `name` is "--option", or a bare word for a positional argument; `valueName` says what it takes, as "FILE". The
    /// value that is there is the default, which `help` states.
    void AddOption(const std::string& name, const std::string& valueName, std::string& value, const std::string& help);
    void AddOption(const std::string& name, const std::string& valueName, int& value, const std::string& help);
    void AddFlag(const std::string& name, bool& value, const std::string& help);
    /// Leaves out options of the player that mean nothing for a tool, "LINK" among them.
    void Drop(std::initializer_list<std::string> names);
    /// For a program that never shows anything: as with `--headless`, which it does not list, nor the window's options.
    void RunHeadless();

    /// Takes the default data root, preferences and sealing key of another program, as a tool that looks into the
    /// player's own data does: with a key of its own, it could not unseal what the player stored.
    void ShareFoldersWith(std::string program) { _folderOwner = std::move(program); }

    /// Takes the arguments after the program's name. Nothing when they ask for the help or the version, which
    /// `Reply` then gives; throws `UsageError`.
    std::optional<LaunchOptions> Parse(std::vector<std::string> arguments);
    std::string Reply() const;

private:
    void ReadDevice();
    void ReadLogLevel();
    void FillInFolders();

    std::unique_ptr<CLI::App> _parser;
    LaunchOptions _options;
    std::string _device;
    std::string _size;
    std::string _logLevel;
    bool _takesLink = true;
    bool _versionAsked = false;
    /// Empty for this program.
    std::string _folderOwner;
};

} // namespace ViviruZI::Script
