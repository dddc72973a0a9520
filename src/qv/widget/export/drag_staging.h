// The private folders into which rows dragged out of the tree are exported before the drop
// target copies them.
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

// One folder of the user's temporary folder, readable by the user alone (QTemporaryDir makes it
// so), holding one new subfolder for each drag: a file manager that still copies an earlier drop
// keeps its files. Everything goes with the object, that is with the widget. UI thread.
class drag_staging {
public:
    // A new empty folder for the next drag; empty when none can be made.
    QString next_folder();

private:
    std::unique_ptr<QTemporaryDir> root_;
    int drags_ = 0;
};
