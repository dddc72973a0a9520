#include "qv/engine/plugins.h"

#include "diagnostics/log_sink.h"
#include "qv/engine/engine_impl.h"
#include "qv/engine/open_info_impl.h"
#include "qv/engine/plugin_ei.h"
#include "qv/engine/plugin_item.h"
#include "qv/engine/plugin_list.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <atomic>
#include <stdexcept>
#include <string>

#include <dlfcn.h>

namespace {

// The address of the export name of library, or null. dlsym also searches the libraries that a
// plug-in depends on, so a plug-in without an "open" export would hand over the C library's
// open(2): an export counts only when it lies in the plug-in's own file.
template <class F>
F resolve_own(QLibrary& library, const QString& own_file, const char* name)
{
    const QFunctionPointer address = library.resolve(name);
    if (!address)
        return nullptr;
    Dl_info where{};
    if (!dladdr(reinterpret_cast<void*>(address), &where) || !where.dli_fname)
        return nullptr;
    if (QFileInfo(QString::fromLocal8Bit(where.dli_fname)).canonicalFilePath() != own_file)
        return nullptr;
    return reinterpret_cast<F>(address);
}

// Calls the export name of a plug-in. What it throws that is no std::exception becomes one that
// names the export, so that such a plug-in costs only its own place in the list.
template <class F>
auto call_export(const char* name, F function) -> decltype(function())
{
    try {
        return function();
    } catch (const std::exception&) {
        throw;
    } catch (...) {
        throw std::runtime_error(std::string("'") + name + "' threw an unknown exception");
    }
}

// What set_stop_probe was given; the plug-ins get asked_to_stop, which may be handed over before
// the component sets it.
std::atomic<bool (*)()> component_stop_probe{nullptr};

bool asked_to_stop()
{
    bool (*const probe)() = component_stop_probe.load();
    return probe && probe();
}

// Never unloaded: Qt 6's QLibrary keeps the library mapped when it is destroyed, and nothing
// here calls unload(), so code that a plug-in left behind (atexit handlers, threads) stays valid.
plugin load_plugin(const QFileInfo& file)
{
    plugin loaded;
    loaded.path = file.absoluteFilePath();
    loaded.library = std::make_unique<QLibrary>(loaded.path);
    if (!loaded.library->load())
        throw std::runtime_error("cannot load library");
    QLibrary& library = *loaded.library;
    const QString own_file = file.canonicalFilePath();
    auto load = resolve_own<qv_load_fn>(library, own_file, "load");
    if (!load || !call_export("load", load))
        throw std::runtime_error("'load' failed");
    loaded.root = resolve_own<qv_root_fn>(library, own_file, "root");
    loaded.open = resolve_own<qv_open_fn>(library, own_file, "open");
    loaded.unload = resolve_own<qv_unload_fn>(library, own_file, "unload");
    if (auto id = resolve_own<qv_id_fn>(library, own_file, "id"))
        loaded.id = QString::fromUtf8(call_export("id", id));
    if (auto contract = resolve_own<qv_contract_fn>(library, own_file, "contract"))
        loaded.contract = call_export("contract", contract);
    if (auto stop_probe = resolve_own<qv_stop_probe_fn>(library, own_file, "stop_probe"))
        call_export("stop_probe", [stop_probe] { stop_probe(&asked_to_stop); });
    return loaded;
}

bool is_plugin_file(const QFileInfo& entry)
{
    return entry.isFile() && entry.completeSuffix().toLower() == QLatin1String("so");
}

// Visits folders depth-first in one name order of files and folders together. visited holds the
// canonical paths of the folders on the way, so a link back into the tree ends the descent
// instead of recursing forever.
void scan_folder(const QDir& folder, plugin_list& list, QSet<QString>& visited)
{
    if (visited.contains(folder.canonicalPath()))
        return;
    visited.insert(folder.canonicalPath());
    const QFileInfoList entries = folder.entryInfoList();
    for (const QFileInfo& entry : entries) {
        if (entry.isDir()) {
            QDir sub(folder);
            sub.cd(entry.fileName());
            scan_folder(sub, list, visited);
        } else if (is_plugin_file(entry)) {
            try {
                list.loaded.push_back(load_plugin(entry));
                trace(("loaded plugin " + entry.absoluteFilePath().toUtf8() + "\n").constData());
            } catch (const std::exception& e) {
                QV_TRACE_EXCEPTION(e);
            }
        }
    }
    visited.remove(folder.canonicalPath());
}

} // namespace

