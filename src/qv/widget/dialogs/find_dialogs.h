// The dialogs of Find: what to look for below a row, and the matches to choose from.
#pragma once

#include "qv/widget/operations/subtree_search.h"

#include <QDialog>
#include <QString>

#include <optional>

class QTreeWidget;

// The text to find and whether to search inside containers on the way; nothing when cancelled.
std::optional<search_request> ask_search(QWidget* parent, const QString& row_name);

// The matches, each with its path; activating one (double-click, Return) accepts the dialog with
// it. A match without a path cannot be chosen.
class find_results : public QDialog {
public:
    find_results(QWidget* parent, const QString& row_name, const search_request& request,
                 const search_result& result);

    // The path of the match chosen; empty when none was.
    const QString& chosen_path() const { return chosen_; }
    QTreeWidget* list() const { return list_; }

private:
    QTreeWidget* list_;
    QString chosen_;
};
