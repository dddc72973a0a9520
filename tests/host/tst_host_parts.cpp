// The host's own parts: reading positions, paths and the command line, the log pane joining the
// explorer's trace pieces into lines and leaving out routine ones, the history of places, the
// remembered columns, the filter of the rows, and the main window's commands against a stand-in
// explorer.
#include "command_line.h"
#include "log_filter.h"
#include "log_pane.h"
#include "main_window.h"
#include "open_dialog.h"
#include "path_cleaning.h"
#include "path_dialog.h"
#include "place_history.h"
#include "position.h"
#include "position_dialog.h"
#include "row_filter.h"
#include "system_time_zone.h"
#include "tree_columns.h"
#include "tree_report.h"

#include <qv/widget.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTextBlock>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QXmlStreamReader>
#include <QtTest>

#include <thread>

// QTest keeps the cells of a data table as meta types, so the optional column types are registered
// here, at global scope where the macro has to stand, and ahead of the first addColumn that names
// them.
Q_DECLARE_METATYPE(std::optional<position>)
Q_DECLARE_METATYPE(std::optional<QByteArray>)

class tst_host_parts : public QObject {
    Q_OBJECT

    QTranslator english_;

private slots:
    // Qt Test calls this slot by its name once before the tests, then runs the test slots in the
    // order declared here. A slot whose name ends in _data is no test of its own: it fills the
    // table from which its namesake fetches one row per run.
    void initTestCase();
    void translations_have_plural_forms();
    void positions_data();
    void positions();
    void command_lines_data();
    void command_lines();
    void manifest_command_lines();
    void manifest_choice_is_remembered();
    void bad_command_lines_data();
    void bad_command_lines();
    void position_dialog_takes_only_positions();
    void position_dialog_offers_the_spaces_data();
    void position_dialog_offers_the_spaces();
    void path_dialog_needs_a_path();
    void log_pane_joins_pieces_into_lines();
    void log_pane_takes_pieces_from_other_threads();
    void routine_log_lines_data();
    void routine_log_lines();
    void log_pane_hides_routine_lines_unless_verbose();
    void log_pane_keeps_the_technical_detail_for_verbose();
    void log_pane_collapses_repeated_lines();
    void log_pane_names_plugins_by_file_name_data();
    void log_pane_names_plugins_by_file_name();
    void filter_shows_matching_rows_data();
    void filter_shows_matching_rows();
    void filter_deselects_the_rows_it_hides();
    void filter_follows_rows_that_leave_and_return();
    void filter_box_in_the_window();
    void clean_paths_data();
    void clean_paths();
    void parent_paths_data();
    void parent_paths();
    void history_goes_back_and_forward();
    void escaped_fields_data();
    void escaped_fields();
    void system_time_zone_data();
    void system_time_zone();
    void columns_are_restored_data();
    void columns_are_restored();
    void column_widths_chosen_by_a_drag();
    void keys_move_through_places();
    void explorer_messages_reach_the_status_bar();
    void failed_jump_keeps_the_way_back();
    void back_to_a_place_gone_stays();
    void go_to_path_says_how_the_jump_ended_data();
    void go_to_path_says_how_the_jump_ended();
    void the_place_follows_the_current_row();
    void an_entered_row_is_a_place();
    void texts_are_german_data();
    void texts_are_german();
    void open_dialog_is_german();
};

namespace {

// Returns an optional and not a bare position because QTest wants a cell's type to match its
// column's exactly. Rows for refused texts stream an empty std::optional<position>() into the same
// column.
std::optional<position> at(unsigned int space, unsigned long long offset)
{
    return position{space, offset};
}

// Needs a dialog with a QDialogButtonBox that has an Ok button: both lookups give null otherwise,
// and the callers use the result without a check.
QPushButton* ok_button(const QDialog& dialog)
{
    return dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
}

// The dialog's line edits in the order of the form.
QList<QLineEdit*> fields(const QDialog& dialog)
{
    // The order comes from the object tree, so the indexes the tests use (0 for the space, 1 for
    // the offset) hold as long as the dialog creates its edits in that order.
    return dialog.findChildren<QLineEdit*>();
}

// Sends key events instead of calling setText, so that a validator or completer acts as it would
// for a user. The selection makes the first key replace the old text; with an empty text no key is
// pressed and the old text stays.
void retype(QLineEdit* field, const QString& text)
{
    field->selectAll();
    QTest::keyClicks(field, text);
}

// Whether one of the dialog's labels holds text.
bool dialog_says(const QDialog& dialog, const QString& text)
{
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        // A part of the label's text is enough, compared with case, so that a test can quote the
        // telling words and leave the rest of the sentence free to change.
        if (label->text().contains(text))
            return true;
    }
    return false;
}

// An explorer that finds the paths it is given and records each request as "jump PATH" or
// "enter PATH"; the current row of the tree beside it has the path that row_paths gives it.
class fake_explorer : public qv::widget {
    Q_OBJECT

public:
    // The paths are compared whole and as text, so /data/ would not be found where /data is
    // listed. Tests list them in the cleaned form that the window asks for.
    explicit fake_explorer(QStringList existing) : existing_(std::move(existing)) {}

    // Records the request before it decides, so failed jumps are on the list too. With /data as
    // the one existing path, a call for /data/x with enter adds "enter /data/x", keeps the outcome
    // in missing for last_jump and returns false; a call for /data keeps status 0 and returns
    // true.
    bool jump_to_path(const char* path, bool enter) override
    {
        const QString text = QString::fromUtf8(path);
        calls << (enter ? "enter " : "jump ") + text;
        last_ = existing_.contains(text) ? qv::jump_outcome{0, QString()} : missing;
        return last_.status == 0;
    }
    bool select_at(unsigned int, unsigned long long) override { return false; }
    // Recorded as a request of its own because the window reaches the place "/" by a reset and not
    // by a jump, as keys_move_through_places checks. The requests around it that no test here
    // observes get fixed empty or negative answers.
    void reset() override { calls << "reset"; }
    QList<qv::storage_space> storage_spaces() override { return {}; }
    bool export_selection() override { return false; }
    void set_export_folder(const QString&) override {}
    QList<qv::row_details> selected_details() override { return {}; }
    bool start_preview(unsigned int) override { return false; }
    void cancel_preview() override {}
    bool open_current() override { return false; }
    bool export_to(const QString&, bool) override { return false; }
    void set_unattended_password(const QString&) override {}
    QList<qv::image_fact> current_image_facts() override { return {}; }
    qv::image_verdict verify_image() override { return {2, QString()}; }
    void set_shown_columns(qv::optional_columns) override {}
    qv::optional_columns shown_columns() override { return 0; }
    QList<qv::row_attributes> selected_attributes() override { return {}; }
    QList<qv::row_attributes> tree_attributes() override { return {}; }
    void set_export_manifest(bool) override {}
    bool start_name_search(const QString&) override { return false; }
    void cancel_name_search() override {}
    qv::listing_outcome save_listing(const QString&, bool, bool) override { return {2, {}}; }
    bool current_has_data() override { return false; }
    std::optional<qv::file_hashes> current_file_hashes() override { return std::nullopt; }
    // Holds the outcome of the newest jump alone. When a jump fails the window sends the explorer
    // back to the old place, and that second jump overwrites this with a success, so the reason
    // for the failure has to be read before the way back.
    qv::jump_outcome last_jump() override { return last_; }
    // Finds the tree as a sibling, through the common parent, so both must be children of the
    // window's central widget. Without a parent, a tree or a current row, and for a row that
    // row_paths does not list, the result is an empty string: a row that no path leads to.
    QString current_path() override
    {
        const auto* tree = parent() ? parent()->findChild<QTreeWidget*>() : nullptr;
        return tree ? row_paths.value(tree->currentItem()) : QString();
    }

    // The file at path has gone: jumps there find nothing.
    void remove(const QString& path) { existing_.removeAll(path); }

    // Grows with each jump and reset until a test clears it. A test that compares the whole list
    // therefore clears it after its preparations, or uses window_fixture::press, which does so
    // itself.
    QStringList calls;
    // The items serve as keys and are not owned here; the tree owns them. An item has to be
    // entered before it becomes the current row, since the window asks for the path as it follows
    // the row.
    QHash<const QTreeWidgetItem*, QString> row_paths;
    // How a jump to a path that is not among the existing ones ends.
    qv::jump_outcome missing{1, QString()};

signals:
    // As the real explorer's: a line for the status bar.
    void status_message(const QString& text);

private:
    // The one source of truth for whether a jump succeeds; remove takes paths out while a window
    // is running.
    QStringList existing_;
    qv::jump_outcome last_{0, QString()};
};

// A main window driving a fake explorer that finds existing, shown and active so that its
// shortcuts work.
struct window_fixture {
    // Setting the parent hands the explorer to the window and must come before attach_explorer
    // gets to work with it. activateWindow just asks the window system for the focus, so a test
    // that presses keys first waits with qWaitForWindowActive; shortcuts do not fire in an
    // inactive window.
    explicit window_fixture(const QStringList& existing)
        : explorer(new fake_explorer(existing))
    {
        explorer->setParent(window.centralWidget());
        window.attach_explorer(explorer);
        window.show();
        window.activateWindow();
    }

    // Presses keys and returns the requests they made of the explorer.
    QStringList press(const QKeySequence& keys)
    {
        // Cleared here so that the result holds the requests of these keys and none from earlier
        // steps. An empty result is meaningful as well: it shows that a key had nowhere to go.
        explorer->calls.clear();
        QTest::keySequence(&window, keys);
        return explorer->calls;
    }

