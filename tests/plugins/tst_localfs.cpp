// The local files plug-in, loaded from the application's plugins folder and walked over a
// temporary folder that the test lays out.
#include "qv/widget/rows/timestamps.h"
#include "rfc3339_utc.h"
#include "../recording_callbacks.h"
#include "../support/mode_bits.h"

#include <qv/item.h>
#include <qv/name_escape.h>

#include <QScopeGuard>
#include <QtTest>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <vector>

namespace {

// Stateless deleter that releases plug-in objects through qv::delete_destroyable instead of a
// plain delete. std::unique_ptr does not call it for a null pointer, so null results can be
// wrapped like any other.
struct destroy_deleter {
    void operator()(qv::destroyable* object) const { qv::delete_destroyable()(object); }
};
// The raw pointers that children(), find(), icon() and rwbs() return are wrapped in this at once.
// A failing QVERIFY returns from the middle of a test, and the object is still released then.
template <class T>
using owned = std::unique_ptr<T, destroy_deleter>;

// Assumes the name is UTF-8. Names that are not arrive already escaped, as in bad\xFE.txt, so the
// conversion loses nothing and the result can be compared with the expected text.
QString name_of(qv::item& item)
{
    return QString::fromUtf8(item.name());
}

// Every element of an enumerator, which is released afterwards; empty for a null enumerator.
template <class T>
std::vector<owned<T>> drain(qv::enumerator<T>* raw)
{
    // Takes ownership before the first next(), so the enumerator is released however the function
    // ends.
    owned<qv::enumerator<T>> elements(raw);
    std::vector<owned<T>> result;
    // Tests the pointer, not the progress: it only keeps a null enumerator out and does not change
    // while looping. The loop itself ends at the first null from next().
    while (elements)
        if (T* element = elements->next())
            result.emplace_back(element);
        else
            break;
    return result;
}

// Sorted by plain QString comparison, so "README" comes before "readme" and the order of listing
// does not matter. Expected lists have to be sorted the same way. Duplicates are kept, so an entry
// listed twice makes a comparison fail.
QStringList names_of(const std::vector<owned<qv::item>>& items)
{
    QStringList names;
    for (const auto& item : items)
        names << name_of(*item);
    names.sort();
    return names;
}

// Exact and case-sensitive match on the displayed name; null when there is none. The whole level
// is listed before the first comparison. The match is moved out of the temporary vector, and its
// siblings are released on return.
owned<qv::item> child_named(qv::item& parent, const QString& name)
{
    for (auto& child : drain(parent.children()))
        if (name_of(*child) == name)
            return std::move(child);
    return nullptr;
}

// The one readable block of a file item, or null.
owned<qv::rwb> block_of(qv::item& item)
{
    // Any number of blocks but one gives null, so null stands for "none" as well as for "several".
    // An item without an enumerator of blocks, such as a folder, ends up here as an empty vector.
    std::vector<owned<qv::rwb>> blocks = drain(item.rwbs());
    return blocks.size() == 1 ? std::move(blocks.front()) : nullptr;
}

// How much of path pattern consumes from its front, or -1: the explorer's rule for one level.
qsizetype consumed_by(const QString& pattern, const QString& path)
{
    // A pattern with this prefix carries a regular expression after it; one without is compared as
    // literal text.
    static const QString marker = QStringLiteral("?RE?");
    if (!pattern.startsWith(marker))
        return path.startsWith(pattern, Qt::CaseInsensitive) ? pattern.size() : -1;
    // Matching ignores case by default, so a pattern that has to tell README from readme must
    // bring the case distinction in its own expression.
    const QRegularExpression expression(pattern.mid(marker.size()),
                                        QRegularExpression::CaseInsensitiveOption);
    // match() searches the whole path, hence the test for position 0: the expression "b" finds
    // something in "ab", but at 1, and gives -1. An empty match at the front gives 0, which still
    // counts as a match.
    const QRegularExpressionMatch found = expression.match(path);
    return found.hasMatch() && found.capturedStart() == 0 ? found.capturedLength() : -1;
}

// Where path leads below parent, as the names passed joined by "/"; "" for nowhere. Unlike the
// explorer, which takes the first sibling that matches, every sibling is tried, and a second
// match is reported as "ambiguous": the patterns must not depend on the order of the rows.
QString landing(qv::item& parent, const QString& path)
{
    // target and length belong together: the one sibling that matched and how many characters of
    // path its pattern used up.
    owned<qv::item> target;
    qsizetype length = -1;
    for (auto& child : drain(parent.children())) {
        // A child without a pattern cannot be reached by a path and is passed over.
        const char* pattern = child->path_pattern();
        const qsizetype consumed = pattern ? consumed_by(QString::fromUtf8(pattern), path) : -1;
        if (consumed < 0)
            continue;
        // Stops at the second match on this level, before anything below either of them is looked
        // at.
        if (target)
            return QStringLiteral("ambiguous");
        target = std::move(child);
        length = consumed;
    }
    if (!target)
        return QString();
    // What the next level has to match. If the pattern of docs uses up 5 characters of "/docs/x",
    // "/x" is left.
    const QString rest = path.mid(length);
    if (rest.isEmpty())
        return name_of(*target);
    // Something is left of the path but a file has no level below it, so "/plain.txt/more" leads
    // nowhere.
    if (!target->is_folder())
        return QString();
    // Recurses one level with the shortened path. "" and "ambiguous" are handed up unchanged,
    // without the name of this level in front, so that the caller at the top can compare them as
    // whole words.
    const QString below = landing(*target, rest);
    return below.isEmpty() || below == QLatin1String("ambiguous")
        ? below
        : name_of(*target) + QLatin1Char('/') + below;
}

// Replaces any earlier content. The file is closed, and so flushed, when the function returns,
// before the plug-in looks at it. A failing check leaves only this helper: the calling test is
// marked as failed but runs on.
void write_file(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(content), content.size());
}

// Arguments in the order of symlink(2). The target is stored as given and need not exist; a
// relative one counts from the folder that holds the link, not from the working directory.
void make_link(const QString& target, const QString& link)
{
    const QByteArray local_link = QFile::encodeName(link);
    QVERIFY2(symlink(QFile::encodeName(target).constData(), local_link.constData()) == 0,
             qPrintable(link));
}

// Asks for the effective user, which is the one that counts when the test calls chown.
bool running_as_root()
{
    return geteuid() == 0;
}

// 0 .. 250 repeating, so that a read from the wrong offset shows.
QByteArray numbered_bytes(int count)
{
    // Left uninitialised because the loop below sets each byte.
    QByteArray bytes(count, Qt::Uninitialized);
    // The period of 251 shares no factor with a power of two. A read that is off by 4096 bytes
    // gives 80 where 0 belongs, since 4096 = 16 * 251 + 80; with a period of 256 it would look
    // right.
    for (int i = 0; i < count; ++i)
        bytes[i] = static_cast<char>(i % 251);
    return bytes;
}

// More than 64 KiB, so that a read of 65536 bytes from offset 4093, which ends at 69629, still
// lies inside the file.
constexpr int content_size = 100000;

// The path as the bytes that the system calls take.
QByteArray local(const QString& path)
{
    return QFile::encodeName(path);
}

