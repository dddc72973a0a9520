// quarvel: a main window around the Quarvel explorer, loaded from libqv_widget.so.
#include "command_line.h"
#include "command_line_export.h"
#include "command_line_listing.h"
#include "command_line_verify.h"
#include "main_window.h"
#include "manifest_check.h"
#include "path_cleaning.h"
#include "print_line.h"
#include "system_time_zone.h"
#include "translations.h"
#include "tree_listing.h"
#include "tree_report.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>

namespace {

void set_names()
{
    QCoreApplication::setOrganizationName("Quarvel");
    QCoreApplication::setApplicationName("quarvel");
    QCoreApplication::setApplicationVersion(QUARVEL_VERSION);
}

// The command line read without a window system, so that --help, --version and mistakes need
// no display: QApplication aborts where there is none. Exits for --help and --version.
std::optional<command_line> read_command_line(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    set_names();
    install_translations(application);
    QString error;
    std::optional<command_line> options = parse_command_line(application.arguments(), &error);
    if (!options)
        print_line(stderr, "quarvel: " + error);
    return options;
}

// The installed theme icon where there is one; else the copy in the application's icons folder.
// The desktop file name lets a Wayland compositor find the menu entry and its icon.
void set_window_icon()
{
    // Outside a desktop that names its icon theme (a bare X server, say), Qt knows only hicolor,
    // which draws no file types: the files' icons then come from GNOME's theme where it is
    // installed (before quarvel's own pictures).
    QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
    const QIcon own(QCoreApplication::applicationDirPath() + QStringLiteral("/icons/quarvel-48.png"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("quarvel"), own));
    QGuiApplication::setDesktopFileName(QStringLiteral("quarvel"));
}

// --print-tree shows no window: without a display it draws offscreen. --export,
// --verify-image and --list-csv never draw at all, so they run offscreen wherever they are started.
void choose_platform(const command_line& options)
{
    if (options.export_folder || options.verify_image || options.list_csv)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    else if (options.print_tree && qEnvironmentVariableIsEmpty("DISPLAY")
             && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
             && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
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
    QMessageBox box(QMessageBox::Critical, QCoreApplication::translate("main", "Quarvel"), reason);
    box.setDetailedText(log);
    box.exec();
}

QString outcome_line(const char* kind, bool found, const char* yes, const char* no)
{
    return QString(kind) + '\t' + (found ? yes : no);
}

// --print-tree --recursive: PATH's contents become the tree, which is printed row by row.
void print_listing(const QString& path, main_window& window)
{
    const bool found = window.jump(clean_path(path, starting_folder()), /*enter=*/true);
    print_line(stdout, outcome_line("jump", found, "found", "not found"));
    if (found) {
        for (const qv::row_attributes& row : window.explorer()->tree_attributes())
            print_line(stdout, listing_line(row));
    }
    std::fflush(stdout);
    window.close();
}

// What the command line asks of the explorer, run once the window is up: the jump, then each
// file, then the selection; with --print-tree the outcome and the tree go to standard output
// and the application quits.
void apply(const command_line& options, main_window& window)
{
    if (options.recursive)
        return print_listing(*options.recursive, window);
    const QString base = starting_folder();
    QStringList outcome;
    if (options.jump) {
        const bool found = window.jump(clean_path(*options.jump, base), options.enter);
        outcome << outcome_line("jump", found, "found", "not found");
    }
    for (const QString& file : options.files) {
        const bool found = window.open_local(clean_path(file, base));
        outcome << outcome_line("jump", found, "found", "not found");
    }
    if (options.select) {
        const bool found = window.select(*options.select);
        outcome << outcome_line("select", found, "found", "nothing");
    }
    if (!options.print_tree)
        return;
    // The lines keep their fields whatever columns the user chose in the window.
    window.explorer()->set_shown_columns(0);
    for (const QString& line : outcome + tree_report(window.centralWidget()))
        print_line(stdout, line);
    std::fflush(stdout);
    window.close();
}

// --export: the export runs through the explorer of the window, which is never shown; the
// exit status is the export's.
int run_export(const command_line& options, main_window& window)
{
    const QString base = starting_folder();
    command_line_export exporting(
        window, export_request{clean_path(*options.jump, base), options.enter,
                               clean_path(*options.export_folder, base), options.overwrite,
                               options.password_file, options.manifest});
    QTimer::singleShot(0, &exporting, &command_line_export::start);
    return QApplication::exec();
}

} // namespace

int main(int argc, char* argv[])
{
    name_system_time_zone(); // before anything converts a time
    const std::optional<command_line> options = read_command_line(argc, argv);
    if (!options)
        return 2;
    if (options->verify) {
        // No window: the check reads files and prints.
        QCoreApplication application(argc, argv);
        set_names();
        install_translations(application);
        return verify_manifest(*options->verify);
    }
    choose_platform(*options);

    QApplication application(argc, argv);
    set_names();
    install_translations(application);
    set_window_icon();

    main_window window(options->verbose);
    QString error;
    if (!window.create_explorer(&error)) {
        report_failure(error, window.log_text(), options->verbose);
        // An export that could not even start did nothing; a verify could not tell.
        if (options->verify_image)
            return verify_unknown;
        if (options->list_csv)
            return 2;
        return options->export_folder ? export_impossible : 1;
    }
    if (options->print_tree || options->export_folder || options->verify_image
        || options->list_csv) {
        // Standard output keeps its lines for the outcome and the tree, or for the export's
        // summary; what was not asked is a remark about the run, beside the failures on
        // standard error.
        window.answer_unattended();
        QObject::connect(&window, &main_window::answered_unattended,
                         [](const QString& note) { print_line(stderr, "quarvel: " + note); });
    }
    if (options->export_folder)
        return run_export(*options, window);
    if (options->verify_image)
        return verify_image_at(window, clean_path(*options->verify_image, starting_folder()));
    if (options->list_csv) {
        const QString base = starting_folder();
        return list_csv_at(window, clean_path(*options->jump, base),
                           clean_path(*options->list_csv, base), options->hashes);
    }
    window.show();
    QTimer::singleShot(0, &window, [&] { apply(*options, window); });
    return application.exec();
}