    // The window owns the explorer through its central widget, so the pointer below is valid for
    // as long as the window lives and must not be deleted by a test.
    main_window window{false};
    fake_explorer* explorer;
};

// The texts a user reads in widget: window and menu titles, actions, labels, check boxes and
// placeholders (Qt's own buttons are left to Qt's translation).
QStringList user_texts(const QWidget& widget)
{
    // Collects the texts kind by kind in a fixed order, so that two widgets built by the same code
    // give lists that can be compared index by index. The result holds copies, which outlive the
    // widget.
    QStringList texts{widget.windowTitle()};
    for (const QAction* action : widget.findChildren<QAction*>())
        texts << action->text();
    for (const QMenu* menu : widget.findChildren<QMenu*>())
        texts << menu->title();
    for (const QLabel* label : widget.findChildren<QLabel*>())
        texts << label->text();
    for (const QCheckBox* box : widget.findChildren<QCheckBox*>())
        texts << box->text();
    for (const QLineEdit* field : widget.findChildren<QLineEdit*>())
        texts << field->placeholderText();
    // Separators and fields without a placeholder contribute empty strings that say nothing about
    // the translation. A text that were empty in one language alone would shift the later ones,
    // which is why texts_are_german compares the lengths before it pairs the entries.
    texts.removeAll(QString());
    return texts;
}

using widget_maker = std::function<std::unique_ptr<QWidget>()>;

} // namespace

// A fake explorer that announces entered rows as the real one does, by its place_entered signal.
class entering_explorer : public fake_explorer {
    Q_OBJECT

public:
    using fake_explorer::fake_explorer;

signals:
    // Declared here and not in fake_explorer so that tests can attach an explorer with the signal
    // and one without it; the window has to work with both.
    void place_entered(const QString& path);
};

// A fake explorer that writes manifests: it hears the choice the host kept, and tells the
// user's own by export_manifest_chosen, as the real one does.
class manifest_explorer : public fake_explorer {
    Q_OBJECT

public:
    using fake_explorer::fake_explorer;
    // Called by the window and not by the test: it keeps what the window passes on, so a test can
    // see whether and with what value the choice arrived.
    void set_export_manifest(bool write) override { manifest = write; }

    // Empty until the window has passed a choice on, which tells "was told false" from "was told
    // nothing".
    std::optional<bool> manifest;

signals:
    // Emitted by a test in the user's place. The window is expected to store the value at once,
    // since the next window reads it.
    void export_manifest_chosen(bool write);
};

// Has to follow the anonymous namespace, because the macro works at global scope alone. The column
// of texts_are_german_data holds values of this type.
Q_DECLARE_METATYPE(widget_maker)

void tst_host_parts::initTestCase()
{
    // The main window reads and writes its settings: keep them away from the user's.
    QStandardPaths::setTestModeEnabled(true);
    // Settings written by an earlier run would still be there in test mode as well.
    // manifest_choice_is_remembered, for one, expects its first window to find no stored choice.
    QSettings().clear();
    // The English plural forms, which the program loads for every language without a file.
    QVERIFY(english_.load("quarvel", QUARVEL_TRANSLATIONS));
    // The translator is a member because installTranslator takes no ownership and a destroyed
    // translator takes its texts with it. Qt searches the translator installed last first, so the
    // German tests can put theirs on top of this one and remove it again.
    QCoreApplication::installTranslator(&english_);
}

namespace {

// One message of a translation file. Its context and source together identify it, since the same
// source text may occur in several contexts; numerus tells whether forms holds plural forms or one
// plain translation.
struct ts_message {
    QString context;
    QString source;
    bool numerus = false;
    QStringList forms; // the translation, or its plural forms
};

// Reads the file as a stream and fills the last message of the list as its parts come by. A file
// that cannot be opened and one that is not well formed both give an empty list, which
// translations_have_plural_forms reports as a failure.
QList<ts_message> read_ts(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<ts_message> messages;
    QString context;
    QXmlStreamReader xml(&file);
    // atEnd is true after a parse error as well, so a broken file ends the loop instead of holding
    // it; the error is looked at after the loop.
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        // The context's name comes before its messages and stays in force until the next name. The
        // translation element of a plural message is passed over because it contains elements, on
        // which readElementText would stop with an error; its numerusform children are read one by
        // one instead. Elements ahead of the first message are skipped, as there is nothing to
        // fill yet.
        if (xml.name() == u"name")
            context = xml.readElementText();
        else if (xml.name() == u"message")
            messages << ts_message{context, {}, xml.attributes().value("numerus") == u"yes", {}};
        else if (messages.isEmpty())
            continue;
        else if (xml.name() == u"source")
            messages.last().source = xml.readElementText();
        else if (xml.name() == u"numerusform"
                 || (xml.name() == u"translation" && !messages.last().numerus))
            messages.last().forms << xml.readElementText();
    }
    // What was read before an error is dropped, so that half a file cannot pass for a complete one
    // with fewer messages.
    return xml.hasError() ? QList<ts_message>{} : messages;
}

// Gives the distinct placeholders in sorted order, so that a translation may move or repeat them:
// "%2 of %L1, %2" and "%L1: %2" both give %2 and %L1. The forms with and without L count as
// different, since L asks for the number in the locale's style.
QStringList placeholders(const QString& text)
{
    QStringList found;
    const QRegularExpression placeholder(QStringLiteral("%L?[1-9n]"));
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(text))
        found << match.captured();
    found.removeDuplicates();
    found.sort();
    return found;
}

} // namespace

// A text that shows a count has the plural forms of every language it is translated into, each
// with the source's placeholders (the singular may say "one" in words instead of the count).
void tst_host_parts::translations_have_plural_forms()
{
    const QDir folder(QUARVEL_TS_FOLDER);
    const QStringList files = folder.entryList({"*.ts"}, QDir::Files);
    // Guards against a wrong folder: with no files in the list the loop below would not run at all
    // and the test would pass without having looked at anything.
    QVERIFY(files.contains("quarvel_de.ts") && files.contains("qv_widget_de.ts"));
    for (const QString& name : files) {
        const QList<ts_message> messages = read_ts(folder.filePath(name));
        QVERIFY2(!messages.isEmpty(), qPrintable(name));
        // Stays empty for a German file, whose messages are not compared with themselves. For
        // another file it is filled from its German counterpart: quarvel.ts becomes quarvel_de.ts
        // by the replacement below.
        QSet<QString> german_counts;
        if (!name.endsWith("_de.ts")) {
            // Every count in English is also counted in German.
            QString german = name;
            german.replace(".ts", "_de.ts");
            // A German file that cannot be read leaves the set empty, and then the first count in
            // the other file fails the test with its own text in the message.
            for (const ts_message& message : read_ts(folder.filePath(german)))
                if (message.numerus)
                    german_counts << message.context + '|' + message.source;
        }
        for (const ts_message& message : messages) {
            const QString where = name + ": " + message.source;
            const bool counts = message.source.contains(QRegularExpression("%L?n"));
            // Works in both directions: a source with %n or %Ln has to be marked as plural, and a
            // message marked as plural has to show its count.
            QVERIFY2(message.numerus == counts, qPrintable(where));
            if (!counts)
                continue;
            // Checked before first() and last() are used below, which need a list that is not
            // empty. QCOMPARE returns from the test when it fails, so those lines are not reached
            // with too few forms.
            QCOMPARE(message.forms.size(), 2); // singular and plural, in German and English
            // The plural form has to carry the count as well, so here the placeholders are
            // compared with none left out.
            QVERIFY2(placeholders(message.forms.last()) == placeholders(message.source),
                     qPrintable(where));
            QStringList singular = placeholders(message.source);
            // Taking out %n and %Ln on both sides leaves the count optional in the singular and
            // the rest required. For the source "%n of %1 rows" and the singular "one of %1 rows"
            // both lists end as %1 and match; a singular without %1 would fail.
            singular.removeIf([](const QString& p) { return p.endsWith('n'); });
            QStringList in_singular = placeholders(message.forms.first());
            in_singular.removeIf([](const QString& p) { return p.endsWith('n'); });
            QVERIFY2(in_singular == singular, qPrintable(where));
            if (!name.endsWith("_de.ts"))
                QVERIFY2(german_counts.contains(message.context + '|' + message.source),
                         qPrintable("not counted in German: " + where));
        }
    }
}