// The entry itself as statx sees it, a final link not followed: what the plug-in must report.
struct statx entry_statx(const QByteArray& path)
{
    // Zeroed first: when statx fails, the caller gets an empty mask and zero fields after the
    // warning, which then fail its comparisons. A function that returns a value cannot use
    // QVERIFY.
    struct statx st {};
    // The birth time is not among the basic fields and has to be asked for separately. Whether it
    // was delivered shows in stx_mask.
    if (statx(AT_FDCWD, path.constData(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME,
              &st)
        != 0)
        qWarning() << "statx" << path << errno;
    return st;
}

// "<seconds>.<nanoseconds>" of the item's time of kind; "none" when it has none.
QString time_text(qv::item& item, qv::time_kind kind)
{
    qv::instant at{};
    if (!item.time(kind, &at))
        return QStringLiteral("none");
    // Nanoseconds are padded to nine digits, so 7 of them read ".000000007" and not ".7". They
    // count forward even before 1970: "-1.999999999" is one nanosecond before the epoch.
    return QString("%1.%2").arg(at.seconds).arg(at.nanoseconds, 9, 10, QChar('0'));
}

// The same format for what statx reports, so that both sides compare as plain text.
QString time_text(const statx_timestamp& stamp)
{
    return QString("%1.%2").arg(stamp.tv_sec).arg(stamp.tv_nsec, 9, 10, QChar('0'));
}

// Writes content to the file whose name is the bytes raw in folder, as they are.
void write_raw(const QString& folder, const QByteArray& raw, const QByteArray& content)
{
    // Joined as bytes, since a name with the byte 0xFE is not valid UTF-8 and would not survive a
    // trip through QString.
    const QByteArray path = local(folder) + '/' + raw;
    const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
    QVERIFY2(fd >= 0, path.constData());
    // Expects a single write to take everything. Both sides are cast because QCOMPARE wants the
    // same type on each.
    QCOMPARE(write(fd, content.constData(), size_t(content.size())), ssize_t(content.size()));
    close(fd);
}

// Every byte of the item's one block.
QByteArray content_of(qv::item& item)
{
    // Problems come back as a text in angle brackets. The caller's comparison with the expected
    // content then fails and shows which step went wrong.
    owned<qv::rwb> block = block_of(item);
    if (!block || block->size() == qv::no_size)
        return "<no block>";
    // Sized from the block itself, so the single read below asks for exactly the whole content
    // from offset 0.
    QByteArray content(qsizetype(block->size()), '\0');
    block->prepare(1);
    if (!block->read(0, content.data(), uint(content.size())))
        return "<read failed>";
    return content;
}

} // namespace

// Qt Test runs the private slots in the order of declaration, with initTestCase first and
// cleanupTestCase last, and fills the table of a test from the slot of the same name with _data.
// The tests share one fixture folder. They change nothing in it but time stamps; those that remove
// entries or change rights lay out a temporary folder of their own.
class tst_localfs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void exports_and_root();
    void lists_every_entry_once();
    void entry_properties_data();
    void entry_properties();
    void icons_are_loadable_images();
    void link_to_ancestor_is_not_listed_again();
    void modification_times_data();
    void modification_times();
    void times_outside_four_digit_years_are_omitted();
    void nanoseconds_out_of_range_give_whole_seconds();
    void reads_content_at_offsets_data();
    void reads_content_at_offsets();
    void read_failures_trace_data();
    void read_failures_trace();
    void unreadable_folders_are_empty_data();
    void unreadable_folders_are_empty();
    void folders_without_rights_are_locked_data();
    void folders_without_rights_are_locked();
    void no_folder_is_locked_for_root();
    void finds_siblings_by_name_data();
    void finds_siblings_by_name();
    void path_patterns_lead_to_entries_data();
    void path_patterns_lead_to_entries();
    void large_folder_lists_without_opening_files();
    void modes_data();
    void modes();
    void times_with_nanoseconds_data();
    void times_with_nanoseconds();
    void owners_and_inodes();
    void links_give_their_target_data();
    void links_give_their_target();
    void names_that_are_not_utf8_stay_distinct();

private:
    owned<qv::item> make_root();
    // The item of an absolute local path, reached from the root level by level.
    owned<qv::item> item_at(const QString& path);
    // Walks down from a new root on each call, so a test sees the fixture as it is now and not as
    // an earlier test listed it.
    owned<qv::item> fixture_item() { return item_at(fixture_.path()); }
    QString in_fixture(const QString& name) const { return fixture_.filePath(name); }

    // The function pointers below lead into this library and are usable only while it is loaded.
    QLibrary library_;
    // Null until initTestCase has resolved it, as is unload_.
    qv_root_fn root_ = nullptr;
    qv_unload_fn unload_ = nullptr;
    // Each root gets its address, and items reached from there still write traces to it when they
    // are listed or read. It has to outlive them, which holds as the items are locals of the
    // tests. Traces pile up across tests, so a test clears them right before the step it checks.
    recording_callbacks callbacks_;
    // Created with the test object and removed with it, so it exists before initTestCase fills it.
    QTemporaryDir fixture_;
};

// Loads the plug-in and lays out the shared fixture. When a check fails here, Qt Test runs none of
// the test functions.
void tst_localfs::initTestCase()
{
    library_.setFileName(QStringLiteral(LOCALFS_PLUGIN));
    QVERIFY2(library_.load(), qPrintable(library_.errorString()));
    auto load = reinterpret_cast<qv_load_fn>(library_.resolve("load"));
    root_ = reinterpret_cast<qv_root_fn>(library_.resolve("root"));
    unload_ = reinterpret_cast<qv_unload_fn>(library_.resolve("unload"));
    // Checked before the call below, so that a missing export is reported as a failure and not as
    // a crash. load() has to succeed before the first root.
    QVERIFY(load && root_ && unload_);
    QVERIFY(load());

    QVERIFY(fixture_.isValid());
    const QByteArray content = numbered_bytes(content_size);
    // The names hold blanks, letters outside ASCII and characters with a meaning in regular
    // expressions. README and readme need a file system that tells case apart; otherwise the
    // second would overwrite the first and the listing would be one short.
    for (const char* name : {"plain.txt", "with space.txt", "Ünïcødé ✓.txt", "a+b (1).txt", "[x]",
                             "a.b", "README", "readme"})
        write_file(in_fixture(QString::fromUtf8(name)), content);
    // mkdir makes one level only, so docs must come before docs/x. The name doc is the beginning
    // of docs, which the path patterns have to keep apart.
    for (const char* name : {"sub", "doc", "docs", "docs/x"})
        QVERIFY(QDir(fixture_.path()).mkdir(QString::fromUtf8(name)));
    write_file(in_fixture("sub/inner.txt"), "inner");
    make_link("plain.txt", in_fixture("link_to_file"));
    make_link("sub", in_fixture("link_to_sub"));
    // The two broken kinds of link: this one has no target, while loop_a and loop_b below lead to
    // each other and cannot be resolved from either end.
    make_link("missing", in_fixture("dangling"));
    make_link("loop_b", in_fixture("loop_a"));
    make_link("loop_a", in_fixture("loop_b"));
    // Leads to the folder that holds the fixture, an ancestor on the way down to the link itself.
    make_link("..", in_fixture("up"));
    // Nobody writes to it, so a plug-in that opened it for reading in the ordinary way would hang
    // the test.
    QVERIFY(mkfifo(QFile::encodeName(in_fixture("fifo")).constData(), 0644) == 0);
}

