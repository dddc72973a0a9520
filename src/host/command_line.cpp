#include "command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>

std::optional<command_line> parse_command_line(const QStringList& arguments, QString* error)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QCoreApplication::translate("main", "Browses storage objects through the Quarvel explorer."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption jump(
        "jump", QCoreApplication::translate("main", "Open the tree along PATH and select its row."),
        "PATH");
    const QCommandLineOption enter(
        "enter", QCoreApplication::translate("main", "With --jump: show the row's contents as the tree."));
    const QCommandLineOption select(
        "select",
        QCoreApplication::translate(
            "main", "Select the row at OFFSET of storage space SPACE (decimal or 0x hexadecimal)."),
        "SPACE:OFFSET");
    const QCommandLineOption verbose(
        "verbose", QCoreApplication::translate("main", "Copy the log to standard error."));
    const QCommandLineOption print_tree(
        "print-tree",
        QCoreApplication::translate("main",
                                    "After --jump and --select, print their outcome, the selected "
                                    "rows and the top-level rows to standard output "
                                    "(tab-separated), then quit."));
    parser.addOptions({jump, enter, select, verbose, print_tree});

    if (!parser.parse(arguments)) {
        *error = parser.errorText();
        return std::nullopt;
    }
    if (parser.isSet(help))
        parser.showHelp();
    if (!parser.positionalArguments().isEmpty()) {
        *error = QCoreApplication::translate("main", "Unexpected argument: %1")
                     .arg(parser.positionalArguments().first());
        return std::nullopt;
    }

    command_line result;
    if (parser.isSet(jump))
        result.jump = parser.value(jump);
    result.enter = parser.isSet(enter);
    if (result.enter && !result.jump) {
        *error = QCoreApplication::translate("main", "--enter needs --jump.");
        return std::nullopt;
    }
    if (parser.isSet(select)) {
        result.select = parse_position(parser.value(select));
        if (!result.select) {
            *error = QCoreApplication::translate("main", "Not a position (SPACE:OFFSET): %1")
                         .arg(parser.value(select));
            return std::nullopt;
        }
    }
    result.verbose = parser.isSet(verbose);
    result.print_tree = parser.isSet(print_tree);
    return result;
}
