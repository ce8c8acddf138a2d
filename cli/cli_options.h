// What the command line asks for, parsed and checked before any device access.
#pragma once

#include <QString>
#include <QStringList>

#include "engine/setting_items.h"

namespace ziriri {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

enum class Command { Info, Dump, ReadRam, WriteRam, Flash, ListDevices, ExportCatalogue, ImportCatalogue };

struct CliOptions {
    Command command = Command::Info;
    QString file;
    // Panel values, with the panel's start-up defaults.
    int mapper = 0;
    int mirroring = 3;
    int prg_size = kAutoSize;
    int chr_size = kAutoSize;
    int ram_size = 0;
    bool old_adapter = false;
    // Which panel values the user gave; those win over --auto.
    bool mapper_given = false;
    bool mirroring_given = false;
    bool prg_given = false;
    bool chr_given = false;
    bool ram_given = false;
    QString device;
    bool auto_settings = false;
    bool quiet = false;
    bool json = false;
    bool verify = true;
    bool backup = true;
    bool nes2 = false;
    bool allow_blank = false;
    bool keep_sizes = false;
    // dump, read-ram: replace an existing output file.
    bool force = false;
    bool details = false;
};

struct ParseOutcome {
    enum Kind { Run, Help, Version, UsageError };
    Kind kind = UsageError;
    CliOptions options;
    QString text;  // help, version or the usage error
};

// arguments[0] is the program name, as in QCoreApplication::arguments().
ParseOutcome parse_command_line(const QStringList& arguments);

}  // namespace ziriri