void tst_localfs::cleanupTestCase()
{
    // Null when initTestCase stopped before it resolved the function.
    if (unload_)
        unload_();
}

// A new root for each call; nothing is shared between two of them but the callbacks.
owned<qv::item> tst_localfs::make_root()
{
    return owned<qv::item>(root_(&callbacks_));
}

owned<qv::item> tst_localfs::item_at(const QString& path)
{
    owned<qv::item> item = make_root();
    // Empty parts are skipped: "/tmp/x" gives "tmp" and "x", and "/" alone gives the root itself.
    // The parts are compared with displayed names, so a name that is not UTF-8 has to be passed in
    // its escaped form.
    for (const QString& component : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        // A component that was not found has left item null. Leaving here avoids dereferencing it,
        // and the caller gets the null.
        if (!item)
            break;
        // The assignment releases the parent once the child is there, so an item has to stay
        // usable after the one it was listed from is gone.
        item = child_named(*item, component);
    }
    return item;
}

void tst_localfs::exports_and_root()
{
    auto id = reinterpret_cast<qv_id_fn>(library_.resolve("id"));
    QVERIFY(id);
    QCOMPARE(id(), "localfs");
    // It opens no containers, but a library without an "open" of its own would hand out open(2)
    // of the C library for that name.
    auto open = reinterpret_cast<qv_open_fn>(library_.resolve("open"));
    // dladdr tells which loaded file an address belongs to, and so whether the resolved "open" is
    // the plug-in's own.
    Dl_info found;
    QVERIFY(open && dladdr(reinterpret_cast<void*>(open), &found));
    // Both paths are made canonical, because the loader may name the same file by another route,
    // such as a symbolic link.
    QCOMPARE(QFileInfo(found.dli_fname).canonicalFilePath(),
             QFileInfo(library_.fileName()).canonicalFilePath());
    // The plug-in's open must decline with null rather than hand out an item.
    QCOMPARE(open(nullptr, &callbacks_), nullptr);
    auto contract = reinterpret_cast<qv_contract_fn>(library_.resolve("contract"));
    QVERIFY(contract);
    QCOMPARE(contract(), qv::contract_version);

    owned<qv::item> root = make_root();
    QVERIFY(root);
    QCOMPARE(root->name(), "/");
    QVERIFY(root->is_folder());
    // The root has no pattern and, below, finds nothing by name: it is where a path starts, not
    // one of several siblings.
    QVERIFY(!root->path_pattern());
    QVERIFY(!root->find("tmp"));
    // System brings in what is neither file nor folder, such as pipes, devices and broken links,
    // and Hidden the names with a leading dot. Without both, QDir would list fewer entries than
    // are there.
    const QDir::Filters everything =
        QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot;
    QCOMPARE(names_of(drain(root->children())), QDir::root().entryList(everything, QDir::Name));
}

void tst_localfs::lists_every_entry_once()
{
    owned<qv::item> folder = fixture_item();
    QVERIFY(folder);
    // Direct entries only: inner.txt and docs/x lie one level deeper and must not show up. README
    // and readme both count.
    QStringList expected = {"plain.txt", "with space.txt", "Ünïcødé ✓.txt", "a+b (1).txt", "[x]",
                            "a.b", "README", "readme", "sub", "doc", "docs", "link_to_file",
                            "link_to_sub", "dangling", "loop_a", "loop_b", "up", "fifo"};
    expected.sort();
    QCOMPARE(names_of(drain(folder->children())), expected);
}

// One row for each kind of entry the fixture holds. The casts on the values matter, as a value
// streamed into a row must have exactly the type of its column.
void tst_localfs::entry_properties_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<qulonglong>("size");
    QTest::addColumn<bool>("has_time");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<uint>("flags");
    QTest::addColumn<bool>("has_block");

    // Entries that lead to a file or a folder carry both flags. Broken links and the pipe carry
    // only the second, as there is no content to export.
    const uint exportable = qv::flag_exportable | qv::flag_plain_name;
    const uint plain = qv::flag_plain_name;
    const qulonglong none = qv::no_size;
    QTest::newRow("file") << "plain.txt" << false << qulonglong(content_size) << true << "file.xpm"
                          << exportable << true;
    QTest::newRow("folder") << "sub" << true << none << true << "folder.xpm" << exportable << false;
    // Size, time and block are those of the target: 100000 bytes, not the 9 characters of
    // "plain.txt" that the link itself stores.
    QTest::newRow("link to a file") << "link_to_file" << false << qulonglong(content_size) << true
                                    << "file_link.xpm" << exportable << true;
    QTest::newRow("link to a folder") << "link_to_sub" << true << none << true
                                      << "folder_link.xpm" << exportable << false;
    // It opens, to nothing: see link_to_ancestor_is_not_listed_again.
    QTest::newRow("link to an ancestor") << "up" << true << none << true << "folder_loop.xpm"
                                         << exportable << false;
    // With nothing behind the link there is neither size nor time, and it is not a folder either,
    // but it is still listed under its name.
    QTest::newRow("dangling link") << "dangling" << false << none << false << "link_broken.xpm"
                                   << plain << false;
    QTest::newRow("link loop") << "loop_a" << false << none << false << "link_broken.xpm"
                               << plain << false;
    // A pipe is never opened: that would wait for a writer.
    QTest::newRow("pipe") << "fifo" << false << none << true << "file.xpm" << plain << false;
}

void tst_localfs::entry_properties()
{
    QFETCH(QString, name);
    QFETCH(bool, folder);
    QFETCH(qulonglong, size);
    QFETCH(bool, has_time);
    QFETCH(QString, icon);
    QFETCH(uint, flags);
    QFETCH(bool, has_block);

    owned<qv::item> parent = fixture_item();
    QVERIFY(parent);
    owned<qv::item> item = child_named(*parent, name);
    QVERIFY(item);
    QCOMPARE(item->is_folder(), folder);
    QCOMPARE(item->size(), size);
    // A null pointer, not an empty string, says that there is no time.
    QCOMPARE(item->modified() != nullptr, has_time);
    owned<qv::icon> item_icon(item->icon());
    QVERIFY(item_icon);
    QCOMPARE(QString::fromUtf8(item_icon->name()), icon);
    QCOMPARE(item->flags(), flags);
    QCOMPARE(bool(block_of(*item)), has_block);
    // These two hold for each row: the plug-in names neither extents nor another opener for its
    // entries.
    QCOMPARE(item->extents(), nullptr);
    QCOMPARE(item->open_with(), nullptr);
    // Null means "cannot have children" and is right only for what is no folder. A folder has an
    // enumerator even if that gives nothing, as for "up".
    owned<qv::enumerator<qv::item>> children(item->children());
    QCOMPARE(bool(children), folder);
}