plugin_list& process_plugins()
{
    static plugin_list list;
    return list;
}

void discover_plugins(plugin_list& list)
{
    // No name filter; hidden entries are not listed.
    QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/plugins"), QString(),
                QDir::Name | QDir::IgnoreCase, QDir::AllEntries | QDir::NoDotAndDotDot);
    if (!folder.exists())
        return;
    QSet<QString> visited;
    scan_folder(folder, list, visited);
}

void unload_plugins(plugin_list& list)
{
    for (const plugin& loaded : list.loaded) {
        // This runs in destructors: a throwing "unload" is traced, not let out.
        try {
            if (loaded.unload)
                loaded.unload();
        } catch (const std::exception& e) {
            QV_TRACE_EXCEPTION(e);
        } catch (...) {
            QV_TRACE_EXCEPTION(std::runtime_error("'unload' threw an unknown exception"));
        }
        trace(("unloaded plugin " + loaded.path.toUtf8() + "\n").constData());
    }
    list.loaded.clear();
}

plugins::plugins(qv::engine* engine, std::shared_ptr<const client_link> client)
    : engine_(engine), client_(std::move(client)), sink_(client_->get())
{
    plugin_list& list = process_plugins();
    if (list.users > 0) {
        ++list.users;
        return;
    }
    scoped_sink sink(sink_);
    try {
        discover_plugins(list);
    } catch (...) {
        // Discovery did not finish (memory ran out, a sink threw): what was loaded so far is let
        // go, and the next first use starts afresh.
        try {
            unload_plugins(list);
        } catch (...) {
            list.loaded.clear();
        }
        throw;
    }
    list.users = 1;
}

plugins::plugins(const plugins& other)
    : engine_(other.engine_), client_(other.client_), sink_(other.sink_)
{
    ++process_plugins().users;
}

plugins::~plugins()
{
    plugin_list& list = process_plugins();
    if (--list.users == 0) {
        scoped_sink sink(sink_);
        unload_plugins(list);
    }
}

std::size_t plugins::count() const
{
    return process_plugins().loaded.size();
}

QStringList plugins::openers()
{
    QStringList names;
    for (const plugin& each : process_plugins().loaded) {
        if (each.open)
            names << QFileInfo(each.path).fileName();
    }
    return names;
}

qv::item* plugins::root(std::size_t index) const
{
    const plugin& source = process_plugins().loaded.at(index);
    auto wrapper = std::make_unique<plugin_item>(
        plugin_context::make(source.path, source.contract, engine_, client_));
    if (!source.root)
        return nullptr;
    qv::item* item = source.root(wrapper->callbacks());
    if (!item)
        return nullptr;
    wrapper->take(item);
    return wrapper.release();
}

namespace {

qv::enumerator<qv::item>* try_open(const plugin& source, open_info_impl* info,
                                   qv::engine* engine,
                                   const std::shared_ptr<const client_link>& client)
{
    auto wrapper = std::make_unique<plugin_ei>(
        plugin_context::make(source.path, source.contract, engine, client));
    info->hold();
    qv::enumerator<qv::item>* contents = source.open(info, wrapper->callbacks());
    if (!contents)
        return nullptr;
    wrapper->take(contents);
    return wrapper.release();
}

} // namespace

qv::enumerator<qv::item>* plugins::open(open_info_impl* info, const QString& hint) const
{
    // By index: a plug-in's open may reach the UI (a browse dialog with an engine of its own),
    // and the list must be walked as it stands after each call.
    const std::vector<plugin>& loaded = process_plugins().loaded;
    if (!hint.isNull()) {
        for (std::size_t i = 0; i < loaded.size(); ++i) {
            if (loaded[i].open && !loaded[i].id.isNull() && loaded[i].id == hint) {
                if (auto* contents = try_open(loaded[i], info, engine_, client_))
                    return contents;
            }
        }
    }
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        if (loaded[i].open) {
            if (auto* contents = try_open(loaded[i], info, engine_, client_))
                return contents;
        }
    }
    return nullptr;
}

void set_stop_probe(bool (*probe)())
{
    component_stop_probe = probe;
}
