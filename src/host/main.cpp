// quarvel: a main window around the Quarvel explorer, loaded from libqv_widget.so.
#include "command_line.h"
#include "main_window.h"
#include "tree_report.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>

namespace {

void print_line(FILE* stream, const QString& line)
{
    std::fputs((line + '\n').toUtf8().constData(), stream);
}

// Standard error always; a message box too, unless nobody could see it (offscreen, in tests) and
// a modal box would only hang the process.
void report_failure(const QString& reason, const QString& log, bool log_on_stderr)
{
    print_line(stderr, "quarvel: " + reason);
    if (!log_on_stderr && !log.isEmpty())
        print_line(stderr, log);
    const QString platform = QGuiApplication::platformName();
    if (platform == "offscreen" || platform == "minimal")
        return;
    QMessageBox box(QMessageBox::Critical, "Quarvel", reason);
    box.setDetailedText(log);
    box.exec();
}

// What the command line asks of the explorer, run once the window is up; with --print-tree the
// outcome and the tree go to standard output and the application quits.
void apply(const command_line& options, main_window& window)
{
    QStringList outcome;
    if (options.jump) {
        const bool found = window.jump(*options.jump, options.enter);
        outcome << QString("jump\t") + (found ? "found" : "not found");
    }
    if (options.select) {
        const bool found = window.select(*options.select);
        outcome << QString("select\t") + (found ? "found" : "nothing");
    }
    if (!options.print_tree)
        return;
    for (const QString& line : outcome + tree_report(window.centralWidget()))
        print_line(stdout, line);
    std::fflush(stdout);
    window.close();
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName("Quarvel");
    QApplication::setApplicationName("quarvel");

    QString error;
    const std::optional<command_line> options = parse_command_line(application.arguments(), &error);
    if (!options) {
        print_line(stderr, "quarvel: " + error);
        return 2;
    }

    main_window window(options->verbose);
    if (!window.create_explorer(&error)) {
        report_failure(error, window.log_text(), options->verbose);
        return 1;
    }
    window.show();
    QTimer::singleShot(0, &window, [&] { apply(*options, window); });
    return application.exec();
}