// Every entry's icon is an image of the icons folder, and every image there has the size of a
// row's icon.
void tst_localfs::icons_are_loadable_images()
{
    const QDir icons(QStringLiteral(ICONS_DIR));
    owned<qv::item> folder = fixture_item();
    QVERIFY(folder);
    std::vector<owned<qv::item>> entries = drain(folder->children());
    // The folder joins its own entries so that its icon is checked too. The pointer folder is null
    // from here on.
    entries.push_back(std::move(folder));
    for (const auto& entry : entries) {
        owned<qv::icon> icon(entry->icon());
        QVERIFY(icon && icon->name());
        QVERIFY2(icons.exists(QString::fromUtf8(icon->name())), icon->name());
    }
    // Covers images that no entry of the fixture uses as well, such as those for locked folders.
    // QImage works without a GUI application, which this program does not create.
    for (const QString& name : icons.entryList(QDir::Files)) {
        const QImage image(icons.filePath(name));
        QVERIFY2(!image.isNull(), qPrintable(name));
        QCOMPARE(image.size(), QSize(16, 16));
    }
}

// A link to a folder on the way down to it opens, but is not listed again: its entries would
// come round for ever, and an export of it would never end. The trace says what was left out.
void tst_localfs::link_to_ancestor_is_not_listed_again()
{
    owned<qv::item> folder = fixture_item();
    QVERIFY(folder);
    owned<qv::item> up = child_named(*folder, "up");
    QVERIFY(up && up->is_folder());
    // Cleared only now, because the walk down to "up" may have left traces of its own and the text
    // below is compared as a whole.
    callbacks_.traces.clear();
    QVERIFY(drain(up->children()).empty());
    // The path of the folder around the fixture, which is what ".." leads to.
    const QString parent = QFileInfo(fixture_.path()).absolutePath();
    QCOMPARE(callbacks_.traces,
             "not listing " + in_fixture("up") + ": it leads back to " + parent + "\n");
    // A link to a folder that is not on the way is listed as usual.
    owned<qv::item> sub = child_named(*folder, "link_to_sub");
    QCOMPARE(names_of(drain(sub->children())), QStringList{"inner.txt"});
}

// nanoseconds is what gets set, text what must be shown. The text has two decimals, cut and not
// rounded: 999999999 gives .99 rather than the next second, and 9999999 is less than a hundredth,
// so the fraction is left out altogether.
void tst_localfs::modification_times_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<long>("nanoseconds");

    QTest::newRow("whole seconds") << "plain.txt" << "2010-05-17T10:20:30Z" << 0L;
    QTest::newRow("hundredths") << "plain.txt" << "2010-05-17T10:20:30.25Z" << 250000000L;
    QTest::newRow("finer parts cut off") << "plain.txt" << "2010-05-17T10:20:30.99Z" << 999999999L;
    QTest::newRow("below a hundredth") << "plain.txt" << "2010-05-17T10:20:30Z" << 9999999L;
    QTest::newRow("before 1970") << "plain.txt" << "1969-12-31T23:59:59Z" << 0L;
    QTest::newRow("folder") << "sub" << "2021-02-28T00:00:00.01Z" << 10000000L;
    QTest::newRow("link: its target's time") << "link_to_file" << "2000-01-01T12:00:00Z" << 0L;
}

void tst_localfs::modification_times()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(long, nanoseconds);

    // Supplies the whole seconds for the call below, -1 for "1969-12-31T23:59:59Z". The
    // nanoseconds come from their own column, as the text has already lost the finer part.
    const QDateTime expected = QDateTime::fromString(text, Qt::ISODateWithMs);
    QVERIFY(expected.isValid());
    // The first entry is the access time, which stays as it is, and the second the modification
    // time. Several rows use the same file, but each sets the time anew.
    const timespec times[2] = {{0, UTIME_OMIT},
                               {static_cast<time_t>(expected.toSecsSinceEpoch()), nanoseconds}};
    // On a link, the time is set on its target: that is what the entry shows.
    QVERIFY(utimensat(AT_FDCWD, QFile::encodeName(in_fixture(name)).constData(), times, 0) == 0);

    owned<qv::item> parent = fixture_item();
    QVERIFY(parent);
    owned<qv::item> item = child_named(*parent, name);
    QVERIFY(item);
    const char* modified = item->modified();
    QVERIFY(modified);
    QCOMPARE(QString::fromUtf8(modified), text);
    // The explorer's own parser must accept it, or the row would not be shown at all.
    QCOMPARE(parse_rfc3339(modified), expected);
}

void tst_localfs::times_outside_four_digit_years_are_omitted()
{
    // Not settable on every file system, so the formatter is asked directly.
    QCOMPARE(rfc3339_utc({253402300799, 0}), std::string("9999-12-31T23:59:59Z"));
    // One second after the last of the year 9999. The next year would need five digits, so the
    // result is empty instead of a text that no parser for this format accepts.
    QCOMPARE(rfc3339_utc({253402300800, 0}), std::string());
    // The first second of the year 0, the lower end of the range; one second earlier the year
    // would be negative.
    QCOMPARE(rfc3339_utc({-62167219200, 0}), std::string("0000-01-01T00:00:00Z"));
    QCOMPARE(rfc3339_utc({-62167219201, 0}), std::string());
}

void tst_localfs::nanoseconds_out_of_range_give_whole_seconds()
{
    // A damaged image or archive hands over any count: the text never says more than a second.
    QCOMPARE(rfc3339_utc({1299215168, 999999999}), std::string("2011-03-04T05:06:08.99Z"));
    // The first count that no longer fits into a second. The fraction is dropped and not carried
    // over: the seconds stay at 08 and do not become 09. The larger and the negative count below
    // are treated alike.
    QCOMPARE(rfc3339_utc({1299215168, 1000000000}), std::string("2011-03-04T05:06:08Z"));
    QCOMPARE(rfc3339_utc({1299215168, 1073741823}), std::string("2011-03-04T05:06:08Z"));
    QCOMPARE(rfc3339_utc({1299215168, -500000000}), std::string("2011-03-04T05:06:08Z"));
}

void tst_localfs::reads_content_at_offsets_data()
{
    QTest::addColumn<qulonglong>("offset");
    QTest::addColumn<uint>("count");
    QTest::addColumn<bool>("ok");

    QTest::newRow("start") << 0ull << 10u << true;
    // Starts three bytes before 4096, so the read is not aligned to a page at either end.
    QTest::newRow("middle, large") << 4093ull << 65536u << true;
    QTest::newRow("up to the end") << qulonglong(content_size - 5) << 5u << true;
    // Offset equal to size is still valid as long as nothing is asked for.
    QTest::newRow("nothing at the end") << qulonglong(content_size) << 0u << true;
    // 99995 + 6 is 100001, one byte too many. The whole read fails; there is no short read that
    // delivers the first five.
    QTest::newRow("one past the end") << qulonglong(content_size - 5) << 6u << false;
    QTest::newRow("beyond the end") << qulonglong(content_size + 1) << 1u << false;
    // The largest offset plus 1 wraps round to 0, so a check that only added the two and compared
    // the sum with the size would let this through.
    QTest::newRow("offset too large") << ~0ull << 1u << false;
}

void tst_localfs::reads_content_at_offsets()
{
    QFETCH(qulonglong, offset);
    QFETCH(uint, count);
    QFETCH(bool, ok);

    owned<qv::item> file = item_at(in_fixture("Ünïcødé ✓.txt"));
    QVERIFY(file);
    owned<qv::rwb> block = block_of(*file);
    QVERIFY(block);
    QCOMPARE(QString::fromUtf8(block->name()), QString("Ünïcødé ✓.txt"));
    QCOMPARE(block->size(), qulonglong(content_size));
    block->prepare(1);

    // Filled with a value of its own, so that bytes a read reports as delivered but never wrote do
    // not pass for the numbered content.
    QByteArray buffer(int(count), '\xee');
    QCOMPARE(block->read(offset, buffer.data(), count), ok);
    // The content is compared only after a read that should succeed. This also keeps the narrowing
    // to int within range, which the largest offset would not fit.
    if (ok)
        QCOMPARE(buffer, numbered_bytes(content_size).mid(int(offset), int(count)));
}

