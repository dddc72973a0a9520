// What the plug-ins traced while a piece of work failed, as the user reads it in the warning: the
// plug-in's own words ("archive: cannot read a.txt in x.zip: ZIP decompression failed") say best
// why a file could not be opened or read.
#pragma once

#include <QString>

#include <string>

// The distinct lines of reports (see trace_capture), the last few of them, one per line; empty
// when the plug-ins said nothing.
QString plugin_reports_text(const std::string& reports);

// text, followed after a blank line by "The plug-ins said:" and the lines of reports, when there
// are any. Translated in the context "widget_impl".
QString with_plugin_reports(const QString& text, const std::string& reports);
