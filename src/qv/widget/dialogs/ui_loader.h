// Fills a dialog from a UI description file of the application's "ui" folder.
#pragma once

class QObject;
class QString;
class QWidget;

// Builds the form described by file inside parent and connects the form's own connections to
// receiver's slots by name. Returns the form's top widget (owned by parent). Throws
// error_load_ui when the file cannot be loaded.
QWidget* load_ui(QWidget* parent, QObject* receiver, const QString& file);
