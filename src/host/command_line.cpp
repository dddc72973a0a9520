/*
 * Turns the program's arguments into a command_line record, or into a reason why they cannot be
 * used. parse_command_line declares the options, lets QCommandLineParser split the arguments,
 * copies what was given into the record and then passes the record through the four *_mistake
 * checks. Each check returns an empty string when it has no objection, and the first text that is
 * not empty becomes *error. The checks lean on each other: a combination that one leaves out may
 * be refused by another, so a new option has to be held against all four.
 */
#include "command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace {

// These are free functions without a QObject's tr(), so the translation context is given by hand;
// translations are looked up under "command_line".
QString tr(const char* text)
{
    return QCoreApplication::translate("command_line", text);
}

// What makes no sense beside --export, or without it; empty when the options go together.
QString export_mistake(const command_line& options)
{
    // --enter is not in this list because parse_command_line has already refused it without
    // --jump, and --list-csv beside --verify is caught by listing_mistake. Both outcomes return
    // here, so the export rules below are not applied to a verify.
    if (options.verify)
        return options.jump || options.export_folder || !options.files.isEmpty()
                || options.select || options.print_tree || options.overwrite
                || options.password_file || options.manifest
            ? tr("--verify goes alone: it only checks the files of a manifest.")
            : QString();
    // Without --export only the options that shape an export are objected to; --jump, files and
    // --select are then ordinary browsing and pass.
    if (!options.export_folder)
        return options.overwrite || options.password_file || options.manifest
            ? tr("--overwrite, --password-file and --manifest need --export.")
            : QString();
    // From here on --export is given. An option counts as given when its optional holds a value,
    // even an empty text.
    if (!options.jump)
        return tr("--export needs --jump: it exports what PATH names.");
    if (!options.files.isEmpty() || options.select || options.print_tree)
        return tr("--export goes with --jump and --enter only, not with FILE, --select or "
                  "--print-tree.");
    return QString();
}

// What makes no sense beside --verify-image; empty when it stands alone.
QString verify_mistake(const command_line& options)
{
    if (!options.verify_image)
        return QString();
    // --list-csv beside --verify-image is refused by listing_mistake. --overwrite, --password-file
    // and --manifest are refused by export_mistake, since they need the --export that is ruled out
    // here.
    if (options.jump || !options.files.isEmpty() || options.select || options.print_tree ||
        options.export_folder)
        return tr("--verify-image goes alone, without FILE, --jump, --select, --print-tree or "
                  "--export.");
    return QString();
}

// What makes no sense beside --recursive; empty when the options go together.
QString recursive_mistake(const command_line& options)
{
    if (!options.recursive)
        return QString();
    // Demanding --print-tree also keeps --recursive away from --export, --verify, --verify-image
    // and --list-csv, because the checks of those four refuse --print-tree.
    if (!options.print_tree)
        return tr("--recursive needs --print-tree.");
    if (options.jump || !options.files.isEmpty() || options.select)
        return tr("--recursive names its own PATH: not with --jump, FILE or --select.");
    return QString();
}

// What makes no sense beside --list-csv, or without it; empty when the options go together.
QString listing_mistake(const command_line& options)
{
    // Without --list-csv the only thing left to object to is --hashes, which would have no listing
    // to fill.
    if (!options.list_csv)
        return options.hashes ? tr("--hashes needs --list-csv.") : QString();
    if (!options.jump)
        return tr("--list-csv needs --jump: it lists what lies below PATH.");
    // --recursive need not be named: it requires --print-tree, which is refused here. Likewise
    // --overwrite, --password-file and --manifest fail later in export_mistake for want of
    // --export.
    if (options.enter || !options.files.isEmpty() || options.select || options.print_tree
        || options.export_folder || options.verify || options.verify_image)
        return tr("--list-csv goes with --jump and --hashes only.");
    return QString();
}

} // namespace

