// The host contract of the Quarvel explorer.
//
// A host application loads libqv_widget.so (with QLibrary or dlopen), resolves the C function
// "create_widget" and calls it on its Qt UI thread:
//
//     auto create = reinterpret_cast<qv_create_widget_fn>(library.resolve("create_widget"));
//     qv::widget* explorer = create(window, /*multi_select=*/true, &my_callbacks);
//
// The explorer fills `window` with its tree. The tree owns the returned object: the host never
// deletes it; deleting `window` destroys both. The callbacks object receives the component's
// diagnostic text (always on the UI thread) and must outlive every widget made with it; it may be
// null, which drops the diagnostics.
#ifndef QV_WIDGET_H
#define QV_WIDGET_H

#include <qv/item.h>

#include <QObject>

class QWidget;

namespace qv {

class widget : public QObject {
public:
    // Selects the row whose item occupies offset in the numbered storage space; true when a row
    // was found. The list neither scrolls nor opens rows.
    virtual bool select_at(unsigned int space, unsigned long long offset) = 0;
    // Opens the tree along path (UTF-8) and selects the row that it names; with enter, that
    // row's contents become the whole visible tree. True when the path was found.
    virtual bool jump_to_path(const char* path, bool enter) = 0;
    // Back to the plug-ins' root rows, each closed, emptied and refreshed.
    virtual void reset() = 0;

protected:
    widget() = default;
};

} // namespace qv

extern "C" {
// "create_widget": the explorer inside parent (null makes it a top-level window), with extended
// (multi_select) or single selection; null on failure, after a trace to sink.
typedef qv::widget* (*qv_create_widget_fn)(QWidget* parent, bool multi_select,
                                           qv::client_callbacks* sink);
}

#endif
