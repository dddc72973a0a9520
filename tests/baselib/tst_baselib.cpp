#include "diagnostics/baselib.h"

#include <QtTest>
#include <QtWidgets>

#include <functional>

// The object that a progress form's cancel button must reach.
class cancel_receiver : public QObject {
    Q_OBJECT

public slots:
    // Declared as a slot so that a form's connection, which names it as text, can find it through
    // the meta-object.
    void on_cancel() { ++cancels; }

public:
    int cancels = 0;
};

class tst_baselib : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void progress_form_reaches_receiver();
    void open_form_reaches_dialog();
    void form_keeps_its_inner_connections();
    void forms_load_no_designer_plugins_data();
    void forms_load_no_designer_plugins();
    void failed_load_leaves_nothing_data();
    void failed_load_leaves_nothing();

    void translator_follows_locale();
    void translator_missing_file();
    void translator_plural_forms_data();
    void translator_plural_forms();

    void formatted_size_data();
    void formatted_size();
    void app_sub_directories();

    void message_box_answers_data();
    void message_box_answers();
    void message_box_escape();
    void folder_chooser();

private:
    // Holds the form files that tests write and the folder that folder_chooser() picks. Its own
    // path also serves as a folder without translations.
    QTemporaryDir scratch_;
};

namespace {

// Runs action on the next modal widget of class T as soon as it is up, once.
template <class T>
void when_modal(std::function<void(T*)> action)
{
    // Polling goes on until a T is modal, so arm this just before the call that opens the dialog:
    // action may refer to locals of the calling test.
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, action] {
        if (auto* modal = qobject_cast<T*>(QApplication::activeModalWidget())) {
            // Stopped before action runs, so that an event loop entered by action cannot trigger
            // it again. Deletion is deferred because this lambda, with its copy of action, belongs
            // to a connection of poll.
            poll->stop();
            poll->deleteLater();
            action(modal);
        }
    });
    poll->start(10);
}