// trace is only a part of the message, as the rest differs with the path and the system's reason.
void tst_localfs::read_failures_trace_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("trace");

    QTest::newRow("removed") << "remove" << "cannot open";
    // Linux lets a folder be opened for reading, so this case needs a look at the type after the
    // open and has a message of its own.
    QTest::newRow("replaced by a folder") << "folder" << "not a regular file";
    QTest::newRow("no permission") << "chmod" << "cannot open";
}

void tst_localfs::read_failures_trace()
{
    QFETCH(QString, change);
    QFETCH(QString, trace);
    // Only this row depends on permissions; the other two run for root as well.
    if (change == "chmod" && !mode_bits_bind())
        QSKIP("permissions do not stop this process from reading");

    QTemporaryDir dir;
    const QString path = dir.filePath("victim");
    write_file(path, "content");
    owned<qv::item> file = item_at(path);
    QVERIFY(file);
    // Taken while the file is still intact, so listing succeeds and only the read meets the
    // change.
    owned<qv::rwb> block = block_of(*file);
    QVERIFY(block);

    // The block opens its file on the first read, so a change made now is what it meets.
    if (change == "chmod") {
        // No need to restore the rights later: removing a file takes rights on its folder, not on
        // the file.
        QVERIFY(chmod(QFile::encodeName(path).constData(), 0) == 0);
    } else {
        // Done for both remaining changes, since the folder takes the name that the file has just
        // given up.
        QVERIFY(QFile::remove(path));
        if (change == "folder")
            QVERIFY(QDir().mkdir(path));
    }
    callbacks_.traces.clear();
    char buffer[4];
    QVERIFY(!block->read(0, buffer, sizeof buffer));
    QVERIFY2(callbacks_.traces.contains(trace) && callbacks_.traces.contains(path),
             qPrintable(callbacks_.traces));
    QVERIFY(callbacks_.traces.endsWith('\n'));
    // The block had a size when it was listed; once the file is gone it must report none, and not
    // the old number.
    if (change == "remove")
        QCOMPARE(block->size(), qulonglong(qv::no_size));
}

void tst_localfs::unreadable_folders_are_empty_data()
{
    QTest::addColumn<bool>("removed");

    QTest::newRow("removed after listing") << true;
    QTest::newRow("no permission") << false;
}

// Takes the folder's item first and then makes the folder unreadable, by removing it or by taking
// its rights away. Listing must then end at once and leave a trace.
void tst_localfs::unreadable_folders_are_empty()
{
    QFETCH(bool, removed);
    if (!removed && !mode_bits_bind())
        QSKIP("permissions do not stop this process from listing");

    QTemporaryDir dir;
    const QString path = dir.filePath("closed");
    QVERIFY(QDir().mkdir(path));
    write_file(path + "/hidden", "x");
    owned<qv::item> folder = item_at(path);
    QVERIFY(folder && folder->is_folder());

    if (removed)
        QVERIFY(QDir(path).removeRecursively());
    else
        QVERIFY(chmod(QFile::encodeName(path).constData(), 0) == 0);
    callbacks_.traces.clear();
    owned<qv::enumerator<qv::item>> children(folder->children());
    // An enumerator is still handed out, as for any folder. That it could not be listed shows in
    // the empty result and the trace, not in a null.
    QVERIFY(children);
    QCOMPARE(children->next(), nullptr);
    // Only the beginning is compared, because the system's reason after it is not the same for
    // both rows.
    QVERIFY2(callbacks_.traces.startsWith("cannot list " + path + ": "),
             qPrintable(callbacks_.traces));
    // Without its rights back, the folder could not be emptied and the temporary folder would stay
    // behind.
    if (!removed)
        QVERIFY(chmod(QFile::encodeName(path).constData(), 0700) == 0);
}

// Marked at listing time by the rights alone, before anyone opens them; opened, they say why
// they give nothing.
void tst_localfs::folders_without_rights_are_locked_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("link_icon");
    QTest::addColumn<QStringList>("entries");
    // %1 stands for the path of the folder as the test reached it; empty means that no trace is
    // expected.
    QTest::addColumn<QString>("trace");

    QTest::newRow("no rights") << 0000 << "folder_locked.xpm" << "folder_link_locked.xpm"
                               << QStringList() << "cannot list %1: Permission denied\n";
    // The read right gives the names a and b, but without search neither can be looked up. Both
    // are dropped and counted, hence the 2 in the message.
    QTest::newRow("read without search")
        << 0400 << "folder_locked.xpm" << "folder_link_locked.xpm" << QStringList()
        << "cannot look up entries of %1: Permission denied (2 left out)\n";
    // The other way round: entries could be looked up, but the names cannot be read, so it fails
    // like a folder without rights.
    QTest::newRow("search without read") << 0100 << "folder_locked.xpm"
                                         << "folder_link_locked.xpm" << QStringList()
                                         << "cannot list %1: Permission denied\n";
    // The counterpart with just enough rights: plain icons, both entries and no trace.
    QTest::newRow("read and search") << 0500 << "folder.xpm" << "folder_link.xpm"
                                     << QStringList{"a", "b"} << "";
}

void tst_localfs::folders_without_rights_are_locked()
{
    QFETCH(int, mode);
    QFETCH(QString, icon);
    QFETCH(QString, link_icon);
    QFETCH(QStringList, entries);
    QFETCH(QString, trace);
    if (!mode_bits_bind())
        QSKIP("permissions do not stop this process from listing");

    QTemporaryDir dir;
    const QString path = dir.filePath("closed");
    QVERIFY(QDir().mkdir(path));
    write_file(path + "/a", "a");
    write_file(path + "/b", "b");
    make_link("closed", dir.filePath("to_closed"));
    const QByteArray local_path = QFile::encodeName(path);
    // Only after the files are written, which most of these modes would prevent.
    QVERIFY(chmod(local_path.constData(), static_cast<mode_t>(mode)) == 0);

    owned<qv::item> parent = item_at(dir.path());
    QVERIFY(parent);
    // The same folder, once directly and once through the link. The link gets its own icon, but
    // the same entries.
    for (const auto& [name, wanted] : {std::pair{"closed", icon}, {"to_closed", link_icon}}) {
        owned<qv::item> folder = child_named(*parent, name);
        QVERIFY2(folder && folder->is_folder(), name);
        QCOMPARE(QString::fromUtf8(owned<qv::icon>(folder->icon())->name()), wanted);
        callbacks_.traces.clear();
        QCOMPARE(names_of(drain(folder->children())), entries);
        // The trace names the path that was taken, so through the link it says to_closed. An empty
        // text is compared as it is, since arg() would warn about the missing %1.
        QCOMPARE(callbacks_.traces, trace.isEmpty() ? trace : trace.arg(dir.filePath(name)));
    }
    // Rights back, so that the temporary folder can be removed with its content.
    QVERIFY(chmod(local_path.constData(), 0700) == 0);
}