void tst_host_parts::positions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<position>>("expected");

    QTest::newRow("decimal") << "3:4096" << at(3, 4096);
    QTest::newRow("hexadecimal") << "0x10:0X1f" << at(16, 31);
    // Reading numbers with C's automatic base would take 010 as octal and give 8; a zero in front
    // must not change the value.
    QTest::newRow("leading zero is decimal") << "010:0010" << at(10, 10);
    // Blanks are dropped around a part but not accepted within one, as the row "blank after 0x"
    // shows.
    QTest::newRow("blanks around parts") << " 1 : 2 " << at(1, 2);
    // The limits are those of the two fields, 32 bits for the space and 64 bits for the offset.
    // The rows "space too large" and "offset too large" are one above them and have to be refused,
    // not wrapped round to 0.
    QTest::newRow("largest") << "4294967295:18446744073709551615"
                             << at(4294967295u, 18446744073709551615ull);
    QTest::newRow("largest hexadecimal") << "0xffffffff:0xffffffffffffffff"
                                         << at(4294967295u, 18446744073709551615ull);
    QTest::newRow("space too large") << "4294967296:0" << std::optional<position>();
    QTest::newRow("offset too large") << "0:18446744073709551616" << std::optional<position>();
    // A part consists of digits, after 0x where it is hexadecimal; a sign is refused in the space
    // and in the offset alike.
    QTest::newRow("negative") << "-1:0" << std::optional<position>();
    QTest::newRow("plus sign") << "1:+2" << std::optional<position>();
    QTest::newRow("bare 0x") << "0x:1" << std::optional<position>();
    // Letters do not switch the base by themselves, so ff needs its 0x. Guessing would make 10
    // ambiguous.
    QTest::newRow("hex digits without 0x") << "1:ff" << std::optional<position>();
    QTest::newRow("blank after 0x") << "0x 1:1" << std::optional<position>();
    QTest::newRow("no offset") << "1" << std::optional<position>();
    QTest::newRow("empty offset") << "1:" << std::optional<position>();
    QTest::newRow("three parts") << "1:2:3" << std::optional<position>();
}

void tst_host_parts::positions()
{
    QFETCH(QString, text);
    QFETCH(std::optional<position>, expected);

    const std::optional<position> parsed = parse_position(text);
    // Compared first, because the lines below look into parsed whenever a value is expected; on a
    // mismatch the test ends here.
    QCOMPARE(parsed.has_value(), expected.has_value());
    if (expected) {
        QCOMPARE(parsed->space, expected->space);
        QCOMPARE(parsed->offset, expected->offset);
    }
}

void tst_host_parts::command_lines_data()
{
    QTest::addColumn<QStringList>("arguments");
    // A null string stands for no --jump at all and an empty one for --jump with an empty path.
    // command_lines tells them apart with isNull.
    QTest::addColumn<QString>("jump");
    QTest::addColumn<bool>("enter");
    // Says whether a position was given, not which one; the parsing of positions has its own
    // table.
    QTest::addColumn<bool>("select");
    QTest::addColumn<bool>("verbose");
    QTest::addColumn<QStringList>("files");

    QTest::newRow("nothing") << QStringList{} << QString() << false << false << false
                             << QStringList{};
    QTest::newRow("everything")
        << QStringList{"--jump", "/a b", "--enter", "--select", "0x1:2", "--verbose", "c"}
        << "/a b" << true << true << true << QStringList{"c"};
    // The literal "" becomes a string that is empty but not null, so the row expects jump to hold
    // a value.
    QTest::newRow("empty path is a path") << QStringList{"--jump", ""} << "" << false << false
                                          << false << QStringList{};
    // The parser neither resolves .. or ~ nor drops a slash at the end; that is left to
    // clean_path. An option between the files is still taken as an option.
    QTest::newRow("files as typed") << QStringList{"../x", "/a b/", "--verbose", "~"} << QString()
                                    << false << false << true << QStringList{"../x", "/a b/", "~"};
}

// The manifest's check box as the user left it is the next window's.
void tst_host_parts::manifest_choice_is_remembered()
{
    // The order of the two values matters. The first window finds nothing stored and has to pass
    // on false, then true is chosen; the second window has to pass on that true, then false is
    // chosen. Each window is gone before the next one is built, so the value can travel through
    // the settings alone.
    for (const bool chosen : {true, false}) {
        main_window window{false};
        auto* explorer = new manifest_explorer(QStringList{});
        explorer->setParent(window.centralWidget());
        window.attach_explorer(explorer);
        // Checked straight after attach_explorer, so the window has to pass the kept choice on
        // while attaching and not at the first export.
        QCOMPARE(explorer->manifest, std::optional<bool>(!chosen));
        emit explorer->export_manifest_chosen(chosen);
    }
    // Leaves no choice behind for the tests that build windows after this one.
    QSettings().remove("export_manifest");
}

// --manifest goes with --export, --verify alone.
void tst_host_parts::manifest_command_lines()
{
    QString error;
    const std::optional<command_line> exporting = parse_command_line(
        {"quarvel", "--jump", "/a", "--export", "/b", "--manifest"}, &error);
    // On a refused command line the parser's own message goes into the test's report; the lines
    // below may then rely on a value being there.
    QVERIFY2(exporting, qPrintable(error));
    QVERIFY(exporting->manifest);
    QVERIFY(!exporting->verify);
    const std::optional<command_line> verifying =
        parse_command_line({"quarvel", "--verify", "out/m.csv"}, &error);
    QVERIFY2(verifying, qPrintable(error));
    // The manifest's path stays relative, as typed, like the file arguments in command_lines_data.
    QCOMPARE(verifying->verify, std::optional<QString>("out/m.csv"));
    QVERIFY(!verifying->manifest);
}

void tst_host_parts::command_lines()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, jump);
    QFETCH(bool, enter);
    QFETCH(bool, select);
    QFETCH(bool, verbose);
    QFETCH(QStringList, files);

    QString error;
    // The parser expects the program's name in front, as QCoreApplication::arguments delivers it;
    // the rows leave it out.
    const std::optional<command_line> options =
        parse_command_line(QStringList{"quarvel"} + arguments, &error);
    QVERIFY2(options, qPrintable(error));
    // The presence is compared first and the path just where there is one, so an empty path and no
    // path cannot pass for each other.
    QCOMPARE(options->jump.has_value(), !jump.isNull());
    if (options->jump)
        QCOMPARE(*options->jump, jump);
    QCOMPARE(options->enter, enter);
    QCOMPARE(options->select.has_value(), select);
    QCOMPARE(options->verbose, verbose);
    QCOMPARE(options->files, files);
}

void tst_host_parts::bad_command_lines_data()
{
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("enter without jump") << QStringList{"--enter"};
    QTest::newRow("bad position") << QStringList{"--select", "1:x"};
    QTest::newRow("jump without path") << QStringList{"--jump"};
    // A mistyped option has to be refused; taken for a file name, it would open the wrong thing
    // without a word.
    QTest::newRow("unknown option") << QStringList{"--jmup", "/"};
    // The jump is present, so the absent --export is the one thing wrong in this row.
    QTest::newRow("manifest without export") << QStringList{"--jump", "/a", "--manifest"};
    // The export part is complete in itself, so the refusal comes from combining it with --verify.
    QTest::newRow("verify with an export")
        << QStringList{"--verify", "m.csv", "--jump", "/a", "--export", "/b"};
    QTest::newRow("verify with files") << QStringList{"--verify", "m.csv", "c"};
    QTest::newRow("verify without manifest") << QStringList{"--verify"};
}

void tst_host_parts::bad_command_lines()
{
    QFETCH(QStringList, arguments);

    QString error;
    // The parser has to leave a message as well as refuse: with an empty one the user would see
    // the program end without a reason.
    QVERIFY(!parse_command_line(QStringList{"quarvel"} + arguments, &error));
    QVERIFY(!error.isEmpty());
}

void tst_host_parts::position_dialog_takes_only_positions()
{
    // With no spaces to offer, the dialog shows a hint and a plain field for the space. The given
    // position fills both fields in decimal.
    position_dialog dialog(position{2, 512}, {}, nullptr);
    QVERIFY(dialog_says(dialog, "No storage positions are known yet"));
    const QList<QLineEdit*> edits = fields(dialog);
    QCOMPARE(edits.size(), 2);
    QCOMPARE(edits[0]->text(), QString("2"));
    QCOMPARE(edits[1]->text(), QString("512"));

    // Walks Ok through off and on for both fields. 0x1g has a digit that is not hexadecimal, 0x1f
    // is 31, and 4294967296 is one more than the space can hold. The offset typed before is still
    // valid when the space is corrected to 7, so the value at the end is 7 and 31.
    retype(edits[1], "0x1g");
    QVERIFY(!ok_button(dialog)->isEnabled());
    retype(edits[1], "0x1f");
    QVERIFY(ok_button(dialog)->isEnabled());
    retype(edits[0], "4294967296");
    QVERIFY(!ok_button(dialog)->isEnabled());
    retype(edits[0], "7");
    QVERIFY(ok_button(dialog)->isEnabled());
    QCOMPARE(dialog.value().space, 7u);
    QCOMPARE(dialog.value().offset, 31ull);
}

void tst_host_parts::position_dialog_offers_the_spaces_data()
{
    QTest::addColumn<unsigned int>("initial");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<unsigned int>("space");

    // The initial space is looked up among the entries: 4 is one of them and is shown with its
    // path, while 9 is not and gives way to the first entry, so the dialog does not open on a
    // space that has no rows.
    QTest::newRow("the space used last") << 4u << QString::fromUtf8("4 — /d/a.img/b.img") << 4u;
    QTest::newRow("a space without rows gives way to the first")
        << 9u << QString::fromUtf8("1 — /d/a.img") << 1u;
}