// Compares the whole text, including any mnemonic ampersand, and searches nested children too.
// Returns null when nothing matches.
QAbstractButton* button_with_text(QWidget* parent, const QString& text)
{
    for (QAbstractButton* button : parent->findChildren<QAbstractButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// Deliberately unfinished: a test appends its connections and the closing ui tag. The check box
// and the line edit are the named ends for those connections.
const QString form_start = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ui version=\"4.0\">"
                           "<class>form</class><widget class=\"QWidget\" name=\"form\">"
                           "<layout class=\"QVBoxLayout\" name=\"layout\">"
                           "<item><widget class=\"QCheckBox\" name=\"check\"/></item>"
                           "<item><widget class=\"QLineEdit\" name=\"edit\"/></item>"
                           "</layout></widget>";

QString connection(const QString& sender, const QString& signal, const QString& receiver,
                   const QString& slot)
{
    // The four values are substituted in one pass, so a percent sign in one of them is not taken
    // for a marker. Nothing is escaped for XML, so they must not contain markup characters.
    return QString("<connection><sender>%1</sender><signal>%2</signal><receiver>%3</receiver>"
                   "<slot>%4</slot></connection>")
        .arg(sender, signal, receiver, slot);
}

} // namespace

void tst_baselib::initTestCase()
{
    QVERIFY(scratch_.isValid());
    QLocale::setDefault(QLocale::c());
}

void tst_baselib::cleanup()
{
    // Runs after each data row as well, and also when a failed check has left the test early, so a
    // German locale cannot leak into the next one.
    QLocale::setDefault(QLocale::c());
}

void tst_baselib::progress_form_reaches_receiver()
{
    // The loader must not try the form's connections to the top widget on the bare form.
    QTest::failOnWarning(QRegularExpression("connect"));
    QDialog dialog;
    cancel_receiver receiver;
    QWidget* form = nullptr;
    QVERIFY(LoadWidgetFromUIFile(&dialog, &receiver, "qv_progr.ui", &form,
                                 QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding));
    QVERIFY(form);
    QCOMPARE(form->parentWidget(), &dialog);
    // The dialog had no layout of its own, so the loader has to create one, with the form as its
    // first item and no margins.
    QVERIFY(dialog.layout());
    QCOMPARE(dialog.layout()->indexOf(form), 0);
    QCOMPARE(dialog.layout()->contentsMargins(), QMargins());
    QCOMPARE(form->sizePolicy().horizontalPolicy(), QSizePolicy::MinimumExpanding);
    QCOMPARE(form->sizePolicy().verticalPolicy(), QSizePolicy::MinimumExpanding);

    auto* busy = form->findChild<QProgressBar*>();
    QVERIFY(busy);
    // A progress bar whose minimum and maximum are both 0 shows a busy indicator instead of a
    // percentage.
    QCOMPARE(busy->minimum(), 0);
    QCOMPARE(busy->maximum(), 0);
    QVERIFY(form->findChild<QLabel*>());

    auto* cancel = form->findChild<QPushButton*>();
    QVERIFY(cancel);
    cancel->click();
    // The click reaches the slot directly, without an event loop. Exactly 1 also rules out a
    // connection made twice.
    QCOMPARE(receiver.cancels, 1);
}

void tst_baselib::open_form_reaches_dialog()
{
    QTest::failOnWarning(QRegularExpression("connect"));
    QDialog dialog;
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    QWidget* form = nullptr;
    // The dialog is both parent and receiver here, so the form's buttons must end up at its own
    // accept and reject.
    QVERIFY(LoadWidgetFromUIFile(&dialog, &dialog, "qv_open.ui", &form, QSizePolicy::Preferred,
                                 QSizePolicy::Expanding));
    QVERIFY(form->findChild<QWidget*>("widget_here"));
    QCOMPARE(form->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);

    // The dialog is never shown, yet accepting and rejecting it still emit their signals, so both
    // buttons can be tried in turn. Checking both counts each time catches swapped connections.
    button_with_text(form, "OK")->click();
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(rejected.count(), 0);
    button_with_text(form, "Cancel")->click();
    QCOMPARE(rejected.count(), 1);
    QCOMPARE(accepted.count(), 1);
}

void tst_baselib::form_keeps_its_inner_connections()
{
    // Connections between the form's own widgets still work although the loader makes them.
    const QString path = scratch_.filePath("inner.ui");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write((form_start + "<connections>"
                + connection("check", "toggled(bool)", "edit", "setEnabled(bool)")
                + "</connections></ui>")
                   .toUtf8());
    // Flushes the buffered text to disk before the loader opens the file.
    file.close();

    QWidget parent;
    QWidget* form = nullptr;
    // No receiver is passed, since both ends of the connection lie inside the form.
    QVERIFY(LoadWidgetFromUIFile(&parent, nullptr, path, &form, QSizePolicy::Preferred,
                                 QSizePolicy::Preferred));
    auto* check = form->findChild<QCheckBox*>("check");
    auto* edit = form->findChild<QLineEdit*>("edit");
    // The box starts unchecked and toggled() is emitted only on a change, so it must go on before
    // going off can send false. The edit starts enabled, which is why the disabled state is the
    // first one tested.
    check->setChecked(true);
    check->setChecked(false);
    QVERIFY(!edit->isEnabled());
    check->setChecked(true);
    QVERIFY(edit->isEnabled());
}

void tst_baselib::forms_load_no_designer_plugins_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("progress") << "qv_progr.ui";
    QTest::newRow("open") << "qv_open.ui";
}

// Qt Designer's widget plug-ins (Qt Quick's among them) stay unloaded, and the library paths that
// other plug-ins are found by are as they were.
void tst_baselib::forms_load_no_designer_plugins()
{
    QFETCH(QString, file);
    const QStringList paths = QCoreApplication::libraryPaths();
    QDialog dialog;
    cancel_receiver canceller;
    QObject* receiver = file == "qv_progr.ui" ? static_cast<QObject*>(&canceller) : &dialog;
    QWidget* form = nullptr;
    QVERIFY(LoadWidgetFromUIFile(&dialog, receiver, file, &form, QSizePolicy::Preferred,
                                 QSizePolicy::Preferred));
    QCOMPARE(QCoreApplication::libraryPaths(), paths);
    QFile maps(QStringLiteral("/proc/self/maps"));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    QVERIFY(!mapped.contains("/designer/"));
    QVERIFY(!mapped.contains("libQt6Quick"));
}