// The mode bits refuse, but root lists every folder: the access check has the last word.
void tst_localfs::no_folder_is_locked_for_root()
{
    // The reverse of the condition in the tests above: this one runs exactly where those are
    // skipped.
    if (mode_bits_bind())
        QSKIP("only root with CAP_DAC_OVERRIDE lists a folder whose mode refuses it");
    QTemporaryDir dir;
    const QString path = dir.filePath("closed");
    QVERIFY(QDir().mkdir(path));
    write_file(path + "/a", "a");
    QVERIFY(chmod(QFile::encodeName(path).constData(), 0) == 0);
    owned<qv::item> folder = item_at(path);
    QVERIFY(folder);
    QCOMPARE(owned<qv::icon>(folder->icon())->name(), "folder.xpm");
    QCOMPARE(names_of(drain(folder->children())), QStringList{"a"});
}

void tst_localfs::finds_siblings_by_name_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<bool>("found");
    QTest::addColumn<bool>("folder");

    QTest::newRow("file") << QByteArray("a+b (1).txt") << true << false;
    QTest::newRow("unicode") << QString("Ünïcødé ✓.txt").toUtf8() << true << false;
    QTest::newRow("folder") << QByteArray("sub") << true << true;
    // The entry itself is found, although what it leads to is missing.
    QTest::newRow("dangling link") << QByteArray("dangling") << true << false;
    // The item the search starts from is one of the siblings too.
    QTest::newRow("itself") << QByteArray("plain.txt") << true << false;
    QTest::newRow("missing") << QByteArray("nothing") << false << false;
    QTest::newRow("case differs") << QByteArray("PLAIN.TXT") << false << false;
    // find() takes one name and not a path, so a slash must not lead it down a level.
    QTest::newRow("deeper") << QByteArray("sub/inner.txt") << false << false;
    // This name and "." work in any folder as far as the system is concerned, but they are not
    // entries that a listing shows, so they must not be found.
    QTest::newRow("parent") << QByteArray("..") << false << false;
    QTest::newRow("self") << QByteArray(".") << false << false;
    // Appended to the folder's path, an empty name would give the folder itself.
    QTest::newRow("empty") << QByteArray("") << false << false;
}

void tst_localfs::finds_siblings_by_name()
{
    QFETCH(QByteArray, key);
    QFETCH(bool, found);
    QFETCH(bool, folder);

    // find() searches the folder around the item it is called on, so any entry of the fixture
    // could serve as the start.
    owned<qv::item> start = item_at(in_fixture("plain.txt"));
    QVERIFY(start);
    owned<qv::item> sibling(start->find(key.constData()));
    QCOMPARE(bool(sibling), found);
    if (!found)
        return;
    QCOMPARE(QByteArray(sibling->name()), key);
    QCOMPARE(sibling->is_folder(), folder);
    // A found item is a full entry: its block or its children come from the same folder.
    if (folder)
        QCOMPARE(names_of(drain(sibling->children())), QStringList{"inner.txt"});
    else if (key != "dangling")
        QCOMPARE(sibling->size(), qulonglong(content_size));
}

// landing is the names passed below the fixture; empty means that the path must lead nowhere.
void tst_localfs::path_patterns_lead_to_entries_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("landing");

    QTest::newRow("folder") << "/doc" << "doc";
    QTest::newRow("folder with a final slash") << "/doc/" << "doc";
    // The sibling doc must not match the front of this and leave "s" over; with two matches the
    // result would be "ambiguous".
    QTest::newRow("longer sibling name") << "/docs" << "docs";
    QTest::newRow("through the longer name") << "/docs/x" << "docs/x";
    QTest::newRow("no such name") << "/docsx" << "";
    QTest::newRow("part of a name") << "/do" << "";
    QTest::newRow("into a file") << "/plain.txt/more" << "";
    // The slash after a name is accepted for files as well, as long as nothing follows it.
    QTest::newRow("file with a final slash") << "/plain.txt/" << "plain.txt";
    QTest::newRow("double slash") << "/sub//inner.txt" << "";
    QTest::newRow("two levels") << "/sub/inner.txt" << "sub/inner.txt";
    QTest::newRow("through a link") << "/link_to_sub/inner.txt" << "link_to_sub/inner.txt";
    QTest::newRow("blank") << "/with space.txt" << "with space.txt";
    QTest::newRow("unicode") << "/Ünïcødé ✓.txt" << "Ünïcødé ✓.txt";
    QTest::newRow("plus and parentheses") << "/a+b (1).txt" << "a+b (1).txt";
    // Left unescaped, the plus would mean "one or more a" and let "aab" through.
    QTest::newRow("plus is no repetition") << "/aab (1).txt" << "";
    QTest::newRow("brackets") << "/[x]" << "[x]";
    // Unescaped brackets would be a class that matches the single letter x.
    QTest::newRow("brackets are no class") << "/x" << "";
    QTest::newRow("dot") << "/a.b" << "a.b";
    QTest::newRow("dot is no wildcard") << "/aXb" << "";
    QTest::newRow("upper case sibling") << "/README" << "README";
    QTest::newRow("lower case sibling") << "/readme" << "readme";
    // Must fail although the expressions are run with the option to ignore case.
    QTest::newRow("case differs") << "/SUB/inner.txt" << "";
}

void tst_localfs::path_patterns_lead_to_entries()
{
    QFETCH(QString, path);
    QFETCH(QString, landing);

    // From the root, as the explorer's jump starts: the fixture's own path comes first.
    owned<qv::item> root = make_root();
    QVERIFY(root);
    // Without the leading slash, because landing() joins names only: "/tmp/t" becomes "tmp/t".
    const QString fixture_names = fixture_.path().mid(1);
    const QString expected = landing.isEmpty() ? landing : fixture_names + '/' + landing;
    // The fetched variable hides the function of the same name, hence the "::".
    QCOMPARE(::landing(*root, fixture_.path() + path), expected);
}