// The entries fill the space field, and a typed number is taken as well.
void tst_host_parts::position_dialog_offers_the_spaces()
{
    QFETCH(unsigned int, initial);
    QFETCH(QString, shown);
    QFETCH(unsigned int, space);

    // With spaces known, the field is an editable combo box whose entries show number and path.
    // Its value is read from the text, which may be an entry or a number typed by the user.
    const QList<qv::storage_space> spaces{{1, "/d/a.img"}, {4, "/d/a.img/b.img"}};
    position_dialog dialog(position{initial, 16}, spaces, nullptr);
    QVERIFY(!dialog_says(dialog, "No storage positions"));
    auto* field = dialog.findChild<QComboBox*>();
    QVERIFY(field);
    QCOMPARE(field->count(), 2);
    QCOMPARE(field->currentText(), shown);
    QCOMPARE(dialog.value().space, space);
    QCOMPARE(dialog.value().offset, 16ull);

    field->setCurrentIndex(1);
    QCOMPARE(dialog.value().space, 4u);
    // "1" is also the beginning of the entry "1 — /d/a.img". If the box completed the text,
    // further typing would no longer give the number the user meant.
    retype(field->lineEdit(), "1");
    QCOMPARE(field->currentText(), QString("1")); // not completed to an entry
    QCOMPARE(dialog.value().space, 1u);
    // 7 is not among the offered spaces and still counts: the entries are a help and no limit.
    retype(field->lineEdit(), "0x7");
    QCOMPARE(dialog.value().space, 7u);
    // Begins like the second entry but is neither that entry nor a number. Taking the 4 in front
    // for the space would accept a text the user has not finished.
    field->setEditText(QString::fromUtf8("4 — elsewhere")); // keyClicks types Latin-1 only
    QVERIFY(!ok_button(dialog)->isEnabled());
}

void tst_host_parts::path_dialog_needs_a_path()
{
    // An empty path leaves Ok disabled from the start. The second argument is the initial state of
    // the check box, which the click at the end turns round.
    path_dialog dialog(QString(), true, "/base", nullptr);
    QVERIFY(!ok_button(dialog)->isEnabled());
    QTest::keyClicks(fields(dialog)[0], "/usr/share");
    QVERIFY(ok_button(dialog)->isEnabled());
    QCOMPARE(dialog.path(), QString("/usr/share"));
    QVERIFY(dialog.enter());
    // The dialog's one check box is found by its type, so a second one in the dialog could make
    // this click hit the wrong box.
    dialog.findChild<QCheckBox*>()->click();
    QVERIFY(!dialog.enter());
}

void tst_host_parts::log_pane_joins_pieces_into_lines()
{
    log_pane pane(false, nullptr);
    // The pieces break in the middle of a word, carry two lines at once and split the two bytes of
    // é between them. Bytes therefore have to be joined up to the line's end before they are
    // decoded; decoding piece by piece would spoil the é.
    for (const char* piece : {"plugin: ", "first\n", "sec", "ond\nthird\n", "caf\xc3", "\xa9\n", "open"})
        pane.trace(piece);
    QCOMPARE(pane.text(), QString::fromUtf8("plugin: first\nsecond\nthird\ncaf\xc3\xa9\nopen"));

    auto* view = pane.findChild<QPlainTextEdit*>();
    QVERIFY(view);
    QVERIFY(view->isReadOnly());
    // The raw text has five lines by now, the last one being "open"; the view waits for its line
    // end and has four blocks.
    QCOMPARE(view->blockCount(), 4); // the unfinished line is not shown yet
}

void tst_host_parts::log_pane_takes_pieces_from_other_threads()
{
    log_pane pane(false, nullptr);
    std::thread worker([&pane] { pane.trace("from the worker\n"); });
    // Joined before the check, so the worker is done with the reference to pane whatever the check
    // finds.
    worker.join();
    // A widget may be changed in its own thread alone, so the line can arrive later through the
    // event loop. QTRY_COMPARE keeps events running and repeats the comparison until it holds or
    // its time is up.
    QTRY_COMPARE(pane.text(), QString("from the worker"));
}

void tst_host_parts::routine_log_lines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("routine");

    // Plug-in loading, folder reading, jump echoes and exception traces are for the log's verbose
    // form. What tells a user that something did not work is not routine, even where it comes from
    // the same source.
    QTest::newRow("plug-in loaded") << "loaded plugin /app/plugins/localfs.so" << true;
    QTest::newRow("plug-in unloaded") << "unloaded plugin /app/plugins/localfs.so" << true;
    QTest::newRow("folder read") << "/app/plugins/localfs.so> plugin_item::children: item returns "
                                    "children" << true;
    QTest::newRow("entered") << "/app/plugins/disk.so> plugin_item::children: enter operation "
                                "succeeded" << true;
    // The two jump rows share their beginning, so the function's name alone does not decide: a
    // path after it is an echo, the refusal is news.
    QTest::newRow("jump echo") << "widget_impl::jump_to_path: /usr/share" << true;
    QTest::newRow("jump refused") << "widget_impl::jump_to_path: refused while an operation of "
                                     "the explorer runs" << false;
    QTest::newRow("exception trace") << "Exception in qv/widget/lvi.cpp(40): bad time" << true;
    QTest::newRow("failure in words") << "/x/a.bin: the disk is full." << false;
    // The plug-in's prefix is the same as in the row "folder read"; the words after it make the
    // difference.
    QTest::newRow("unreadable folder") << "/app/plugins/localfs.so> cannot list /root: "
                                          "Permission denied" << false;
    QTest::newRow("plug-in report") << "/app/plugins/archive.so> archive: no password given for "
                                       "a.zip" << false;
    // The pattern has to stand at its place in the line, or a failure that quotes such words would
    // vanish from the view.
    QTest::newRow("routine words later in a line") << "cannot open x: loaded plugin " << false;
}

void tst_host_parts::routine_log_lines()
{
    QFETCH(QString, line);
    QFETCH(bool, routine);
    QCOMPARE(is_routine_log_line(line), routine);
}

void tst_host_parts::log_pane_hides_routine_lines_unless_verbose()
{
    log_pane pane(false, nullptr);
    pane.trace("loaded plugin /p/localfs.so\n");
    // One line in two pieces, neither of which has both the prefix and the message. Whether a line
    // is routine can be judged when its end has come.
    pane.trace("/p/localfs.so> ");
    pane.trace("plugin_item::children: item returns children\n");
    pane.trace("/p/localfs.so> cannot list /root: Permission denied\n");
    auto* view = pane.findChild<QPlainTextEdit*>();
    QCOMPARE(view->toPlainText(), QString("localfs.so> cannot list /root: Permission denied"));

    pane.set_verbose(true);
    // Switching to verbose brings back the lines received before, in their old order, so the pane
    // has to keep the lines it hides.
    QCOMPARE(view->blockCount(), 3);
    QCOMPARE(view->toPlainText(), QString("loaded plugin localfs.so\n"
                                          "localfs.so> plugin_item::children: item returns children\n"
                                          "localfs.so> cannot list /root: Permission denied"));
    pane.trace("widget_impl::jump_to_path: /x\n");
    QCOMPARE(view->blockCount(), 4);

    pane.set_verbose(false);
    QCOMPARE(view->blockCount(), 1);
    // Four lines joined by three line breaks; text() puts none after the last line.
    QCOMPARE(pane.text().count('\n'), 3); // the failure report still has every line
}

// A failure shows in words; its trace, with the source location and the error number, only
// in the verbose log.
void tst_host_parts::log_pane_keeps_the_technical_detail_for_verbose()
{
    log_pane pane(false, nullptr);
    // The trace and the sentence below it tell of the same failure. The first is routine by its
    // beginning, the second stays in view for the user.
    pane.trace("Exception in qv/widget/widget.cpp(294): export_file_win32: writing to file "
               "failed, Win32 error: 112\n");
    pane.trace("/out/a.bin: it could not be written: the disk is full.\n");
    auto* view = pane.findChild<QPlainTextEdit*>();
    QCOMPARE(view->toPlainText(), QString("/out/a.bin: it could not be written: the disk is full."));
    pane.set_verbose(true);
    QCOMPARE(view->toPlainText(),
             QString("Exception in qv/widget/widget.cpp(294): export_file_win32: writing to file "
                     "failed, Win32 error: 112\n"
                     "/out/a.bin: it could not be written: the disk is full."));
}

// A line that comes again at once is counted below it; routine lines that are not shown do
// not end a run. The pane's text keeps every line.
void tst_host_parts::log_pane_collapses_repeated_lines()
{
    log_pane pane(false, nullptr);
    auto* view = pane.findChild<QPlainTextEdit*>();
    pane.trace("/p/archive.so> archive: bad block\n");
    pane.trace("/p/archive.so> archive: bad block\n");
    QCOMPARE(view->toPlainText(), QString("archive.so> archive: bad block\n… repeated once"));
    // Two lines came before the loop and 55 come in it, which makes 57, the first and 56 repeats.
    // The loading lines between them are hidden here and so do not break the run.
    for (int i = 0; i < 55; ++i) {
        pane.trace("/p/archive.so> archive: bad block\n");
        pane.trace("loaded plugin /p/x.so\n");
    }
    QCOMPARE(view->toPlainText(),
             QString("archive.so> archive: bad block\n… repeated 56 times"));
    // A different line that is shown ends the run, so the archive's line after it starts afresh
    // instead of raising the old count. The view then holds the line, its count, the disk's line
    // and the archive's line again: four blocks.
    pane.trace("/p/disk.so> disk: other\n");
    pane.trace("/p/archive.so> archive: bad block\n");
    QCOMPARE(view->blockCount(), 4);
    QCOMPARE(view->document()->lastBlock().text(), QString("archive.so> archive: bad block"));
    // The raw text has the 57 lines of the run and the one after it, with full paths and without
    // the count line, which belongs to the view.
    QCOMPARE(pane.text().count("/p/archive.so> archive: bad block"), 58);
}