void tst_baselib::failed_load_leaves_nothing_data()
{
    QTest::addColumn<QString>("content"); // empty: no file at all

    QTest::newRow("missing file") << QString();
    QTest::newRow("not XML") << "<ui version=\"4.0\"><widget";
    QTest::newRow("XML, not a form") << "<html><body/></html>";
    QTest::newRow("no slot at the receiver")
        << form_start + "<connections>"
               + connection("check", "toggled(bool)", "form", "no_such_slot()")
               + "</connections></ui>";
    QTest::newRow("unknown sender")
        << form_start + "<connections>" + connection("nobody", "clicked()", "form", "on_cancel()")
               + "</connections></ui>";
    // The first connection is valid and the second is not, so the load fails when part of the work
    // is already done.
    QTest::newRow("second connection fails")
        << form_start + "<connections>"
               + connection("check", "toggled(bool)", "form", "on_cancel()")
               + connection("check", "toggled(bool)", "edit", "no_such_slot()")
               + "</connections></ui>";
}

void tst_baselib::failed_load_leaves_nothing()
{
    QFETCH(QString, content);

    QString file = "no_such_form.ui";
    if (!content.isEmpty()) {
        // Named after the row, so that rows do not share a file.
        file = scratch_.filePath(QString("%1.ui").arg(QTest::currentDataTag()));
        // Leaves scope before the load below, which closes the file and flushes its content.
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(content.toUtf8());
    }

    QDialog dialog;
    cancel_receiver receiver;
    // A non-null marker that is never dereferenced: the comparison with null below can hold only
    // if the loader itself resets the pointer on failure.
    QWidget* form = reinterpret_cast<QWidget*>(1);
    QVERIFY(!LoadWidgetFromUIFile(&dialog, &receiver, file, &form, QSizePolicy::Preferred,
                                  QSizePolicy::Preferred));
    QCOMPARE(form, nullptr);
    // A form or layout left behind would still be a child of the dialog.
    QVERIFY(dialog.findChildren<QObject*>().isEmpty());
    QVERIFY(!dialog.layout());
}

void tst_baselib::translator_follows_locale()
{
    QLocale::setDefault(QLocale("de_DE"));
    QTranslator* translator = nullptr;
    // With a null folder the file is looked up in the default place; its language comes from the
    // default locale set above.
    QVERIFY(InstallTranslator("qv_widget", nullptr, &translator));
    QVERIFY(translator);
    QCOMPARE(translator->parent(), qApp);
    QCOMPARE(QCoreApplication::translate("widget_impl", "Size"), QString("Größe"));
    QCOMPARE(QCoreApplication::translate("widget_impl", "Modified"), QString("Geändert"));
    // The word is the same in both languages, so this check also passes when the lookup falls back
    // to the source text. The two before it prove that the file is in use.
    QCOMPARE(QCoreApplication::translate("widget_impl", "Name"), QString("Name"));

    // The forms are translated by the same file: their texts live in the form's own context.
    QDialog dialog;
    cancel_receiver receiver;
    QWidget* form = nullptr;
    QVERIFY(LoadWidgetFromUIFile(&dialog, &receiver, "qv_progr.ui", &form,
                                 QSizePolicy::Preferred, QSizePolicy::Preferred));
    QVERIFY(button_with_text(form, "Abbrechen"));

    // True only if the translator was really installed. Removing it matters beyond this check,
    // since installed translators apply to the whole process and would reach later tests.
    QVERIFY(QCoreApplication::removeTranslator(translator));
    QCOMPARE(QCoreApplication::translate("widget_impl", "Size"), QString("Size"));

    // An explicit folder serves as well.
    const QByteArray dir = QFile::encodeName(GetAppSubDirectory(QVariant(3)));
    QVERIFY(InstallTranslator("qv_widget", dir.constData(), &translator));
    QCOMPARE(QCoreApplication::translate("widget_impl", "Size"), QString("Größe"));
    QVERIFY(QCoreApplication::removeTranslator(translator));
}

void tst_baselib::translator_missing_file()
{
    QTranslator* translator = reinterpret_cast<QTranslator*>(1);
    QLocale::setDefault(QLocale("de_DE"));
    QVERIFY(!InstallTranslator("no_such_translation", nullptr, &translator));
    QCOMPARE(translator, nullptr);
    QVERIFY(!InstallTranslator("qv_widget", scratch_.path().toLocal8Bit().constData(),
                               &translator));
}

