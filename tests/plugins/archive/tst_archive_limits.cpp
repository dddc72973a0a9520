// Inputs that the libraries cannot be trusted with, through the real widget and the real
// plug-ins: archives on which libarchive never ends its listing, and symbolic links, which have
// nothing to enter.
#include "../../engine/common/plugin_folder.h"
#include "../../operations/common/explorer_helpers.h"
#include "../../recording_sink.h"
#include "archive_tools.h"

#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Set in the environment of the bounded copy of this suite that a test starts for itself.
constexpr char bounded_run[] = "QV_BOUNDED_RUN";

// The row named name anywhere below row, opening the folders on the way; null when none is.
lvi* find_below(lvi* row, const QString& name)
{
    row->setOpen(true);
    for (int i = 0; i < row->childCount(); ++i) {
        auto* child = static_cast<lvi*>(row->child(i));
        if (child->text(0).endsWith(name))
            return child;
        if (child->is_expandable()) {
            if (lvi* found = find_below(child, name))
                return found;
        }
    }
    return nullptr;
}

} // namespace

class tst_archive_limits : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void listings_that_never_end_stop_with_a_reason_data();
    void listings_that_never_end_stop_with_a_reason();
    void cancel_ends_a_listing_that_never_ends();
    void a_link_says_it_cannot_be_entered_data();
    void a_link_says_it_cannot_be_entered();
    void a_jump_into_what_no_plugin_opens_says_why();

private:
    // Enters the row of the file at path as the user's double-click does; the row, or null.
    lvi* enter(const QString& path);
    // Runs this suite's current test function and data row again in a child process that may
    // take at most memory bytes of address space, and fails unless it passes in time.
    void run_bounded(qint64 memory);
    void close_message_boxes();

    QTemporaryDir work_;
    QTimer box_closer_;
    QStringList warnings_;
    std::unique_ptr<plugin_folder> plugins_;
    std::unique_ptr<recording_sink> sink_;
    std::unique_ptr<QWidget> window_;
    widget_impl* explorer_ = nullptr;
};

void tst_archive_limits::initTestCase()
{
    QVERIFY(work_.isValid());
    plugins_ = std::make_unique<plugin_folder>();
    QVERIFY(QDir().mkpath(plugin_folder::path()));
    QVERIFY(QFile::copy(QStringLiteral(QV_LOCALFS_PLUGIN), plugin_folder::path_of("localfs.so")));
    QVERIFY(QFile::copy(QStringLiteral(QV_ARCHIVE_PLUGIN), plugin_folder::path_of("archive.so")));
    QVERIFY(QFile::copy(QStringLiteral(QV_DISK_PLUGIN), plugin_folder::path_of("disk.so")));
    sink_ = std::make_unique<recording_sink>();
    window_ = std::make_unique<QWidget>();
    explorer_ = static_cast<widget_impl*>(create_widget(window_.get(), false, sink_.get()));
    QVERIFY(explorer_);
    connect(&box_closer_, &QTimer::timeout, this, &tst_archive_limits::close_message_boxes);
    box_closer_.start(5);
}

void tst_archive_limits::cleanup()
{
    explorer_->reset();
    warnings_.clear();
    sink_->calls.clear();
}

void tst_archive_limits::close_message_boxes()
{
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        warnings_ << box->text();
        box->defaultButton() ? box->defaultButton()->click() : box->accept();
    }
}

lvi* tst_archive_limits::enter(const QString& path)
{
    if (!explorer_->jump_to_path(QFile::encodeName(path).constData(), false))
        return nullptr;
    auto* row = static_cast<lvi*>(explorer_->view()->selectedItems().value(0));
    if (!row)
        return nullptr;
    explorer_->launch([this, row](cancel_token& cancel) { explorer_->enter_item(row, cancel); });
    return operation_ended(*explorer_) ? row : nullptr;
}

void tst_archive_limits::run_bounded(qint64 memory)
{
    const QString self = QCoreApplication::applicationFilePath();
    const QString test = QString::fromLatin1(QTest::currentTestFunction()) + QLatin1Char(':')
        + QString::fromLatin1(QTest::currentDataTag());
    QStringList arguments{QStringLiteral("--as=%1").arg(memory), QStringLiteral("--"), self, test};
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // The sanitizers reserve terabytes of address space up front.
    arguments = QStringList{QStringLiteral("--"), self, test};
#endif
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(bounded_run), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QStringLiteral("prlimit"), arguments);
    constexpr int bounded_ms = 30000;
    if (!child.waitForFinished(bounded_ms)) {
        child.kill();
        child.waitForFinished();
        QFAIL(qPrintable("did not end: " + QString::fromLocal8Bit(child.readAll())));
    }
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             qPrintable(QString::fromLocal8Bit(child.readAll())));
}

void tst_archive_limits::listings_that_never_end_stop_with_a_reason_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("reason");
    // Rock Ridge continuation entries in a loop: libarchive's memory grows without bound.
    QTest::newRow("iso rock ridge loop") << "test_read_format_iso_rockridge_ce_loop.iso.Z"
                                         << "more memory";
    // A doubled link: libarchive loops on the CPU without reading.
    QTest::newRow("xar double link") << "test_read_format_xar_doublelink.xar" << "no progress";
}