std::optional<command_line> parse_command_line(const QStringList& arguments, QString* error)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(tr("Browses storage objects through the Quarvel explorer."));
    // The help and version options are kept because parse() only records them; they are asked for
    // with isSet() below.
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    // This describes FILE for the help text only. The parser neither demands nor limits positional
    // arguments, so any number of them reaches result.files.
    parser.addPositionalArgument(
        tr("FILE"),
        tr("A local file or folder to open: the tree goes to it, and a file is entered."),
        tr("[FILE...]"));
    // The value name as third argument is what makes an option take a value; options declared
    // without one, such as --enter, are plain switches.
    const QCommandLineOption jump("jump", tr("Open the tree along PATH and select its row."),
                                  tr("PATH"));
    const QCommandLineOption enter("enter",
                                   tr("With --jump: show the row's contents as the tree."));
    const QCommandLineOption select(
        "select",
        tr("Select the row at OFFSET of storage space SPACE (decimal or 0x hexadecimal)."),
        tr("SPACE:OFFSET"));
    const QCommandLineOption verbose(
        "verbose",
        tr("Show every line of the log, routine ones too, and copy it to standard error."));
    const QCommandLineOption print_tree(
        "print-tree", tr("After --jump, the files and --select, print their outcome, the selected "
                         "rows and the top-level rows to standard output (tab-separated), then "
                         "quit. Needs no display and shows no dialog: a question gets its "
                         "default answer, which standard error names."));
    const QCommandLineOption recursive(
        "recursive",
        tr("With --print-tree: print every row below PATH (a local path, or one that leads into "
           "archives and images as --jump takes it), its folders read to their ends, instead "
           "of the tree: first \"jump\" and \"found\" or \"not found\", then one line per "
           "row, \"entry\" and these fields, tab-separated: the path below PATH, \"folder\" "
           "or \"file\", the size in bytes, the modified, accessed, changed and created times "
           "in UTC with nanoseconds, the mode as ls shows it, the user and group ids, the "
           "entry's number in its file system and its sequence, the state (deleted, encrypted, "
           "link, damaged) and a link's target. A value the source does not keep is empty; a backslash, "
           "tab, line break or other control character in a text is written as an escape "
           "(\\\\, \\t, \\n, \\r, \\xHH)."),
        tr("PATH"));
    const QCommandLineOption export_to(
        "export", tr("With --jump: export the row that PATH names into the existing folder DIR "
                     "(a folder as DIR/name with its contents; with --enter, everything inside "
                     "it) as the context menu's Export does, then quit. Shows no window or "
                     "dialog. The summary goes to standard output, each file left out with its "
                     "reason to standard error. Exit status 0 when everything was written, 1 "
                     "when something was left out or failed, 2 when nothing could be done."),
        tr("DIR"));
    const QCommandLineOption overwrite(
        "overwrite", tr("With --export: replace files that are already there; without it they "
                        "are kept and named as left out."));
    const QCommandLineOption password_file(
        "password-file",
        tr("With --export: answer the password prompts of encrypted archives and volumes with "
           "the first line of FILE; without it they are cancelled and the files named as left "
           "out."),
        tr("FILE"));
    const QCommandLineOption verify_image(
        "verify-image",
        tr("Read the whole media of the disk image that PATH names (an EWF set, say, or a row "
           "inside it) and compare it with the hashes that the image stores of it, then quit. "
           "Shows no window. What the image says of itself goes to standard output, one "
           "\"name<TAB>value\" a line, then the result in words. Exit status 0 when every stored "
           "hash matches, 1 when one does not, 2 when it cannot tell (no stored hash, the media "
           "unreadable)."),
        tr("PATH"));
    const QCommandLineOption manifest(
        "manifest",
        tr("With --export: also write the export's manifest into DIR, "
           "quarvel-manifest-<UTC time>.sha256 (for sha256sum -c there) and "
           "quarvel-manifest-<UTC time>.csv (each file and folder with its source, times, ids, "
           "extents and MD5, SHA-1 and SHA-256)."));
    const QCommandLineOption verify(
        "verify",
        tr("Read again every file that the export's manifest MANIFEST.csv names with digests, "
           "beside the manifest, and compare its MD5, SHA-1 and SHA-256. Each missing or "
           "changed file goes to standard error. Exit status 0 when all match, 1 when one does "
           "not, 2 when the manifest cannot be read."),
        tr("MANIFEST.csv"));
    const QCommandLineOption list_csv(
        "list-csv",
        tr("With --jump: write into FILE the listing of every row below PATH (the rows that "
           "--print-tree --recursive PATH prints) as the CSV file of an export's manifest, with "
           "the same header lines and columns and the digest columns empty, without exporting "
           "anything, then quit. Shows no window. Exit status 0 when the listing was written, "
           "2 when not."),
        tr("FILE"));
    const QCommandLineOption hashes(
        "hashes", tr("With --list-csv: read every file and fill in its MD5, SHA-1 and SHA-256."));
    // An option must be registered here before parse() runs, or the parser reports it as unknown.
    parser.addOptions({jump, enter, select, verbose, print_tree, recursive, export_to, overwrite,
                       password_file, manifest, verify, verify_image, list_csv, hashes});

    // parse() returns false for an unknown option or a missing value and leaves the report to the
    // caller, whereas process() would print the message and end the program itself.
    if (!parser.parse(arguments)) {
        *error = parser.errorText();
        return std::nullopt;
    }
    // showHelp() and showVersion() exit the program and do not return. They come before the
    // combinations are checked, so --help --enter prints the help instead of complaining about a
    // missing --jump.
    if (parser.isSet(help))
        parser.showHelp();
    if (parser.isSet(version))
        parser.showVersion();

    command_line result;
    // value() gives an empty string for an absent option, so isSet() decides whether the optional
    // is filled; otherwise "not given" and "given but empty" would look alike. When an option is
    // repeated, value() returns the last one.
    if (parser.isSet(jump))
        result.jump = parser.value(jump);
    result.enter = parser.isSet(enter);
    if (result.enter && !result.jump) {
        *error = tr("--enter needs --jump.");
        return std::nullopt;
    }
    result.files = parser.positionalArguments();
    if (parser.isSet(select)) {
        // An empty result means that the text is no position. It has to be an error here, because
        // an empty select would afterwards read as if --select had not been given.
        result.select = parse_position(parser.value(select));
        if (!result.select) {
            *error = tr("Not a position (SPACE:OFFSET): %1").arg(parser.value(select));
            return std::nullopt;
        }
    }
    result.verbose = parser.isSet(verbose);
    result.print_tree = parser.isSet(print_tree);
    if (parser.isSet(recursive))
        result.recursive = parser.value(recursive);
    if (parser.isSet(export_to))
        result.export_folder = parser.value(export_to);
    result.overwrite = parser.isSet(overwrite);
    if (parser.isSet(password_file))
        result.password_file = parser.value(password_file);
    if (parser.isSet(verify_image))
        result.verify_image = parser.value(verify_image);
    result.manifest = parser.isSet(manifest);
    if (parser.isSet(verify))
        result.verify = parser.value(verify);
    if (parser.isSet(list_csv))
        result.list_csv = parser.value(list_csv);
    result.hashes = parser.isSet(hashes);
    // The order of the four checks decides which message appears when several apply: --hashes
    // --overwrite is answered with "--hashes needs --list-csv.", and the missing --export is not
    // mentioned.
    if (const QString mistake = listing_mistake(result); !mistake.isEmpty()) {
        *error = mistake;
        return std::nullopt;
    }
    if (const QString mistake = recursive_mistake(result); !mistake.isEmpty()) {
        *error = mistake;
        return std::nullopt;
    }
    // This also catches leftovers of the listing check: --jump A --list-csv F --overwrite passes
    // listing_mistake and fails here, because --overwrite has no --export.
    if (const QString mistake = export_mistake(result); !mistake.isEmpty()) {
        *error = mistake;
        return std::nullopt;
    }
    if (const QString mistake = verify_mistake(result); !mistake.isEmpty()) {
        *error = mistake;
        return std::nullopt;
    }
    return result;
}