// A language with its own file counts in its words; any other gets the English plural forms,
// which the source texts ("%n file(s)") do not spell out.
void tst_baselib::translator_plural_forms_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("text");

    QTest::newRow("German, none") << "de_DE" << 0 << "0 Dateien";
    QTest::newRow("German, one") << "de_DE" << 1 << "1 Datei";
    QTest::newRow("German, two") << "de_DE" << 2 << "2 Dateien";
    QTest::newRow("C, none") << "C" << 0 << "0 files";
    QTest::newRow("C, one") << "C" << 1 << "1 file";
    QTest::newRow("C, two") << "C" << 2 << "2 files";
    QTest::newRow("English, one") << "en_GB" << 1 << "1 file";
    QTest::newRow("French (no file), one") << "fr_FR" << 1 << "1 file";
    QTest::newRow("French (no file), two") << "fr_FR" << 2 << "2 files";
}

void tst_baselib::translator_plural_forms()
{
    QFETCH(QString, locale);
    QFETCH(int, count);
    QFETCH(QString, text);

    QLocale::setDefault(QLocale(locale));
    QTranslator* translator = nullptr;
    QVERIFY(InstallTranslator("qv_widget", nullptr, &translator));
    const QString shown = QCoreApplication::translate("widget_impl", "%n file(s)", nullptr, count);
    const QString plain = QCoreApplication::translate("widget_impl", "Size");
    QVERIFY(QCoreApplication::removeTranslator(translator));
    QCOMPARE(shown, text);
    QCOMPARE(plain, locale.startsWith("de") ? QString("Größe") : QString("Size"));
}

void tst_baselib::formatted_size_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<quint64>("size");
    QTest::addColumn<QString>("text");

    QTest::newRow("zero") << "C" << quint64(0) << "0 bytes";
    QTest::newRow("one") << "C" << quint64(1) << "1 byte";
    QTest::newRow("ten") << "C" << quint64(10) << "10 bytes";
    QTest::newRow("below 1 KiB") << "C" << quint64(1023) << "1023 bytes";
    QTest::newRow("1 KiB") << "C" << quint64(1024) << "1.0 KiB";
    QTest::newRow("1.5 KiB") << "C" << quint64(1536) << "1.5 KiB";
    QTest::newRow("rounds up to the next unit") << "C" << quint64(1048575) << "1.0 MiB";
    QTest::newRow("1.5 MiB") << "C" << quint64(1572864) << "1.5 MiB";
    QTest::newRow("10 GiB") << "C" << (quint64(10) << 30) << "10.0 GiB";
    QTest::newRow("largest") << "C" << quint64(0xfffffffffffffffeULL) << "16.0 EiB";
    QTest::newRow("German decimal comma") << "de_DE" << quint64(1572864) << "1,5 MiB";
}

void tst_baselib::formatted_size()
{
    QFETCH(QString, locale);
    QFETCH(quint64, size);
    QFETCH(QString, text);

    // GetFormattedSize() is passed no locale, so the row's one is made the default; cleanup() puts
    // C back.
    QLocale::setDefault(QLocale(locale));
    QCOMPARE(GetFormattedSize(size, false, false), text);
}

void tst_baselib::app_sub_directories()
{
    const QString app = QCoreApplication::applicationDirPath();
    // The trailing slash is part of the result, so a file name can be appended directly.
    QCOMPARE(GetAppSubDirectory(QVariant(1)), app + "/icons/");
    QCOMPARE(GetAppSubDirectory(QVariant(2)), app + "/ui/");
    QCOMPARE(GetAppSubDirectory(QVariant(3)), app + "/translations/");
    // An unknown number gives an empty string. The text and the invalid QVariant below would both
    // convert to 0 as integers, and must not name a folder either.
    QVERIFY(GetAppSubDirectory(QVariant(0)).isEmpty());
    QVERIFY(GetAppSubDirectory(QVariant("icons")).isEmpty());
    QVERIFY(GetAppSubDirectory(QVariant()).isEmpty());
}