// The listing ends, the row says why, and the explorer goes on.
void tst_archive_limits::listings_that_never_end_stop_with_a_reason()
{
    QFETCH(QString, fixture);
    QFETCH(QString, reason);
    if (!qEnvironmentVariableIsSet(bounded_run)) {
        run_bounded(qint64(3) << 30);
        return;
    }
    const QString path = work_.filePath(fixture);
    QVERIFY(QFile::copy(QStringLiteral(QV_ARCHIVE_DATA "/") + fixture, path));
    lvi* row = enter(path);
    QVERIFY(row);
    QCOMPARE(row->childCount(), 0);
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // A sanitizer's slow allocator may let the idle bound come first.
    const bool stopped = row->read_failure().contains(reason)
        || row->read_failure().contains(QLatin1String("no progress"));
#else
    const bool stopped = row->read_failure().contains(reason);
#endif
    QVERIFY2(stopped, qPrintable(row->read_failure()));
    QVERIFY2(row->read_failure().contains(fixture), qPrintable(row->read_failure()));
    QVERIFY(enter(work_.path()));
}

// Cancel ends the wait for a listing that would run into its bounds only after seconds.
void tst_archive_limits::cancel_ends_a_listing_that_never_ends()
{
    if (!qEnvironmentVariableIsSet(bounded_run)) {
        run_bounded(qint64(3) << 30);
        return;
    }
    const QString fixture = QStringLiteral("test_read_format_xar_doublelink.xar");
    const QString path = work_.filePath(fixture);
    QVERIFY(QFile::copy(QStringLiteral(QV_ARCHIVE_DATA "/") + fixture, path));
    QTimer::singleShot(300, this, [this] {
        if (auto* progress = window_->findChild<QDialog*>())
            progress->reject();
    });
    lvi* row = enter(path);
    QVERIFY(row);
    QVERIFY2(sink_->text().contains(QLatin1String("listing of " + fixture.toLatin1() + " was cancelled")),
             qPrintable(sink_->text()));
    // A cancelled listing is no verdict on the archive: the row can be entered again.
    QVERIFY(row->children_unread());
    QVERIFY(row->read_failure().isEmpty());
    QVERIFY(enter(work_.path()));
}

void tst_archive_limits::a_link_says_it_cannot_be_entered_data()
{
    QTest::addColumn<QString>("make");  // run in a folder that holds tree/, with tree/link
    QTest::addColumn<QString>("container");
    QTest::newRow("tar") << "bsdtar -cf links.tar -C tree ." << "links.tar";
    QTest::newRow("ext2") << "mke2fs -q -t ext2 -d tree links.img 1024k" << "links.img";
}

// By the arrow (the path a jump takes) and by a double-click: the row and the warning say in
// words that a link is not entered, and the log has no exception.
void tst_archive_limits::a_link_says_it_cannot_be_entered()
{
    QFETCH(QString, make);
    QFETCH(QString, container);
    QTemporaryDir folder;
    QDir().mkpath(folder.filePath("tree"));
    QVERIFY(QFile::link("target.txt", folder.filePath("tree/link")));
    QCOMPARE(run_in(folder.path(), "echo data >tree/target.txt && " + make), QString());
    lvi* archive = enter(folder.filePath(container));
    QVERIFY(archive);
    lvi* link = find_below(archive, QStringLiteral("link"));
    QVERIFY(link);

    link->setOpen(true);
    QVERIFY2(link->read_failure().contains("symbolic link to target.txt"),
             qPrintable(link->read_failure()));
    QVERIFY2(link->read_failure().contains("cannot be entered"), qPrintable(link->read_failure()));

    explorer_->launch([this, link](cancel_token& cancel) { explorer_->enter_item(link, cancel); });
    QVERIFY(operation_ended(*explorer_));
    QTRY_COMPARE(warnings_.size(), 1);
    QVERIFY2(warnings_[0].contains("a link cannot be entered"), qPrintable(warnings_[0]));
    QVERIFY2(!sink_->text().contains("Exception"), qPrintable(sink_->text()));
}

QTEST_MAIN(tst_archive_limits)
// Random bytes that no plug-in takes: a jump that enters them says so at once.
void tst_archive_limits::a_jump_into_what_no_plugin_opens_says_why()
{
    const QString path = work_.filePath("random.bin");
    QFile random(path);
    QVERIFY(random.open(QIODevice::WriteOnly));
    QByteArray bytes(65536, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 7919 + i / 256 * 104729) & 0xff);
    QVERIFY(random.write(bytes) == bytes.size());
    random.close();
    QSignalSpy said(explorer_, SIGNAL(status_message(QString)));
    QVERIFY(explorer_->jump_to_path(QFile::encodeName(path).constData(), true));
    QTRY_COMPARE(said.size(), 1);
    const QString text = said.first().first().toString();
    QVERIFY2(text.startsWith("No plug-in recognises random.bin as something it can open (asked: ")
                 && text.contains("archive.so") && text.contains("disk.so"),
             qPrintable(text));
    QVERIFY2(sink_->text().contains(text), qPrintable(sink_->text()));
}

#include "tst_archive_limits.moc"
