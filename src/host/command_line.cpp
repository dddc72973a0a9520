#include "command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("command_line", text);
}

} // namespace

std::optional<command_line> parse_command_line(const QStringList& arguments, QString* error)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(tr("Browses storage objects through the Quarvel explorer."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(
        tr("FILE"),
        tr("A local file or folder to open: the tree goes to it, and a file is entered."),
        tr("[FILE...]"));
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
    parser.addOptions({jump, enter, select, verbose, print_tree});

    if (!parser.parse(arguments)) {
        *error = parser.errorText();
        return std::nullopt;
    }
    if (parser.isSet(help))
        parser.showHelp();
    if (parser.isSet(version))
        parser.showVersion();

    command_line result;
    if (parser.isSet(jump))
        result.jump = parser.value(jump);
    result.enter = parser.isSet(enter);
    if (result.enter && !result.jump) {
        *error = tr("--enter needs --jump.");
        return std::nullopt;
    }
    result.files = parser.positionalArguments();
    if (parser.isSet(select)) {
        result.select = parse_position(parser.value(select));
        if (!result.select) {
            *error = tr("Not a position (SPACE:OFFSET): %1").arg(parser.value(select));
            return std::nullopt;
        }
    }
    result.verbose = parser.isSet(verbose);
    result.print_tree = parser.isSet(print_tree);
    return result;
}