// Lists 100000 files and counts by inotify how many were opened meanwhile. What a row shows has to
// come without opening the file.
void tst_localfs::large_folder_lists_without_opening_files()
{
    constexpr int count = 100000;
    QTemporaryDir dir;
    const QByteArray local = QFile::encodeName(dir.path());
    for (int i = 0; i < count; ++i) {
        const QByteArray name = local + "/f" + QByteArray::number(i);
        const int fd = ::open(name.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        QVERIFY(fd >= 0);
        QVERIFY(write(fd, "x", 1) == 1);
        close(fd);
    }

    // Every open of a file in the folder shows up as an IN_OPEN event with the file's name.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    QVERIFY(watch >= 0);
    // Counts the events that concern files since the last call. The queue is emptied each time, so
    // two calls never count the same event.
    const auto opened_files = [watch] {
        int files = 0;
        // Aligned because the bytes are read as inotify_event structures in place.
        alignas(inotify_event) char events[64 * 1024];
        ssize_t n;
        // The descriptor does not block, so once the queue is empty read() fails and the loop ends
        // instead of waiting.
        while ((n = read(watch, events, sizeof events)) > 0)
            for (char* p = events; p < events + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(p);
                // Events of the watched folder itself come without a name, with len 0, and those
                // for folders carry IN_ISDIR. Listing causes such events and they are not counted.
                files += event->len > 0 && !(event->mask & IN_ISDIR);
                // Events vary in length: the fixed part is followed by len bytes of name, padding
                // included.
                p += sizeof(inotify_event) + event->len;
            }
        return files;
    };
    // Added only after the files are made, so that opening them for writing is not counted.
    QVERIFY(inotify_add_watch(watch, local.constData(), IN_OPEN | IN_ACCESS) >= 0);

    owned<qv::item> folder = item_at(dir.path());
    QVERIFY(folder);
    // Everything a row asks for, for every entry.
    std::vector<owned<qv::item>> entries = drain(folder->children());
    QSet<QString> names;
    for (const auto& entry : entries) {
        names.insert(name_of(*entry));
        QCOMPARE(entry->size(), 1ull);
        QVERIFY(entry->modified());
        QVERIFY(!entry->is_folder());
        QVERIFY(entry->path_pattern());
        QVERIFY(owned<qv::icon>(entry->icon()));
    }
    // The number of entries and the number of different names are both checked: together they show
    // that none is missing and none came twice.
    QCOMPARE(entries.size(), std::size_t(count));
    QCOMPARE(names.size(), count);
    QVERIFY(names.contains("f0") && names.contains("f99999"));
    QCOMPARE(opened_files(), 0);

    // The watch does see a read through a block, so the zero above means something.
    owned<qv::rwb> block = block_of(*entries.front());
    char byte = 0;
    QVERIFY(block && block->read(0, &byte, 1));
    QCOMPARE(byte, 'x');
    QVERIFY(opened_files() > 0);
    close(watch);
}

void tst_localfs::modes_data()
{
    QTest::addColumn<QString>("kind"); // what the entry is made as
    QTest::addColumn<uint>("bits");    // set with chmod (a link's own cannot be)
    QTest::addColumn<uint>("mode");

    // The expected value holds the type of the entry together with its permission bits, as st_mode
    // does.
    QTest::newRow("file 0600") << "file" << 0600u << uint(qv::mode_regular | 0600);
    QTest::newRow("file 0700") << "file" << 0700u << uint(qv::mode_regular | 0700);
    QTest::newRow("set-user-id 4755") << "file" << 04755u << uint(qv::mode_regular | 04755);
    QTest::newRow("set-group-id 2750") << "file" << 02750u << uint(qv::mode_regular | 02750);
    QTest::newRow("folder 0750") << "folder" << 0750u << uint(qv::mode_folder | 0750);
    QTest::newRow("sticky folder 1777") << "folder" << 01777u << uint(qv::mode_folder | 01777);
    QTest::newRow("pipe 0640") << "pipe" << 0640u << uint(qv::mode_fifo | 0640);
    // The link's own mode, not its target's (made 0600).
    QTest::newRow("link") << "link" << 0u << uint(qv::mode_link | 0777);
}

// Makes an entry of the wanted kind, sets its bits and compares the mode the plug-in gives, first
// for the new entry and then after a change and refresh().
void tst_localfs::modes()
{
    QFETCH(QString, kind);
    QFETCH(uint, bits);
    QFETCH(uint, mode);

    QTemporaryDir dir;
    const QString path = dir.filePath("entry");
    if (kind == "file") {
        write_file(path, "x");
    } else if (kind == "folder") {
        QVERIFY(QDir().mkdir(path));
    } else if (kind == "pipe") {
        QVERIFY(mkfifo(local(path).constData(), 0600) == 0);
    } else {
        write_file(dir.filePath("target"), "x");
        QVERIFY(chmod(local(dir.filePath("target")).constData(), 0600) == 0);
        make_link("target", path);
    }
    // A separate chmod, because the mode given when an entry is made is reduced by the umask. It
    // is left out for the link, where chmod would change the target.
    if (bits)
        QVERIFY(chmod(local(path).constData(), mode_t(bits)) == 0);

    owned<qv::item> entry = item_at(path);
    QVERIFY(entry);
    unsigned int found = 0;
    QVERIFY(entry->mode(&found));
    QCOMPARE(found, mode);
    if (kind == "link")
        return;
    // Kept while the entry is shown; refresh() drops it with the rest.
    QVERIFY(chmod(local(path).constData(), 0500) == 0);
    entry->refresh();
    QVERIFY(entry->mode(&found));
    // The type stays and all the permission bits are replaced: a file set to 04755 ends at 0500,
    // with the set-user-id bit gone as well.
    QCOMPARE(found, (mode & qv::mode_type_mask) | 0500);
}

void tst_localfs::times_with_nanoseconds_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("modified"); // set, as "<seconds>.<nanoseconds>"
    QTest::addColumn<QString>("accessed"); // empty: as the file system has it after the look-up

    QTest::newRow("file") << "file" << "1274091630.123456789" << "1274091631.000000001";
    // Seconds are rounded down and nanoseconds count up from there, so this is one nanosecond
    // before 1970 and not almost two seconds.
    QTest::newRow("before 1970") << "file" << "-1.999999999" << "-86400.500000000";
    QTest::newRow("folder") << "folder" << "1000000000.000000007" << "1000000001.900000000";
    // The link's own times, which its copy gets; its target keeps others. Looking the link up
    // follows it, which reads it and sets its access time.
    QTest::newRow("link") << "link" << "1400000000.555555555" << "";
}

void tst_localfs::times_with_nanoseconds()
{
    QFETCH(QString, name);
    QFETCH(QString, modified);
    QFETCH(QString, accessed);

    QTemporaryDir dir;
    write_file(dir.filePath("file"), "content");
    QVERIFY(QDir().mkdir(dir.filePath("folder")));
    make_link("file", dir.filePath("link"));
    // Turns the text back into a timespec. Both parts are read as integers, since a double cannot
    // hold the 19 digits of "1274091630.123456789".
    const auto stamp = [](const QString& text) {
        const QStringList parts = text.split('.');
        return timespec{time_t(parts[0].toLongLong()), parts[1].toLong()};
    };
    const QByteArray path = local(dir.filePath(name));
    // Access time first, modification time second. A row without an access time sets the
    // modification time for both, and later compares with what the file system reports.
    const timespec times[2] = {stamp(accessed.isEmpty() ? modified : accessed), stamp(modified)};
    // Not following the link sets the link's own times and leaves those of its target alone.
    QVERIFY(utimensat(AT_FDCWD, path.constData(), times, AT_SYMLINK_NOFOLLOW) == 0);

    owned<qv::item> entry = item_at(dir.filePath(name));
    QVERIFY(entry);
    // Read after the look-up, which may have moved the link's access time; an earlier reading
    // could be older than what the entry gives.
    const struct statx st = entry_statx(path);
    QCOMPARE(time_text(*entry, qv::time_modified), modified);
    QCOMPARE(time_text(*entry, qv::time_accessed),
             accessed.isEmpty() ? time_text(st.stx_atime) : accessed);
    // The time of the last change of the inode cannot be set, so it can only be compared with what
    // statx says.
    QCOMPARE(time_text(*entry, qv::time_changed), time_text(st.stx_ctime));
    // A birth time only where the file system keeps one.
    QCOMPARE(time_text(*entry, qv::time_created),
             st.stx_mask & STATX_BTIME ? time_text(st.stx_btime) : QString("none"));
    QCOMPARE(time_text(*entry, qv::time_kind(4)), QString("none"));
}