void tst_baselib::message_box_answers_data()
{
    // The index of the button to press, which is also the answer expected from the box.
    QTest::addColumn<int>("press");
    QTest::addColumn<bool>("tick");
    QTest::addColumn<bool>("with_flag");
    QTest::addColumn<bool>("flag_after");

    QTest::newRow("first, asked again") << 0 << false << true << true;
    QTest::newRow("second, not asked again") << 1 << true << true << false;
    QTest::newRow("third, not asked again") << 2 << true << true << false;
    // No flag is passed in this row, so its flag_after is never compared.
    QTest::newRow("no check box without flag") << 1 << false << false << false;
}

void tst_baselib::message_box_answers()
{
    QFETCH(int, press);
    QFETCH(bool, tick);
    QFETCH(bool, with_flag);
    QFETCH(bool, flag_after);

    // What the box showed, compared once it is closed (a failure inside would leave it open).
    QStringList shown;
    bool had_check_box = false;
    // Captures by reference are valid because the action runs inside the CorvaneMsgBoxEx() call
    // below, while these locals are alive.
    when_modal<QMessageBox>([&](QMessageBox* box) {
        shown << box->windowTitle() << box->text() << box->informativeText();
        had_check_box = box->checkBox() != nullptr;
        if (tick && box->checkBox())
            box->checkBox()->setChecked(true);
        // If the button is missing, the box is rejected, so that the call still returns and the
        // test cannot hang.
        if (QAbstractButton* button = button_with_text(box, QString("B%1").arg(press)))
            button->click();
        else
            box->reject();
    });
    bool ask_again = true;
    const int answer = CorvaneMsgBoxEx(nullptr, "Overwrite?", "/tmp/file", QString(), QString(),
                                       0x1001, "B0", "B1", "B2", 0, 2, QString(),
                                       with_flag ? &ask_again : nullptr);
    QCOMPARE(shown, (QStringList{"Quarvel", "Overwrite?", "/tmp/file"}));
    QCOMPARE(had_check_box, with_flag);
    QCOMPARE(answer, press);
    // The flag starts as true and a ticked box turns it to false. Without a flag the variable was
    // never handed over and must keep its true.
    QCOMPARE(ask_again, with_flag ? flag_after : true);
}

void tst_baselib::message_box_escape()
{
    when_modal<QMessageBox>(
        [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
    bool ask_again = true;
    // Escape gives 2, the same answer as pressing B2, although no button was clicked.
    QCOMPARE(CorvaneMsgBoxEx(nullptr, "Overwrite?", "/tmp/file", QString(), QString(), 0x1001,
                             "B0", "B1", "B2", 0, 2, QString(), &ask_again),
             2);
    // The check box was not ticked, so the flag stays as it was.
    QVERIFY(ask_again);
}

void tst_baselib::folder_chooser()
{
    folder_request request;
    request.title = "Pick one";

    when_modal<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    QCOMPARE(GetFolderName(nullptr, &request), 0);
    QVERIFY(request.result.GetPath(false).isEmpty());

    const QString chosen = scratch_.filePath("destination");
    QVERIFY(QDir().mkpath(chosen));
    QString title;
    when_modal<QFileDialog>([&](QFileDialog* dialog) {
        title = dialog->windowTitle();
        dialog->setDirectory(chosen);
        static_cast<QDialog*>(dialog)->accept(); // QFileDialog::accept, as the Choose button
    });
    QCOMPARE(GetFolderName(nullptr, &request), 1);
    QCOMPARE(title, QString("Pick one"));
    QCOMPARE(request.result.GetPath(false), QDir(chosen).absolutePath());

    // The chooser opens in the folder that the request names, not in the one chosen last.
    const QString start = scratch_.filePath("start");
    QVERIFY(QDir().mkpath(start));
    request.result.SetPath(start);
    QString opened_in;
    when_modal<QFileDialog>([&](QFileDialog* dialog) {
        opened_in = dialog->directory().absolutePath();
        dialog->reject();
    });
    QCOMPARE(GetFolderName(nullptr, &request), 0);
    QCOMPARE(opened_in, QDir(start).absolutePath());
}

// With Qt Widgets in use this creates the QApplication that the widgets and qApp need, then runs
// the test slots in the order of their declaration.
QTEST_MAIN(tst_baselib)
#include "tst_baselib.moc"
