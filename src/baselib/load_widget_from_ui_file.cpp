#include "diagnostics/baselib.h"
#include "ui_description.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLayout>
#include <QUiLoader>
#include <QVBoxLayout>
#include <QVariant>
#include <QWidget>

#include <memory>

namespace {

QObject* object_named(QWidget& form, const QString& name)
{
    return form.objectName() == name ? &form : form.findChild<QObject*>(name);
}

// The signal and slot codes that QObject::connect expects, as SIGNAL() and SLOT() make them.
QByteArray signal_code(const QString& signature)
{
    return "2" + signature.toLatin1();
}

QByteArray slot_code(const QString& signature)
{
    return "1" + signature.toLatin1();
}

// Connections to the form's top widget go to receiver; all others stay inside the form.
bool connect_all(QWidget& form, QObject* receiver, const ui_description& ui)
{
    for (const ui_description::connection& c : ui.connections()) {
        QObject* from = object_named(form, c.sender);
        QObject* to = c.receiver == form.objectName() ? receiver : object_named(form, c.receiver);
        if (!from || !to)
            return false;
        if (!QObject::connect(from, signal_code(c.signal).constData(), to,
                              slot_code(c.slot).constData()))
            return false;
    }
    return true;
}

void place_in_parent(QWidget* parent, QWidget* form)
{
    if (!parent)
        return;
    QLayout* layout = parent->layout();
    if (!layout) {
        layout = new QVBoxLayout(parent);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->addWidget(form);
}

// QUiLoader's constructor loads every Qt Designer widget plug-in in a "designer" folder under the
// library paths (Qt Quick's brings QML, the network stack and TLS with it), and our forms use only
// Qt's own widgets: the paths are empty while it is made, and only then.
std::unique_ptr<QUiLoader> loader_without_plugins()
{
    const QStringList paths = QCoreApplication::libraryPaths();
    QCoreApplication::setLibraryPaths({});
    auto loader = std::make_unique<QUiLoader>();
    QCoreApplication::setLibraryPaths(paths);
    return loader;
}

} // namespace

bool LoadWidgetFromUIFile(QWidget* parent, QObject* receiver, const QString& file, QWidget** out,
                          QSizePolicy::Policy h, QSizePolicy::Policy v)
{
    if (out)
        *out = nullptr;
    const QString path = QDir(GetAppSubDirectory(QVariant(baselib_dir_ui))).filePath(file);
    ui_description ui;
    if (!ui.read(path))
        return false;

    QBuffer source;
    source.setData(ui.form());
    source.open(QIODevice::ReadOnly);
    const std::unique_ptr<QUiLoader> loader = loader_without_plugins();
    loader->setWorkingDirectory(QFileInfo(path).absoluteDir()); // for the form's own file names
    std::unique_ptr<QWidget> form(loader->load(&source, parent));
    // Deleting the form also undoes the connections made before a failing one.
    if (!form || !connect_all(*form, receiver, ui))
        return false;

    form->setSizePolicy(h, v);
    place_in_parent(parent, form.get());
    if (out)
        *out = form.get();
    form.release(); // owned by parent now (by the caller without one)
    return true;
}