void tst_host_parts::log_pane_names_plugins_by_file_name_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("shown");

    QTest::newRow("a plug-in's line") << "/usr/lib/quarvel/plugins/disk.so> tsk: bad superblock"
                                      << "disk.so> tsk: bad superblock";
    QTest::newRow("in a sub-folder") << "/app/plugins/more/zip.so> x" << "zip.so> x";
    QTest::newRow("loading") << "loaded plugin /app/plugins/localfs.so"
                             << "loaded plugin localfs.so";
    // The shortening is tied to the places where the log names a plug-in: in front of the > at the
    // start, or after "loaded plugin". Elsewhere a path is part of the message and the user may
    // need it whole.
    QTest::newRow("a path later in the line")
        << "cannot list /app/plugins/x.so> y" << "cannot list /app/plugins/x.so> y";
    QTest::newRow("no library") << "/data/a.txt> b" << "/data/a.txt> b";
}

void tst_host_parts::log_pane_names_plugins_by_file_name()
{
    QFETCH(QString, line);
    QFETCH(QString, shown);
    log_pane pane(true, nullptr);
    // The row "loading" is a routine line and would otherwise not be in the view at all.
    pane.set_verbose(true);
    pane.trace((line + '\n').toUtf8().constData());
    QCOMPARE(pane.findChild<QPlainTextEdit*>()->toPlainText(), shown);
    // Shortening is a matter of the view; the text kept for a report has the line as it came.
    QCOMPARE(pane.text(), line);
}

namespace {

// Alpha.txt, beta.TXT, docs/{readme.md, alpha-notes}, [x] box, gamma.bin, the folder closed.
void add_filter_rows(QTreeWidget& tree)
{
    // The four files come first, so that tests reach docs as topLevelItem(4), with readme.md as
    // its child 0 and alpha-notes as child 1. The tree has seven rows in all, the total that the
    // counts refer to.
    for (const char* name : {"Alpha.txt", "beta.TXT", "[x] box", "gamma.bin"})
        new QTreeWidgetItem(&tree, QStringList{name});
    auto* docs = new QTreeWidgetItem(&tree, QStringList{"docs"});
    new QTreeWidgetItem(docs, QStringList{"readme.md"});
    new QTreeWidgetItem(docs, QStringList{"alpha-notes"});
}

// The rows not hidden, each named by its path in the tree.
QStringList unhidden_rows(QTreeWidget& tree)
{
    QStringList shown;
    // The iterator goes depth first, a folder ahead of its contents, and visits the children of
    // closed folders too. isHidden is the row's own mark: a child under a hidden folder would
    // still be listed, so a filter has to hide it as well to give an empty list.
    for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
        if ((*it)->isHidden())
            continue;
        QString path = (*it)->text(0);
        for (const QTreeWidgetItem* up = (*it)->parent(); up; up = up->parent())
            path.prepend(up->text(0) + '/');
        shown << path;
    }
    return shown;
}

} // namespace

void tst_host_parts::filter_shows_matching_rows_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<int>("matching");

    const QStringList all{"Alpha.txt", "beta.TXT", "[x] box", "gamma.bin",
                          "docs",      "docs/readme.md", "docs/alpha-notes"};
    QTest::newRow("empty") << "" << all << 7;
    // docs stays visible to lead to alpha-notes but does not match itself, so three rows are shown
    // and two are counted.
    QTest::newRow("any case, the folder above a match")
        << "ALPHA" << QStringList{"Alpha.txt", "docs", "docs/alpha-notes"} << 2;
    QTest::newRow("part of a name") << "txt" << QStringList{"Alpha.txt", "beta.TXT"} << 2;
    QTest::newRow("star") << "*.md" << QStringList{"docs", "docs/readme.md"} << 1;
    QTest::newRow("question mark") << "b?ta" << QStringList{"beta.TXT"} << 1;
    // A pattern may match in the middle of a name: beta.TXT has "a.T" and alpha-notes has
    // "alpha-not". With Alpha.txt that makes three matches, and docs is shown as the folder above
    // one of them.
    QTest::newRow("star between")
        << "a*t" << QStringList{"Alpha.txt", "beta.TXT", "docs", "docs/alpha-notes"} << 3;
    // Only the star and the question mark are special here. As a set of characters, [x] would
    // match an x anywhere and let Alpha.txt through as well.
    QTest::newRow("other characters are literal") << "[x]*" << QStringList{"[x] box"} << 1;
    QTest::newRow("nothing") << "zzz" << QStringList{} << 0;
}

void tst_host_parts::filter_shows_matching_rows()
{
    QFETCH(QString, text);
    QFETCH(QStringList, shown);
    QFETCH(int, matching);
    QTreeWidget tree;
    add_filter_rows(tree);
    row_filter filter(tree);
    // A filter before it leaves nothing behind.
    filter.apply(name_filter("gamma"));

    const filter_count count = filter.apply(name_filter(text));
    QCOMPARE(unhidden_rows(tree), shown);
    QCOMPARE(count.matching, matching);
    // The total counts hidden rows too and does not depend on the text.
    QCOMPARE(count.total, 7);
}

void tst_host_parts::filter_deselects_the_rows_it_hides()
{
    QTreeWidget tree;
    tree.setSelectionMode(QAbstractItemView::ExtendedSelection);
    add_filter_rows(tree);
    // docs is closed, so selectAll leaves its children out; the next line selects readme.md by
    // hand. That gives a hidden row inside a folder which itself stays in view.
    tree.selectAll();
    tree.topLevelItem(4)->child(0)->setSelected(true);
    row_filter filter(tree);
    filter.apply(name_filter("alpha"));
    QStringList selected;
    for (const QTreeWidgetItem* row : tree.selectedItems())
        selected << row->text(0);
    selected.sort();
    // The folder stays shown above its match, and selected.
    QCOMPARE(selected, (QStringList{"Alpha.txt", "docs"}));
    // Showing the rows again does not select them again.
    filter.apply(name_filter(""));
    // Alpha.txt and docs are left. Selecting rows again on showing them would let a later export
    // take in rows the user no longer had in mind.
    QCOMPARE(tree.selectedItems().size(), 2);
}

// Rows that leave the tree and come back (as the explorer sets rows aside while it shows a row's
// contents) lose their hidden state in the view; the next pass sets them right.
void tst_host_parts::filter_follows_rows_that_leave_and_return()
{
    QTreeWidget tree;
    add_filter_rows(tree);
    row_filter filter(tree);
    filter.apply(name_filter("alpha"));
    // takeChildren hands the rows to the caller and addTopLevelItems gives them back, in the same
    // order, so docs is at index 4 again.
    const QList<QTreeWidgetItem*> rows = tree.invisibleRootItem()->takeChildren();
    tree.addTopLevelItems(rows);
    // The text is the same as before, but the pass must not be skipped for that reason: the rows
    // are new to the view and show up unhidden.
    filter.apply(name_filter("alpha"));
    QCOMPARE(unhidden_rows(tree), (QStringList{"Alpha.txt", "docs", "docs/alpha-notes"}));

    // Rows that stay while others go keep their hidden state in the view.
    QTreeWidgetItem* readme = tree.topLevelItem(4)->takeChild(0);
    // readme.md was hidden by "alpha" and is out of the tree while this pass shows the other six
    // rows. When it comes back, "alpha" has to hide it again, so the filter cannot go by what it
    // last set for that item.
    filter.apply(name_filter(""));
    QCOMPARE(unhidden_rows(tree).size(), 6);
    tree.topLevelItem(4)->insertChild(0, readme);
    filter.apply(name_filter("alpha"));
    QCOMPARE(unhidden_rows(tree), (QStringList{"Alpha.txt", "docs", "docs/alpha-notes"}));
}

// Ctrl+F opens the box; the count follows the text, rows read later are filtered as they come,
// and Escape shows every row again.
void tst_host_parts::filter_box_in_the_window()
{
    main_window window(false);
    // The tree and its rows are in place before attach_explorer, and under the same parent as the
    // explorer, where the window can find the tree.
    auto* tree = new QTreeWidget(window.centralWidget());
    add_filter_rows(*tree);
    QTreeWidgetItem* docs = tree->topLevelItem(4);
    auto* explorer = new fake_explorer({});
    explorer->setParent(window.centralWidget());
    window.attach_explorer(explorer);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // The first line edit in the window is the filter's box; its parent is the bar that also holds
    // the count.
    auto* box = window.findChild<QLineEdit*>();
    QVERIFY(!box->isVisible());
    QTest::keySequence(&window, QKeySequence(Qt::CTRL | Qt::Key_F));
    QVERIFY(box->isVisible() && box->hasFocus());
    QTest::keyClicks(box, "alp");
    auto* bar = box->parentWidget();
    // Joins the texts of all labels in the bar, so the test does not depend on which label has the
    // count, and a failure prints what the bar said.
    const auto count_text = [bar] {
        QStringList texts;
        for (const QLabel* label : bar->findChildren<QLabel*>())
            texts << label->text();
        return texts.join('|');
    };
    QVERIFY2(count_text().contains("2 of 7 rows match"), qPrintable(count_text()));

    // The rows go straight into the tree, as if read by the explorer, without a word to the
    // window. The checks below follow with no event loop in between, so the filtering has to
    // happen within these calls. Of the two, alpine matches "alp" and plain does not: 3 of 9.
    new QTreeWidgetItem(docs, QStringList{"plain"});
    new QTreeWidgetItem(docs, QStringList{"alpine"});
    docs->setExpanded(true);
    QCOMPARE(unhidden_rows(*tree),
             (QStringList{"Alpha.txt", "docs", "docs/alpha-notes", "docs/alpine"}));
    QVERIFY2(count_text().contains("3 of 9 rows match"), qPrintable(count_text()));

    // Closing the box has to empty it too: a filter left behind in a hidden box would keep rows
    // out of sight with nothing to tell why.
    QTest::keyClick(box, Qt::Key_Escape);
    QVERIFY(!box->isVisible());
    QVERIFY(box->text().isEmpty());
    QCOMPARE(unhidden_rows(*tree).size(), 9);
}

