// What the images on the way to rows say of themselves, for the header of a manifest or a
// listing.
#include "qv/widget/widget_impl.h"

#include "qv/widget/image/image_facts.h"
#include "qv/widget/rows/lvi.h"
#include "qv/widget/view/row_path.h"

#include <vector>

using image_ptr = std::unique_ptr<qv::image_info, qv::delete_destroyable>;

// The top-level rows of an image's contents answer for it: each on the way is an image of its
// own, named by the path of the row whose contents they are.
QList<QPair<QString, QString>> widget_impl::image_facts_on_way(const QList<lvi*>& rows) const
{
    QList<QPair<QString, QString>> facts;
    QStringList named;
    for (lvi* row : rows) {
        std::vector<lvi*> way;
        for (lvi* at = row; at; at = root_view_.parent_of(*at))
            way.push_back(at);
        for (auto at = way.rbegin(); at != way.rend(); ++at) {
            const image_ptr image((*at)->item().image());
            if (!image)
                continue;
            const lvi* file = root_view_.parent_of(**at);
            const QString path = file ? row_path(*file, root_view_) : QString();
            if (named.contains(path))
                continue;
            named << path;
            facts << qMakePair(QStringLiteral("path"), path);
            for (const qv::image_fact& fact : read_image_facts(image->facts()))
                facts << qMakePair(fact.name, fact.value);
        }
    }
    return facts;
}
