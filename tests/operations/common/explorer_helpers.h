// What the operations suites share about the explorer they drive.
#pragma once

#include "qv/widget/create_widget.h"
#include "qv/widget/rows/lvi.h"
#include "qv/widget/dialogs/progr.h"
#include "qv/widget/widget_impl.h"
#include "threading/ui_post.h"

#include <QApplication>
#include <QtTest>

#include <memory>

// Generous: a failing wait fails the test, a passing one returns as soon as its condition holds.
constexpr int timeout_ms = 60000;

// The child row of parent whose name cell reads name, or null.
inline lvi* child_named(QTreeWidgetItem* parent, const QString& name)
{
    for (int i = 0; i < parent->childCount(); ++i) {
        if (parent->child(i)->text(0) == name)
            return static_cast<lvi*>(parent->child(i));
    }
    return nullptr;
}

// Waits until explorer's progress dialog has closed: its operation has ended.
inline bool operation_ended(widget_impl& explorer)
{
    return QTest::qWaitFor([&] { return !explorer.progress_dialog()->isVisible(); }, timeout_ms);
}

// Waits until every call posted to the UI thread before this one has run and no modal dialog is
// left open: what an ended operation posted at its end (a warning, a summary) has been shown and
// answered.
inline bool posted_calls_ran()
{
    auto ran = std::make_shared<bool>(false);
    ui_post([ran] { *ran = true; });
    return QTest::qWaitFor([&] { return *ran && !QApplication::activeModalWidget(); },
                           timeout_ms);
}