void tst_host_parts::clean_paths_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("expected");

    // Taken from Qt at run time, since the home folder differs from one machine to the next.
    const QString home = QDir::homePath();
    QTest::newRow("absolute") << "/usr/share" << "/b" << "/usr/share";
    QTest::newRow("relative") << "src" << "/work/x" << "/work/x/src";
    QTest::newRow("dot") << "." << "/work/x" << "/work/x";
    QTest::newRow("dot dot") << ".." << "/work/x" << "/work";
    // Joined to the base this is /work/x/../y/./z; .. takes x away and the single dot goes, which
    // leaves /work/y/z.
    QTest::newRow("dot dot then a name") << "../y/./z" << "/work/x" << "/work/y/z";
    // At the root there is nothing left for .. to take away, so surplus ones are dropped.
    QTest::newRow("above the root") << "/../../etc" << "/b" << "/etc";
    QTest::newRow("doubled slashes") << "/usr//share/../share/doc" << "/b" << "/usr/share/doc";
    QTest::newRow("trailing slash") << "/usr/share/" << "/b" << "/usr/share";
    QTest::newRow("root") << "/" << "/b" << "/";
    QTest::newRow("home") << "~" << "/b" << home;
    QTest::newRow("in home") << "~/notes/" << "/b" << home + "/notes";
    // A tilde means the home folder when it is the whole first part of the path; within a name or
    // further on it is an ordinary character.
    QTest::newRow("tilde inside a name") << "a~/~" << "/b" << "/b/a~/~";
    QTest::newRow("another user's home is not guessed") << "~user" << "/b" << "/b/~user";
    // A pasted file URL loses its scheme and has its percent codes decoded, so %20 becomes a
    // blank.
    QTest::newRow("file URL") << "file:///tmp/a%20b" << "/b" << "/tmp/a b";
    QTest::newRow("blanks belong to the name") << " a " << "/b" << "/b/ a ";
    // The parts below disk.img are not folders of the file system, so .. has to be resolved on the
    // text; asking the system for the canonical path would fail there.
    QTest::newRow("inside a container")
        << "/data//disk.img/2 Linux filesystem/./etc/../etc/fstab/" << "/b"
        << "/data/disk.img/2 Linux filesystem/etc/fstab";
    QTest::newRow("relative inside a container") << "../1" << "/data/disk.img/2"
                                                  << "/data/disk.img/1";
    // Empty stays empty instead of becoming the base, so that a caller can still tell that nothing
    // was typed.
    QTest::newRow("empty") << "" << "/b" << "";
}

void tst_host_parts::clean_paths()
{
    QFETCH(QString, typed);
    QFETCH(QString, base);
    QFETCH(QString, expected);
    QCOMPARE(clean_path(typed, base), expected);
}

void tst_host_parts::parent_paths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("parent"); // null for none

    QTest::newRow("root") << "/" << QString();
    QTest::newRow("top folder") << "/usr" << "/";
    QTest::newRow("deeper") << "/usr/share/doc" << "/usr/share";
    // An image file counts as a folder on the way up: its parent is the folder that holds it,
    // found from the text alone.
    QTest::newRow("out of a container") << "/data/disk.img" << "/data";
}

void tst_host_parts::parent_paths()
{
    QFETCH(QString, path);
    QFETCH(QString, parent);
    // Having no parent is turned into the null string that the root's row holds.
    QCOMPARE(parent_path(path).value_or(QString()), parent);
}

void tst_host_parts::history_goes_back_and_forward()
{
    place_history history;
    QVERIFY(!history.current() && !history.can_go_back() && !history.can_go_forward());

    // A place is a path together with whether it was entered, and both take part in the
    // comparison.
    const place a{"/a", false}, b{"/b", true}, c{"/c", false}, d{"/d", false};
    history.visit(a);
    history.visit(b);
    history.visit(b); // the same place again is not a step
    history.visit(c);
    // The history is a, b, c with c shown. Two steps back reach a; the third finds nothing and
    // leaves a as the current place.
    QCOMPARE(history.back(), b);
    QCOMPARE(history.back(), a);
    QVERIFY(!history.back());
    QCOMPARE(history.current(), a);
    QCOMPARE(history.forward(), b);

    // A new place drops the ones ahead.
    history.visit(d);
    QVERIFY(!history.can_go_forward());
    QCOMPARE(history.back(), b);
    QCOMPARE(history.forward(), d);

    // After leaving (a jump that failed), back returns to the place left.
    history.leave();
    QVERIFY(!history.current());
    QCOMPARE(history.back(), d);
    QCOMPARE(history.back(), b);

    // Following the user takes the step of the place shown; with none shown, it is a new step.
    history.follow(c);
    QCOMPARE(history.current(), c);
    QCOMPARE(history.back(), a);
    QCOMPARE(history.forward(), c);
    QCOMPARE(history.forward(), d);
    history.leave();
    history.follow(a);
    QCOMPARE(history.back(), d);
}

void tst_host_parts::escaped_fields_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");

    const QString plain = QString::fromUtf8("caf\xc3\xa9 [1].txt");
    QTest::newRow("plain") << plain << plain;
    QTest::newRow("tab") << "a\tb" << "a\\tb";
    QTest::newRow("line ends") << "a\nb\r" << "a\\nb\\r";
    // The backslash is doubled so that the result stays unambiguous: a tab gives a\tb, while a
    // backslash followed by t gives a\\tb.
    QTest::newRow("backslash") << "a\\tb" << "a\\\\tb";
    // The literal is split after \x1b because C++ would take the following b as another
    // hexadecimal digit. 0x85 is added as a QChar, since that byte alone is not valid UTF-8.
    QTest::newRow("other controls") << QString("a\x1b" "b\x7f") + QChar(0x85)
                                    << "a\\x1bb\\x7f\\x85";
    // Tests both sides of the limits: 0x1f and 0x9f are escaped, the blank and 0xa0 right after
    // them are not.
    QTest::newRow("edges of the controls") << QString("\x1f ") + QChar(0x9f) + QChar(0xa0)
                                           << QString("\\x1f \\x9f") + QChar(0xa0);
    // Some bytes of this character's UTF-8 form fall among the upper control codes, so the
    // escaping has to look at characters and not at encoded bytes.
    QTest::newRow("beyond 16 bits") << QString::fromUtf8("\xf0\x9f\x93\x81 x")
                                    << QString::fromUtf8("\xf0\x9f\x93\x81 x");
    QTest::newRow("empty") << QString() << QString();
}

void tst_host_parts::escaped_fields()
{
    QFETCH(QString, text);
    QFETCH(QString, escaped);
    QCOMPARE(escape_field(text), escaped);
}

namespace {

// An optional keeps "not set" apart from "set but empty", which qgetenv alone would report alike.
std::optional<QByteArray> tz_variable()
{
    if (!qEnvironmentVariableIsSet("TZ"))
        return std::nullopt;
    return qgetenv("TZ");
}

// The counterpart of tz_variable: no value removes the variable instead of setting it to an empty
// one.
void set_tz_variable(const std::optional<QByteArray>& value)
{
    if (value)
        qputenv("TZ", *value);
    else
        qunsetenv("TZ");
}

} // namespace

void tst_host_parts::system_time_zone_data()
{
    QTest::addColumn<std::optional<QByteArray>>("tz");
    QTest::addColumn<bool>("zone_file");
    QTest::addColumn<std::optional<QByteArray>>("named");
    // "@" stands for the zone file's path.
    QTest::newRow("unset, with a zone file") << std::optional<QByteArray>() << true
                                             << std::optional<QByteArray>(":@");
    QTest::newRow("unset, no zone file") << std::optional<QByteArray>() << false
                                         << std::optional<QByteArray>();
    QTest::newRow("a zone named") << std::optional<QByteArray>("Europe/Berlin") << true
                                  << std::optional<QByteArray>("Europe/Berlin");
    // An empty TZ is a choice too and has to stay, even though a zone file is there.
    QTest::newRow("empty (UTC)") << std::optional<QByteArray>("") << true
                                 << std::optional<QByteArray>("");
}

void tst_host_parts::system_time_zone()
{
    QFETCH(std::optional<QByteArray>, tz);
    QFETCH(bool, zone_file);
    QFETCH(std::optional<QByteArray>, named);
    QTemporaryDir folder;
    const QByteArray path = QFile::encodeName(folder.filePath("localtime"));
    QFile file(QFile::decodeName(path));
    // Opening the file for writing creates it empty. Its presence is what the case is about, not
    // its contents.
    if (zone_file)
        QVERIFY(file.open(QIODevice::WriteOnly));

    // The variable belongs to the whole process. It is put back before the comparison, because a
    // failing QCOMPARE returns at once and would leave the later tests in another zone.
    const std::optional<QByteArray> saved = tz_variable();
    set_tz_variable(tz);
    name_system_time_zone(path.constData());
    const std::optional<QByteArray> result = tz_variable();
    set_tz_variable(saved);

    // The table is filled before the temporary folder exists, so it uses a mark, which is replaced
    // here in the local copy: ":@" becomes a colon and the file's path.
    if (named)
        named->replace('@', path);
    QCOMPARE(result, named);
}