// The link's own owner and inode, not its target's. As root the test can give each entry owners
// of their own; otherwise both are the user's.
void tst_localfs::owners_and_inodes()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("file");
    const QString link = dir.filePath("link");
    write_file(file, "content");
    make_link("file", link);
    if (running_as_root()) {
        // chown follows links and lchown does not. The four numbers all differ, so a mix-up of
        // link and target or of user and group would show.
        QVERIFY(chown(local(file).constData(), 4321, 8765) == 0);
        QVERIFY(lchown(local(link).constData(), 1234, 5678) == 0);
    }
    for (const QString& path : {file, link}) {
        const struct statx st = entry_statx(local(path));
        owned<qv::item> entry = item_at(path);
        QVERIFY(entry);
        unsigned long long user = 0, group = 0, number = 0;
        // Starts at a value other than the expected 0, so the check below proves that identifier()
        // has written it.
        unsigned int sequence = 7;
        QVERIFY(entry->owner(&user, &group));
        QCOMPARE(user, st.stx_uid);
        QCOMPARE(group, st.stx_gid);
        QVERIFY(entry->identifier(&number, &sequence));
        QCOMPARE(number, st.stx_ino);
        QCOMPARE(sequence, 0u);
    }
    // Compares with the literal numbers as well, so that the result does not rest on statx alone.
    if (running_as_root()) {
        unsigned long long user = 0, group = 0;
        QVERIFY(item_at(link)->owner(&user, &group));
        QCOMPARE(QString("%1:%2").arg(user).arg(group), QString("1234:5678"));
    }
}

void tst_localfs::links_give_their_target_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("stored"); // the link's bytes; empty: no link
    QTest::addColumn<QByteArray>("target"); // as link_target gives them

    QTest::newRow("to a file") << "to_file" << QByteArray("file") << QByteArray("file");
    // The slash at the end is part of what the link stores and must not be tidied away.
    QTest::newRow("to a folder") << "to_folder" << QByteArray("folder/") << QByteArray("folder/");
    QTest::newRow("to an ancestor") << "up" << QByteArray("..") << QByteArray("..");
    QTest::newRow("dangling") << "dangling" << QByteArray("../gone/x") << QByteArray("../gone/x");
    QTest::newRow("absolute") << "absolute" << QByteArray("/etc/hostname")
                              << QByteArray("/etc/hostname");
    // The one byte 0xFE becomes the four characters \xFE, as in the names of entries.
    QTest::newRow("not UTF-8") << "odd" << QByteArray("bad\xfe.txt") << QByteArray("bad\\xFE.txt");
    // 1500 times two characters and "end" make 3003 bytes, which must arrive uncut. Nothing exists
    // at that path, so the link is also a dangling one.
    const QByteArray long_target = QByteArray("x/").repeated(1500) + "end";
    QTest::newRow("longer than a first read") << "long" << long_target << long_target;
    QTest::newRow("a file") << "file" << QByteArray() << QByteArray();
    QTest::newRow("a folder") << "folder" << QByteArray() << QByteArray();
}

// Listed and browsed as what they lead to, links say what they are, for an export that writes
// them as links.
void tst_localfs::links_give_their_target()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, target);

    QTemporaryDir dir;
    write_file(dir.filePath("file"), "content");
    QVERIFY(QDir().mkdir(dir.filePath("folder")));
    // Calls symlink directly with the stored bytes, since make_link() takes a QString, which
    // cannot carry the byte 0xFE.
    if (!stored.isEmpty())
        QVERIFY(symlink(stored.constData(), local(dir.filePath(name)).constData()) == 0);

    owned<qv::item> entry = item_at(dir.filePath(name));
    QVERIFY(entry);
    // For the rows without a link, an ordinary file or folder must neither carry the state of a
    // link nor name a target.
    if (stored.isEmpty()) {
        QCOMPARE(entry->state(), 0u);
        QCOMPARE(entry->link_target(), nullptr);
        return;
    }
    QCOMPARE(entry->state(), qv::state_link);
    const char* given = entry->link_target();
    QVERIFY(given);
    QCOMPARE(QByteArray(given), target);
    // The way back: undoing the escapes must give exactly the bytes the link holds, or an export
    // would write a different link.
    QCOMPARE(QByteArray::fromStdString(qv::raw_name(given)), stored);
}

// Two names that differ only in bytes that are not UTF-8 are two entries: each lists, opens,
// reads and is found by its own escaped name; so is a name whose backslash reads as an escape.
void tst_localfs::names_that_are_not_utf8_stay_distinct()
{
    struct entry {
        QByteArray raw, escaped, content;
    };
    // The third name really holds a backslash, x, 4 and 1. Shown as it is, it would read as an
    // escape for "A", so its backslash is itself written as \x5C. The contents differ so that a
    // mix-up of two entries shows when they are read.
    const entry entries[] = {{"bad\xfe.txt", "bad\\xFE.txt", "content of FE"},
                             {"bad\xff.txt", "bad\\xFF.txt", "content of FF, longer"},
                             {"a\\x41.txt", "a\\x5Cx41.txt", "a backslash"}};
    // Declared before the guard below. Locals are destroyed in reverse order, so the guard unlinks
    // the files first and the folder is empty of them when it is removed.
    QTemporaryDir dir;
    // QTemporaryDir reads the names as text and cannot remove these.
    const auto remove_raw = qScopeGuard([&] {
        for (const entry& one : entries)
            unlink((local(dir.path()) + '/' + one.raw).constData());
    });
    for (const entry& one : entries)
        write_raw(dir.path(), one.raw, one.content);
    write_file(dir.filePath("plain.txt"), "plain");

    owned<qv::item> folder = item_at(dir.path());
    QVERIFY(folder);
    QStringList expected{"plain.txt"};
    for (const entry& one : entries)
        expected << QString::fromUtf8(one.escaped);
    expected.sort();
    QCOMPARE(names_of(drain(folder->children())), expected);

    // An entry with an ordinary name, from which the others are searched for with find().
    owned<qv::item> plain = child_named(*folder, "plain.txt");
    QVERIFY(plain);
    for (const entry& one : entries) {
        const QString name = QString::fromUtf8(one.escaped);
        owned<qv::item> listed = child_named(*folder, name);
        QVERIFY2(listed, qPrintable(name));
        QCOMPARE(content_of(*listed), one.content);
        // The block carries the escaped name too, and not the raw bytes.
        QCOMPARE(QByteArray(block_of(*listed)->name()), one.escaped);
        // find() has to undo the escapes to reach the file, so this covers the opposite direction
        // of the listing above.
        owned<qv::item> found(plain->find(one.escaped.constData()));
        QVERIFY2(found, qPrintable(name));
        QCOMPARE(QByteArray(found->name()), one.escaped);
        QCOMPARE(content_of(*found), one.content);
        const QString fixture_names = dir.path().mid(1);
        // A typed path holds the escaped form. It must match one entry only, though two of the
        // names differ in a single byte.
        QCOMPARE(landing(*make_root(), dir.path() + '/' + name), fixture_names + '/' + name);
    }
}

// Starts the tests with a QCoreApplication, so no display is needed. The class with Q_OBJECT is
// defined in a source file, which is why the output of moc is included after it.
QTEST_GUILESS_MAIN(tst_localfs)
#include "tst_localfs.moc"
