// The options of `quarvel [FILE...] [--jump PATH [--enter]] [--select SPACE:OFFSET] [--verbose]
// [--print-tree]`, of `quarvel --print-tree --recursive PATH`, of `quarvel --jump PATH [--enter]
// --export DIR [--overwrite] [--password-file FILE] [--manifest]`, of `quarvel --verify
// MANIFEST.csv`, of `quarvel --verify-image PATH` and of `quarvel --jump PATH --list-csv FILE
// [--hashes]`.
#pragma once

#include "position.h"

#include <QString>
#include <QStringList>

#include <optional>

struct command_line {
    std::optional<QString> jump;    // path to open the tree along once the window is up, as typed
    bool enter = false;             // with jump: show the target's contents as the whole tree
    QStringList files;              // local files and folders to open after the jump, as typed
    std::optional<position> select; // position whose row to select once the window is up
    bool verbose = false;           // show every trace line and copy it to standard error
    bool print_tree = false;        // print the outcome and the tree to standard output, then quit
    // With print_tree: print every row below this path (as jump_to_path reads it, as typed)
    // with its attributes instead of the tree.
    std::optional<QString> recursive;
    // With jump: export what it names (with enter, the rows shown) into this folder, as typed,
    // without a window, then quit.
    std::optional<QString> export_folder;
    bool overwrite = false;               // with export_folder: replace the files already there
    std::optional<QString> password_file; // with export_folder: the password's file, as typed
    // Verify the hashes that the disk image at this path (as typed) stores of its media, without
    // a window, then quit.
    std::optional<QString> verify_image;
    bool manifest = false; // with export_folder: write the export's manifest into it
    // An export's manifest whose files are to be checked, as typed; nothing else is done.
    std::optional<QString> verify;
    // With jump: write the listing of every row below it into this file, as typed, without a
    // window, then quit; hashes: with the files' digests.
    std::optional<QString> list_csv;
    bool hashes = false;
};

// The options in arguments (the program name first). Prints the help or the version and exits
// for --help and --version (a QCoreApplication must exist); nothing, with the reason in *error,
// for arguments that make no sense.
std::optional<command_line> parse_command_line(const QStringList& arguments, QString* error);
