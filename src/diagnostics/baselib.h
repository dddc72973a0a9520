// The support library libbaselib.so: translators, UI description files, the message box with a
// remembered answer, the folder chooser, size texts and the application's sub-directories.
// Included by the component (which imports these) and by the library itself (which exports them).
// All of it is for the UI thread of a running QApplication.
#pragma once

#include <QByteArray>
#include <QSizePolicy>
#include <QString>

#include <cstdint>

class QObject;
class QTranslator;
class QVariant;
class QWidget;

#define BASELIB_API __attribute__((visibility("default")))

// Loads <name>_<language>.qm for the current locale (QLocale(), i.e. the system locale unless the
// application set a default), trying the locale's UI languages in turn ("de_DE", then "de"), from
// dir (local 8-bit path) or, when dir is null, from the application's "translations" folder.
// On success the translator is installed on the application and stored in *out; the application
// object owns it (the caller removes it with QCoreApplication::removeTranslator, never deletes
// it). Without a matching file, or without an application object: false and *out = null.
BASELIB_API bool InstallTranslator(const QString& name, const char* dir, QTranslator** out);

// Builds the form of the UI description file (a name relative to the application's "ui"
// folder, or an absolute path) as a child of parent, in parent's layout (a new one without
// margins if parent has none), with the size policies h and v; *out receives the form, owned by
// parent (by the caller when parent is null). The form's <connections> whose receiver is the
// form's top widget are connected to receiver instead (so a form that has such connections
// needs one), by signal and slot signature; the others are connected inside the form. False, with nothing created, when the file is missing or
// unreadable, is not a form, or one of its connections cannot be made.
BASELIB_API bool LoadWidgetFromUIFile(QWidget* parent, QObject* receiver, const QString& file,
                                      QWidget** out, QSizePolicy::Policy h,
                                      QSizePolicy::Policy v);

// Asks a question in a modal message box captioned "Quarvel" (translated in the context
// "QObject"): text, with detail below it, and up to three buttons (an empty text leaves a button
// out). Returns the index 0, 1 or 2 of the button pressed; -1 if the box closed without one
// or went with its parent (ask_again is then left as it was).
// default_button and escape_button are button indices (others are ignored). With a non-null
// ask_again the box shows "Do not ask again"; ticking it sets *ask_again to false (it never sets
// it to true). flags and the unused texts have no meaning here.
BASELIB_API int CorvaneMsgBoxEx(QWidget* parent, const QString& text, const QString& detail,
                                const QString& unused1, const QString& unused2,
                                unsigned int flags, const QString& button0,
                                const QString& button1, const QString& button2,
                                int default_button, int escape_button, const QString& unused3,
                                bool* ask_again);

// A file-system location handed back by the library.
class BASELIB_API CFSItem {
public:
    CFSItem();
    virtual ~CFSItem();

    // The path as the library stored it. The flag has no meaning here.
    QString GetPath(bool unused) const;
    void SetPath(const QString& path);

private:
    QString path_;
};

// The parameter block of GetFolderName. Members and default values keep the order and values of
// the original record; its unnamed fields are named after their original byte offsets and are
// neither read nor written by the library. block_size keeps its original value, 112, which is
// not this struct's size.
struct folder_request {
    std::uint32_t block_size = 112;
    std::uint32_t field_4 = 3;
    std::uint32_t field_8 = 0x11;
    std::uint64_t field_12 = 0;
    QString title; // the chooser's caption
    QString string_28;
    QString string_36;
    QByteArray bytes_44;
    QString string_60;
    CFSItem result; // the folder the chooser opens in (empty: its default); the chosen folder
    QString string_84;
    std::uint64_t field_92 = 0; // left unset by callers originally; zero here
    std::uint32_t field_100 = 0;
    std::uint64_t field_104 = 0;
};

// Lets the user choose an existing folder in a modal dialog titled request->title, with parent
// as its parent, opened in the folder that request->result names. Returns 1 and stores the
// absolute path (without a final "/", except for "/" itself) in request->result when a folder
// was chosen; 0 otherwise (result unchanged). Where parent carries a QWidget* in its dynamic
// property folder_chooser_options, that widget (options of the caller's, such as check boxes)
// is shown below the chooser's folder list and given back to its own parent afterwards.
BASELIB_API int GetFolderName(QWidget* parent, folder_request* request);
constexpr const char* folder_chooser_options = "folder_chooser_options";

// The "Size" text of a byte count in the current locale: "0 bytes", "1 byte" and "1023 bytes"
// below 1024; above, one decimal in the largest unit of 1024 that keeps the number below 1024:
// "1.5 KiB", "1.0 MiB", up to "16.0 EiB". The flags have no meaning here. Cheap enough for a
// column of 100,000 rows: a few arithmetic and string operations.
BASELIB_API QString GetFormattedSize(unsigned long long size, bool unused1, bool unused2);

// Identifiers of GetAppSubDirectory.
enum baselib_app_dir : int {
    baselib_dir_icons = 1,
    baselib_dir_ui = 2,
    baselib_dir_translations = 3,
};

// A sub-directory of the application's folder (QCoreApplication::applicationDirPath()), with a
// final "/": 1 "icons/", 2 "ui/", 3 "translations/". Any other id (or a QVariant that is not a
// number): an empty string.
BASELIB_API QString GetAppSubDirectory(const QVariant& id);
