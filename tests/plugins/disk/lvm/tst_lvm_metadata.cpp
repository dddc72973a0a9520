// What the LVM2 reader makes of a volume group's text, without loop devices: linear volumes in
// pieces of the image, in the order of their extents whatever the order of the text; the volumes
// that cannot be read here (striped, mirrored, RAID, thin, cached, a snapshot's store, a volume
// with a gap, past its physical volume's extents or on a volume that the image lacks) say why;
// hidden volumes are not listed; the newest text of a group counts; and a text that breaks the
// grammar, nests without end or overflows a number is refused without harm.
#include "lvm_group.h"
#include "lvm_text.h"

#include <QtTest>

namespace {

// Physical volume "pv0" with 10 extents of 1 MiB from 1 MiB on; [segments] is replaced by the
// volume's segments, [stripes] by its first segment's stripes.
const QString group_text = R"(qv_test {
    id = "group-id"
    seqno = [seqno]
    extent_size = 2048
    physical_volumes {
        pv0 { id = "AAAAAA-AAAA-AAAA-AAAA-AAAA-AAAA-AAAAAA" pe_start = 2048 pe_count = 10 }
        pv1 { id = "BBBBBB-BBBB-BBBB-BBBB-BBBB-BBBB-BBBBBB" pe_start = 2048 pe_count = 10 }
    }
    logical_volumes {
        hidden { status = ["READ"] segment1 { start_extent = 0 extent_count = 1
            type = "striped" stripe_count = 1 stripes = ["pv0", 9] } }
        lv { status = ["READ", "WRITE", "VISIBLE"] # a comment
            [segments]
        }
    }
}
contents = "Text Format Volume Group"
)";

QString segment(int number, int start, int count, const QString& type, const QString& rest)
{
    return QString("segment%1 { start_extent = %2 extent_count = %3 type = \"%4\" %5 }")
        .arg(number)
        .arg(start)
        .arg(count)
        .arg(type, rest);
}

QString linear(int number, int start, int count, const QString& pv, int extent)
{
    return segment(number, start, count, "striped",
                   QString("stripe_count = 1 stripes = [\"%1\", %2]").arg(pv).arg(extent));
}

std::vector<lvm_group> groups_of(const QStringList& texts)
{
    lvm_physical pv{0, 64ull << 20, {std::string(32, 'A'), {}}};
    for (const QString& text : texts)
        pv.label.metadata.push_back(text.toStdString());
    return lvm_groups({pv});
}

QString text_with(const QString& segments, int seqno = 1)
{
    QString text = group_text;
    return text.replace("[segments]", segments).replace("[seqno]", QString::number(seqno));
}

} // namespace

using pieces = QList<QList<unsigned long long>>;  // {logical, length, outer} in MiB

class tst_lvm_metadata : public QObject {
    Q_OBJECT

private slots:
    void volumes_data();
    void volumes();
    void the_newest_text_counts();
    void broken_texts_are_refused_data();
    void broken_texts_are_refused();
};

void tst_lvm_metadata::volumes_data()
{
    QTest::addColumn<QString>("segments");
    QTest::addColumn<pieces>("expected");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("one segment") << linear(1, 0, 2, "pv0", 3) << pieces{{0, 2, 4}} << "";
    QTest::newRow("two segments, written in reverse")
        << linear(2, 2, 3, "pv0", 0) + linear(1, 0, 2, "pv0", 5)
        << pieces{{0, 2, 6}, {2, 3, 1}} << "";
    QTest::newRow("on a volume the image lacks")
        << linear(1, 0, 2, "pv1", 0) << pieces{}
        << "it lies on a physical volume that is not in this image";
    QTest::newRow("a gap") << linear(1, 0, 2, "pv0", 0) + linear(2, 3, 1, "pv0", 4) << pieces{}
                           << "its segments do not fit together";
    QTest::newRow("past the extents") << linear(1, 0, 2, "pv0", 9) << pieces{}
                                      << "its extents lie outside its physical volume";
    QTest::newRow("striped")
        << segment(1, 0, 2, "striped", "stripe_count = 2 stripes = [\"pv0\", 0, \"pv0\", 4]")
        << pieces{} << "striped, which cannot be read here";
    QTest::newRow("RAID") << segment(1, 0, 2, "raid1", "") << pieces{}
                          << "mirrored or RAID (raid1), which cannot be read here";
    QTest::newRow("thin") << segment(1, 0, 2, "thin", "") << pieces{}
                          << "thin, which cannot be read here";
    QTest::newRow("cached") << segment(1, 0, 2, "cache", "") << pieces{}
                            << "cached, which cannot be read here";
    QTest::newRow("a snapshot's store")
        << linear(1, 0, 1, "pv0", 0) + "} snap { status = [] " +
               segment(1, 0, 1, "snapshot", "origin = \"x\" cow_store = \"lv\" chunk_size = 8")
        << pieces{} << "a snapshot, which cannot be read here";
}

void tst_lvm_metadata::volumes()
{
    QFETCH(QString, segments);
    QFETCH(pieces, expected);
    QFETCH(QString, refusal);
    const std::vector<lvm_group> groups = groups_of({text_with(segments)});
    QCOMPARE(groups.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(groups[0].name), QString("qv_test"));
    QCOMPARE(groups[0].volumes.size(), std::size_t(1));
    const lvm_logical& volume = groups[0].volumes[0];
    QCOMPARE(QString::fromStdString(volume.name), QString("lv"));
    QCOMPARE(QString::fromStdString(volume.refusal), refusal);
    pieces found;
    for (const lvm_piece& piece : volume.pieces)
        found.append({piece.logical >> 20, piece.length >> 20, piece.outer >> 20});
    QCOMPARE(found, expected);
}

void tst_lvm_metadata::the_newest_text_counts()
{
    const std::vector<lvm_group> groups = groups_of(
        {text_with(linear(1, 0, 1, "pv0", 0), 3), text_with(linear(1, 0, 2, "pv0", 0), 4),
         text_with(linear(1, 0, 3, "pv0", 0), 2)});
    QCOMPARE(groups.size(), std::size_t(1));
    QCOMPARE(groups[0].volumes.at(0).size, 2ull << 20);
}

void tst_lvm_metadata::broken_texts_are_refused_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("unclosed section") << text_with(linear(1, 0, 1, "pv0", 0)).chopped(40);
    QTest::newRow("nested without end") << QString("a {").repeated(100000);
    QTest::newRow("number overflows")
        << text_with(linear(1, 0, 1, "pv0", 0)).replace("seqno = 1", "seqno = 99999999999999999999");
    QTest::newRow("unclosed string") << QString("a = \"") + QString(1000, 'x');
    QTest::newRow("list without end") << QString("a = [") + QString("1, ").repeated(1000);
}

void tst_lvm_metadata::broken_texts_are_refused()
{
    QFETCH(QString, text);
    QVERIFY(!parse_lvm_text(text.toStdString()));
    QVERIFY(groups_of({text}).empty());
}

QTEST_APPLESS_MAIN(tst_lvm_metadata)
#include "tst_lvm_metadata.moc"
