// The explorer that the widget and operations suites drive, as a host makes it: through
// create_widget in a window of its own, over a plugins folder that each test fills with copies
// of the fixture plug-in. A suite derives from it and says only what differs: the plug-ins, the
// selection mode, the window's size.
#pragma once

#include "../engine/common/plugin_folder.h"
#include "../recording_sink.h"
#include "qv/widget/create_widget.h"
#include "qv/widget/widget_impl.h"
#include "tree_invariants.h"

#include <QPointer>
#include <QWidget>
#include <QtTest>

#include <memory>

class explorer_fixture : public QObject {
protected:
    // An empty plugins folder, no explorer and a sink that has heard nothing: for init().
    void start()
    {
        window_.reset();
        plugins_ = std::make_unique<plugin_folder>();
        sink_.calls.clear();
    }

    // An explorer in a new window over the plug-in copies now in plugins_, telling sink (sink_
    // unless given) its diagnostics; null when create_widget fails.
    widget_impl* make_explorer(bool multi_select, qv::client_callbacks* sink)
    {
        window_ = std::make_unique<QWidget>();
        explorer_ = static_cast<widget_impl*>(create_widget(window_.get(), multi_select, sink));
        return explorer_;
    }
    widget_impl* make_explorer(bool multi_select = false)
    {
        return make_explorer(multi_select, &sink_);
    }

    // Shows the explorer's window at width by height; false when it never reaches the screen.
    [[nodiscard]] bool show_window(int width, int height)
    {
        window_->resize(width, height);
        window_->show();
        return QTest::qWaitForWindowExposed(window_.get());
    }

    // The explorer's end, then the plugins folder's: for cleanup().
    void finish()
    {
        window_.reset();
        plugins_.reset();
    }

    recording_sink sink_;
    std::unique_ptr<plugin_folder> plugins_;
    std::unique_ptr<QWidget> window_;
    QPointer<widget_impl> explorer_;
};
