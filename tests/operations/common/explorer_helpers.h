// What the operations suites share about the explorer they drive.
#pragma once

#include "qv/widget/create_widget.h"
#include "qv/widget/rows/lvi.h"
#include "qv/widget/dialogs/progr.h"
#include "qv/widget/widget_impl.h"

#include <QtTest>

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