void tst_host_parts::columns_are_restored_data()
{
    QTest::addColumn<bool>("with_widths");
    QTest::newRow("widths chosen by the user") << true;
    QTest::newRow("widths fitted by the explorer") << false;
}

void tst_host_parts::columns_are_restored()
{
    QFETCH(bool, with_widths);
    // Sorting switched off in the view, as the explorer keeps it: the header alone sorts.
    const auto make_tree = [] {
        auto tree = std::make_unique<QTreeWidget>();
        tree->setColumnCount(3);
        tree->header()->setSortIndicatorShown(true);
        for (const auto& [name, size] : {std::pair{"a", "2"}, std::pair{"b", "10"}})
            tree->addTopLevelItem(new QTreeWidgetItem(QStringList{name, size, ""}));
        tree->sortByColumn(0, Qt::AscendingOrder);
        return tree;
    };

    auto before = make_tree();
    // Taken before the width is changed. A tree built the same way starts with this width, so it
    // is what to expect when the state holds no widths.
    const int fitted = before->columnWidth(0);
    before->setColumnWidth(0, 321);
    before->sortByColumn(1, Qt::DescendingOrder);
    const QByteArray state = save_columns(*before, with_widths);

    auto after = make_tree();
    // The result tells whether widths were restored, not whether the state was usable: for a state
    // without widths it is false although the sorting below is taken over.
    QCOMPARE(restore_columns(*after, state), with_widths);
    QCOMPARE(after->columnWidth(0), with_widths ? 321 : fitted);
    QCOMPARE(after->header()->sortIndicatorSection(), 1);
    QCOMPARE(after->header()->sortIndicatorOrder(), Qt::DescendingOrder);
    QCOMPARE(after->topLevelItem(0)->text(0), QString("a")); // "2" after "10" descending, as text

    // An untagged header state, as a version that saved every width left it, is dropped.
    for (const QByteArray& bad : {QByteArray("not a header state"), QByteArray("sort-only:7:0"),
                                  before->header()->saveState()}) {
        // A fresh tree for each state, so that one refused state cannot hide the effect of
        // another. The sorting by column 0 has to survive.
        auto untouched = make_tree();
        QVERIFY(!restore_columns(*untouched, bad));
        QCOMPARE(untouched->header()->sortIndicatorSection(), 0);
        QCOMPARE(untouched->topLevelItem(0)->text(0), QString("a"));
    }
}

// A width set by the program (the explorer fitting its columns) is not the user's choice; a drag
// on a section edge is, until the explorer is reset.
void tst_host_parts::column_widths_chosen_by_a_drag()
{
    QTreeWidget tree;
    tree.setColumnCount(3);
    tree.resize(600, 300);
    tree.show();
    // The header's geometry is settled once the window is on the screen; the mouse positions below
    // are computed from it.
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
    QHeaderView& header = *tree.header();
    auto* choice = new column_choice(header, false);

    tree.setColumnWidth(0, 120);
    QVERIFY(!choice->chosen());
    // The last pixel of column 0: with the section at 0 and 120 wide that is 119, inside the zone
    // where the header takes a press as resizing. Moving by 30 and then 60 pixels makes the width
    // 120 + 60 = 180.
    const int edge = header.sectionViewportPosition(0) + header.sectionSize(0) - 1;
    const int middle = header.height() / 2;
    QTest::mousePress(header.viewport(), Qt::LeftButton, {}, QPoint(edge, middle));
    QTest::mouseMove(header.viewport(), QPoint(edge + 30, middle));
    QTest::mouseMove(header.viewport(), QPoint(edge + 60, middle));
    QTest::mouseRelease(header.viewport(), Qt::LeftButton, {}, QPoint(edge + 60, middle));
    QCOMPARE(tree.columnWidth(0), 180);
    QVERIFY(choice->chosen());
    // Stands for the explorer's reset, after which the columns are the program's again; the width
    // set next must not count as a choice.
    choice->forget();
    QVERIFY(!choice->chosen());
    tree.setColumnWidth(0, 100);
    QVERIFY(!choice->chosen());
}

void tst_host_parts::keys_move_through_places()
{
    window_fixture fixture({"/data", "/data/disk.img"});
    QVERIFY(QTest::qWaitForWindowActive(&fixture.window));
    QCOMPARE(fixture.window.windowTitle(), QString("Quarvel"));
    QVERIFY(fixture.press(QKeySequence(Qt::ALT | Qt::Key_Up)).isEmpty()); // no place yet

    QVERIFY(fixture.window.jump("/data/disk.img", true));
    QCOMPARE(fixture.window.windowTitle(), QString("/data/disk.img – Quarvel"));
    // The image was entered, so its folder is entered as well: going up keeps the way in which the
    // place was shown.
    const QStringList up_out{"enter /data"};
    QCOMPARE(fixture.press(QKeySequence(Qt::ALT | Qt::Key_Up)), up_out);
    QCOMPARE(fixture.window.windowTitle(), QString("/data – Quarvel"));
    // Backspace does the same as Alt+Up. Above /data is "/", reached by a reset.
    QCOMPARE(fixture.press(QKeySequence(Qt::Key_Backspace)), QStringList{"reset"}); // the top
    QCOMPARE(fixture.window.windowTitle(), QString("/ – Quarvel"));
    QVERIFY(fixture.press(QKeySequence(Qt::Key_Backspace)).isEmpty()); // nothing above "/"

    // The places so far are the image, /data and "/". Going up added steps instead of going back,
    // so two steps left lead to /data and the image, and the third has nowhere to go.
    QCOMPARE(fixture.press(QKeySequence(Qt::ALT | Qt::Key_Left)), QStringList{"enter /data"});
    QCOMPARE(fixture.press(QKeySequence(Qt::ALT | Qt::Key_Left)),
             QStringList{"enter /data/disk.img"});
    QVERIFY(fixture.press(QKeySequence(Qt::ALT | Qt::Key_Left)).isEmpty());
    QCOMPARE(fixture.press(QKeySequence(Qt::ALT | Qt::Key_Right)), QStringList{"enter /data"});
    QCOMPARE(fixture.window.windowTitle(), QString("/data – Quarvel"));

    // A row that is not entered goes up to its folder's row, not entered either.
    QVERIFY(fixture.window.jump("/data/disk.img", false));
    QCOMPARE(fixture.press(QKeySequence(Qt::ALT | Qt::Key_Up)), QStringList{"jump /data"});
    QVERIFY(fixture.press(QKeySequence(Qt::ALT | Qt::Key_Right)).isEmpty());
}

// Shown beside the place, which stays in its own corner.
void tst_host_parts::explorer_messages_reach_the_status_bar()
{
    window_fixture fixture({"/data"});
    QVERIFY(fixture.window.jump("/data", true));
    const QLabel* place = fixture.window.statusBar()->findChild<QLabel*>();
    QVERIFY(place);
    const QString shown = place->text();
    QVERIFY(!shown.isEmpty());

    emit fixture.explorer->status_message("Read 100,000 items of “data” in 1.6 s");
    // The text goes to the status bar as a temporary message. QStatusBar hides ordinary widgets
    // while one is shown, so the place's label has to be a permanent widget to stay visible.
    QCOMPARE(fixture.window.statusBar()->currentMessage(),
             QString("Read 100,000 items of “data” in 1.6 s"));
    QVERIFY(place->isVisible());
    QCOMPARE(place->text(), shown);
}

// A path not found leaves the place as it was: the explorer is sent back there, and back still
// leads to the place before it.
void tst_host_parts::failed_jump_keeps_the_way_back()
{
    window_fixture fixture({"/data", "/etc"});
    QVERIFY(QTest::qWaitForWindowActive(&fixture.window));
    QVERIFY(fixture.window.jump("/etc", false));
    QVERIFY(fixture.window.jump("/data", false));
    fixture.explorer->calls.clear();
    // The answer is false although the second request, the way back, succeeds. That request is a
    // jump without enter because /data was not entered before.
    QVERIFY(!fixture.window.jump("/data/missing", true));
    QCOMPARE(fixture.explorer->calls, (QStringList{"enter /data/missing", "jump /data"}));
    QCOMPARE(fixture.window.windowTitle(), QString("/data – Quarvel"));
    QVERIFY(fixture.window.statusBar()->currentMessage().contains("/data/missing"));
    // The path that was not found has left no step: back leads to /etc, and forward from there to
    // /data.
    QCOMPARE(fixture.press(QKeySequence(Qt::ALT | Qt::Key_Left)), QStringList{"jump /etc"});
    QCOMPARE(fixture.press(QKeySequence(Qt::ALT | Qt::Key_Right)), QStringList{"jump /data"});
}

// Back to a place that has gone leaves the window where it was, and the place leaves the
// history: the next Back goes past it.
void tst_host_parts::back_to_a_place_gone_stays()
{
    window_fixture fixture({"/usr", "/etc", "/data"});
    QVERIFY(QTest::qWaitForWindowActive(&fixture.window));
    for (const char* path : {"/usr", "/etc", "/data"})
        QVERIFY(fixture.window.jump(path, false));
    fixture.explorer->remove("/etc");
    // The step to /etc fails and the window returns to /data. With /etc struck out the history is
    // /usr, /data, so the next step back asks for /usr.
    QCOMPARE(fixture.press(QKeySequence(Qt::ALT | Qt::Key_Left)),
             (QStringList{"jump /etc", "jump /data"}));
    QCOMPARE(fixture.window.windowTitle(), QString("/data – Quarvel"));
    QCOMPARE(fixture.window.statusBar()->currentMessage(), QString("Path not found: /etc"));
    QCOMPARE(fixture.press(QKeySequence(Qt::ALT | Qt::Key_Left)), QStringList{"jump /usr"});
    QCOMPARE(fixture.press(QKeySequence(Qt::ALT | Qt::Key_Right)), QStringList{"jump /data"});
}

void tst_host_parts::go_to_path_says_how_the_jump_ended_data()
{
    QTest::addColumn<int>("status");
    // The statuses are those of qv::jump_outcome as the window reads them: 1 for not found, 2 for
    // cancelled, 3 for a failure that brings its reason in words.
    QTest::addColumn<QString>("status_bar");
    QTest::addColumn<QString>("box"); // empty: no box comes

    QTest::newRow("not found") << 1 << "Path not found: /data/missing"
                               << "The path /data/missing was not found. The view stays as it "
                                  "was.";
    QTest::newRow("cancelled") << 2 << "Opening /data/missing was cancelled." << "";
    QTest::newRow("failed") << 3 << "/data/missing could not be opened: it is damaged."
                            << "/data/missing could not be opened: it is damaged. The view stays "
                               "as it was.";
}

// A cancel is the user's own choice and brings no box; a failure says why.
void tst_host_parts::go_to_path_says_how_the_jump_ended()
{
    QFETCH(int, status);
    QFETCH(QString, status_bar);
    QFETCH(QString, box);
    window_fixture fixture({"/data"});
    QVERIFY(QTest::qWaitForWindowActive(&fixture.window));
    QVERIFY(fixture.window.jump("/data", true));
    // The reason is filled in for status 3 alone. The other two messages are made from the path.
    fixture.explorer->missing = {status, status == 3 ? QString("it is damaged") : QString()};

    QStringList boxes;
    QTimer answer;
    // The path dialog and the message box are modal and hold up the call that opens them, so the
    // test cannot answer them from the lines below. The timer runs inside their event loops
    // instead: it fills in and accepts the path dialog, and notes and closes a message box.
    connect(&answer, &QTimer::timeout, this, [&] {
        QWidget* up = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<path_dialog*>(up)) {
            dialog->findChild<QLineEdit*>()->setText("/data/missing");
            dialog->accept();
        } else if (auto* shown = qobject_cast<QMessageBox*>(up)) {
            boxes << shown->text();
            shown->accept();
        }
    });
    answer.start(10);
    // Comes back when the dialogs have been answered, so the timer must already be running here.
    QTest::keySequence(&fixture.window, QKeySequence(Qt::CTRL | Qt::Key_L));
    answer.stop();
    QCOMPARE(fixture.window.statusBar()->currentMessage(), status_bar);
    // Compares the whole list, so a box that comes where none is expected fails the test, and so
    // does a second one.
    QCOMPARE(boxes, box.isEmpty() ? QStringList() : QStringList{box});
}

void tst_host_parts::the_place_follows_the_current_row()
{
    // The rows as the explorer shows them: the local files plug-in's root "/" and folders below,
    // and a row that no path leads to.
    main_window window(false);
    auto* tree = new QTreeWidget(window.centralWidget());
    auto* root = new QTreeWidgetItem(tree, QStringList{"/"});
    // The inner item is the folder usr under "/", and share goes below it. Neither usr nor the
    // last row has an entry in row_paths, so they give no path.
    auto* share = new QTreeWidgetItem(new QTreeWidgetItem(root, QStringList{"usr"}),
                                      QStringList{"share"});
    auto* other_root = new QTreeWidgetItem(tree, QStringList{"1. a.txt"});
    auto* explorer = new fake_explorer({"/usr", "/usr/share", "/etc"});
    explorer->row_paths = {{root, "/"}, {share, "/usr/share"}};
    explorer->setParent(window.centralWidget());
    // An explorer without place_entered (an older library) is followed without a complaint.
    QTest::failOnWarning(QRegularExpression("connect"));
    window.attach_explorer(explorer);

    // The row becomes the place without a request to the explorer, which already shows it: the
    // list checked after go_up has the jump to /usr and nothing before it.
    tree->setCurrentItem(share);
    QCOMPARE(window.windowTitle(), QString("/usr/share – Quarvel"));
    window.go_up();
    QCOMPARE(explorer->calls, QStringList{"jump /usr"});

    // A row whose names make no absolute path leaves the place as it was.
    tree->setCurrentItem(other_root);
    QCOMPARE(window.windowTitle(), QString("/usr – Quarvel"));

    // Inside an entered place the place stays the entered one; back leads to the rows followed.
    QVERIFY(window.jump("/etc", true));
    tree->setCurrentItem(share);
    QCOMPARE(window.windowTitle(), QString("/etc – Quarvel"));
    explorer->calls.clear();
    window.go_back();
    window.go_back();
    QCOMPARE(explorer->calls, (QStringList{"jump /usr", "jump /usr/share"}));
}

// Entering a row in the explorer moves the window there as a jump with enter would.
void tst_host_parts::an_entered_row_is_a_place()
{
    main_window window(false);
    auto* explorer = new entering_explorer({"/data", "/data/disk.img"});
    explorer->setParent(window.centralWidget());
    window.attach_explorer(explorer);
    QVERIFY(window.jump("/data", false));

    // The explorer has already shown the contents, so the window takes the place over without
    // asking for a jump. It is kept as entered, which shows when forward asks with "enter", and as
    // a step after /data.
    emit explorer->place_entered("/data/disk.img");
    QCOMPARE(window.windowTitle(), QString("/data/disk.img – Quarvel"));
    const QLabel* place = window.statusBar()->findChild<QLabel*>();
    QCOMPARE(place->text(), QString("Contents of /data/disk.img"));
    explorer->calls.clear();
    window.go_back();
    QCOMPARE(window.windowTitle(), QString("/data – Quarvel"));
    window.go_forward();
    QCOMPARE(explorer->calls, (QStringList{"jump /data", "enter /data/disk.img"}));
    // Up from an entered place enters the folder above, even though /data was first reached
    // without entering.
    window.go_up();
    QCOMPARE(explorer->calls.last(), QString("enter /data"));
}

void tst_host_parts::texts_are_german_data()
{
    // The table holds functions that build a widget, not widgets: the texts are set on
    // construction, so a new widget is needed for each language.
    QTest::addColumn<widget_maker>("make");

    QTest::newRow("main window")
        << widget_maker([] { return std::make_unique<main_window>(false); });
    QTest::newRow("path dialog")
        << widget_maker([] { return std::make_unique<path_dialog>("", false, "/b", nullptr); });
    QTest::newRow("position dialog")
        << widget_maker([] {
               return std::make_unique<position_dialog>(position{}, QList<qv::storage_space>{},
                                                        nullptr);
           });
    // With spaces to offer the dialog shows other texts than without, so both forms are checked.
    QTest::newRow("position dialog with spaces") << widget_maker([] {
        return std::make_unique<position_dialog>(
            position{}, QList<qv::storage_space>{{1, "/data/disk.img"}}, nullptr);
    });
}

void tst_host_parts::texts_are_german()
{
    QFETCH(widget_maker, make);

    // The widget lives until the end of this statement; the texts are copies and stay.
    const QStringList english = user_texts(*make());
    QTranslator german;
    QVERIFY(german.load("quarvel_de", QUARVEL_TRANSLATIONS));
    QCoreApplication::installTranslator(&german);
    const QStringList translated = user_texts(*make());
    // Taken out before the checks, so that a failing one does not leave German texts to the tests
    // that follow.
    QCoreApplication::removeTranslator(&german);

    // Has to hold before the loop, which pairs the texts by index and would otherwise read past
    // the end of the shorter list.
    QCOMPARE(translated.size(), english.size());
    for (qsizetype i = 0; i < english.size(); ++i) {
        // The application's name is the same in both, and so is the word for an offset.
        if (english[i] != "Quarvel" && english[i] != "&Offset:")
            QVERIFY2(translated[i] != english[i], qPrintable("not translated: " + english[i]));
    }
}

// Its own title and button; the rest of the file dialog is Qt's.
void tst_host_parts::open_dialog_is_german()
{
    QTranslator german;
    QVERIFY(german.load("quarvel_de", QUARVEL_TRANSLATIONS));
    QCoreApplication::installTranslator(&german);
    // Built while the German translator is installed. The title and the button's text set then are
    // what the checks see, although the translator is gone by that time.
    const open_dialog dialog(nullptr, "/");
    QCoreApplication::removeTranslator(&german);
    QCOMPARE(dialog.windowTitle(), QString("Datei oder Ordner öffnen"));
    QCOMPARE(dialog.labelText(QFileDialog::Accept), QString("Ö&ffnen"));
}

// Provides main with a QApplication, which the widgets need, and runs the slots. The moc output is
// included below because the classes with Q_OBJECT are defined in this source file and not in a
// header.
QTEST_MAIN(tst_host_parts)
#include "tst_host_parts.moc"
