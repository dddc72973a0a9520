// The plug-in contract of the Quarvel explorer.
//
// A file-system plug-in is a shared library built against this header alone (C++17, no Qt, no
// Boost). It exports the plain C functions declared at the end of this file and hands out objects
// that implement the interfaces below. The order of the virtual operations, their parameter and
// result types and the ownership rules are fixed: a plug-in built against them keeps working with
// the component unchanged.
//
// The slot order of these interfaces never changes, and new slots are only appended at the end of
// an interface: tests/contract holds this header as released and a plug-in built from that copy
// alone, which today's engine and widget must serve. A plug-in tells which release it was built
// for through its "contract" export; the component calls no slot that this release lacks.
//
// Ownership: every object derived from qv::destroyable is released with destroy(), never with
// delete, and the side that made it frees it. Whoever receives an object pointer owns it and calls
// destroy() exactly once; a null pointer means "none". The callbacks interfaces are the exception:
// they are implemented by the component and the host and are never released through the interface.
//
// Texts: every text that crosses the interface is a NUL-terminated UTF-8 string owned by the object
// that returns it. It stays valid until the next call on that object (or its destruction); the
// caller copies it at once. A name whose bytes are not all UTF-8 is given with each such byte
// as a visible escape that maps back to it (qv/name_escape.h), so that two names never become
// one and an export writes the bytes the source has.
//
// Sizes and offsets are unsigned 64-bit byte counts; qv::no_size (all bits set) means "no size".
//
// Threads: the objects are not thread-safe. One engine and the objects obtained from it are used
// from one thread at a time; callbacks run on whichever thread calls into the plug-in.
//
// The rules a plug-in keeps:
// - No exception leaves a call into the plug-in: the exports and every slot catch what they
//   throw and answer as the slot says for a failure (null, false, place_unknown).
// - A plug-in calls its callbacks only inside a call from the component, on that call's thread,
//   never from a thread of its own.
// - No lock of the plug-in's is held across a callback: a callback may ask the user and wait,
//   and the component may call into the plug-in again meanwhile (another window's explorer).
// - A plug-in that starts threads or child processes of its own ends them before the call
//   returns, or owns them until "unload".
#ifndef QV_ITEM_H
#define QV_ITEM_H

#include <cstddef>
#include <exception>
#include <memory>

namespace qv {

// The size value that means "this item or block has no size".
constexpr unsigned long long no_size = ~0ull;

// Bits of qv::item::flags() and qv::open_info::flags(). The type is unsigned int; the component
// reads only the bits below, the others are the plug-in's own.
using item_flags = unsigned int;
constexpr item_flags flag_exportable = 1;  // the item may be exported from the context menu
constexpr item_flags flag_plain_name = 4;  // a child row shows the name without its ordinal prefix

// What qv::item::locate found at a position: the meaning of the text it returns.
using place_kind = unsigned int;
constexpr place_kind place_unknown = 0;     // the plug-in knows nothing of the position; no text
constexpr place_kind place_item = 1;        // an item's data; the text is the item's path
constexpr place_kind place_slack = 2;       // past the end of an item's data, in the last block
                                            // it occupies; the text is the item's path
constexpr place_kind place_unallocated = 3; // space that no item occupies; the text is the path
                                            // of the item that holds that space ("" for none)
constexpr place_kind place_metadata = 4;    // the structures of a file system or partition table;
                                            // the text is the path of the item that holds them
                                            // ("" for none)
constexpr place_kind place_outside = 5;     // past the end of the space: nothing lies there; the
                                            // text is ""

// An instant in UTC: whole seconds since 1970-01-01T00:00:00Z (negative before it) and the
// nanoseconds after them (0 to 999,999,999).
struct instant {
    long long seconds;
    unsigned int nanoseconds;
};

// Which of an item's times qv::item::time asks for.
using time_kind = unsigned int;
constexpr time_kind time_modified = 0; // the data was last written
constexpr time_kind time_accessed = 1; // the data was last read
constexpr time_kind time_changed = 2;  // the entry itself (its metadata) was last changed
constexpr time_kind time_created = 3;  // the entry was made (birth)

// Bits of qv::item::state(): what the entry is, for the component's marks and the export.
using item_state = unsigned int;
constexpr item_state state_deleted = 1;   // recovered from a file system's structures
constexpr item_state state_encrypted = 2; // its data cannot be read without a key
constexpr item_state state_link = 4;      // a symbolic link; link_target() names its target
constexpr item_state state_damaged = 8;   // the container is damaged where the entry's data lies:
                                          // it cannot be read in full (for a folder: an entry
                                          // below it cannot); damage() says why. A plug-in may
                                          // find it only when the data is read (a checksum that
                                          // fails), and sets it from then on: the component asks
                                          // again after a read that failed

// The file type in qv::item::mode, with the values of POSIX st_mode.
constexpr unsigned int mode_type_mask = 0170000;
constexpr unsigned int mode_regular = 0100000;
constexpr unsigned int mode_folder = 0040000;
constexpr unsigned int mode_link = 0120000;
constexpr unsigned int mode_char_device = 0020000;
constexpr unsigned int mode_block_device = 0060000;
constexpr unsigned int mode_fifo = 0010000;
constexpr unsigned int mode_socket = 0140000;
// The permission bits, set-id and sticky bits included.
constexpr unsigned int mode_permission_mask = 07777;

// The key of qv::item::find and qv::open_info::find_rwbs. The component never looks at it and
// passes the pointer through unchanged; by convention it is a NUL-terminated UTF-8 text whose
// meaning the plug-in documents (for example the name of a sibling item).
using find_key = const char*;

// Slot 0 of every object handed across the boundary. No interface has a virtual destructor.
class destroyable {
public:
    virtual void destroy() = 0;

protected:
    ~destroyable() = default;
};

template <class T>
class enumerator : public destroyable {
public:
    // The next element, owned by the caller; null at the end.
    virtual T* next() = 0;

protected:
    ~enumerator() = default;
};

class icon;
class extents;
class rwb;
class progress;
class image_info;

class item : public destroyable {
public:
    // Display name, and the file or folder name that an export writes.
    virtual const char* name() = 0;
    // The item's own children, owned by the caller; null when it has no list of children.
    virtual enumerator<item>* children() = 0;
    // The item's icon, owned by the caller; null for none.
    virtual qv::icon* icon() = 0;
    // The item's readable blocks, owned by the caller; null when it has none.
    virtual enumerator<rwb>* rwbs() = 0;
    // Id of the plug-in to ask first when the item is opened as a container; null for none.
    virtual const char* open_with() = 0;
    // True for an item that lists children (an expandable row, a folder on export).
    virtual bool is_folder() = 0;
    // Size in bytes, or qv::no_size.
    virtual unsigned long long size() = 0;
    // Time of last modification as RFC 3339 text ("2010-05-17T10:20:30Z",
    // "2010-05-17T10:20:30.25+02:00"), or null for none.
    virtual const char* modified() = 0;
    // Where the item's data lies, owned by the caller; null for none.
    virtual qv::extents* extents() = 0;
    // See item_flags.
    virtual item_flags flags() = 0;
    // Another item looked up by a key relative to this one, owned by the caller; null for none.
    virtual item* find(find_key key) = 0;
    // Drops what the item has cached before it is read again.
    virtual void refresh() = 0;
    // What a path must begin with to lead to this item: a plain prefix (compared without regard to
    // case), or "?RE?" followed by a regular expression that must match at the start; null when
    // the item takes no part in a path.
    virtual const char* path_pattern() = 0;
    // What lies at offset in the extent space numbered space (see qv::extents), for a space that
    // this item's plug-in numbered: *kind tells what, the result names where. A path here is
    // relative to the opened container whose contents the space belongs to: the parts that the
    // path_pattern of each level takes, from the container's top-level item down to the item
    // ("/2/docs/a.txt"; "" for the container itself). The component asks only plug-ins whose
    // "contract" export returns 2 or more; this default answers place_unknown and null. The call
    // may take long (a walk over a whole file system): it reports through progress, which is
    // never null, and returns place_unknown and null soon after progress->step() has returned
    // false.
    virtual const char* locate(unsigned int space, unsigned long long offset,
                               qv::progress* progress, place_kind* kind)
    {
        (void)space;
        (void)offset;
        (void)progress;
        *kind = place_unknown;
        return nullptr;
    }

    // Contract 3: what an export needs to copy the entry exactly. The component asks only
    // plug-ins whose "contract" export returns 3 or more; the defaults answer "not known".
    //
    // The item's time of the given kind; false when its source keeps none of that kind. For
    // time_modified it is the time that modified() gives, with every digit the source has; a
    // symbolic link's are its own times, while modified() may show its target's.
    virtual bool time(time_kind kind, instant* at)
    {
        (void)kind;
        (void)at;
        return false;
    }
    // The entry's file type and permission bits, as POSIX st_mode holds them (one of the mode_*
    // types, or 0 when only the bits are known, and mode_permission_mask); false when its source
    // has none (a FAT file system, a zip made without them).
    virtual bool mode(unsigned int* mode)
    {
        (void)mode;
        return false;
    }
    // The numeric ids of the entry's owner and group; false when its source has none.
    virtual bool owner(unsigned long long* user, unsigned long long* group)
    {
        (void)user;
        (void)group;
        return false;
    }
    // The file system's own identifier of the entry (an inode number, an NTFS MFT entry) and the
    // count of its reuse where the file system keeps one (the MFT entry's sequence; else 0);
    // false when there is none.
    virtual bool identifier(unsigned long long* number, unsigned int* sequence)
    {
        (void)number;
        (void)sequence;
        return false;
    }
    // A symbolic link's target as the link stores it (never resolved), as a name is given (see
    // qv/name_escape.h); null for an entry that is no link.
    virtual const char* link_target() { return nullptr; }
    // See item_state.
    virtual item_state state() { return 0; }

    // Contract 4: what an opened image says of itself. The component asks only plug-ins whose
    // "contract" export returns 4 or more; the default answers null.
    //
    // For an item at the top level of the contents that the "open" export returned for a disk
    // image (a raw image, or a container: an EWF set, a VMDK, a VHD, a qcow image...), what that
    // image records of itself and its whole media (see qv::image_info), owned by the caller; null
    // for every other item. Every top-level item of one image answers the same.
    virtual qv::image_info* image() { return nullptr; }

    // Contract 5: why the entry is damaged (see state_damaged), one line in the user's words
    // ("The archive is damaged: data.bin ends before its size"); null while it is not known to
    // be. The component asks only plug-ins whose "contract" export returns 5 or more; the default
    // answers null.
    virtual const char* damage() { return nullptr; }

protected:
    ~item() = default;
};

// Contract 4: an opened image as qv::item::image gives it.
class image_info : public destroyable {
public:
    // What the image records of itself and of its acquisition, one fact a line:
    //
    //     name TAB value LF
    //
    // A name is made of lower-case ASCII letters, digits and "_"; in a value, a backslash, a tab
    // and a line break are written as the two characters "\\", "\t" and "\n". The facts come
    // in the order the image keeps them, each name once, none with an empty value. The first is
    // "format" (raw, EWF, VMDK, VHD, VHDX, QCOW), the last "media_size" (bytes). "md5" and
    // "sha1", where present, are the hashes that the image stores of its whole media (lower-case
    // hexadecimal), which a verify recomputes from media(); the others are named as the image's
    // library names them ("case_number", "examiner_name", "acquiry_date", "backing_file",
    // "identifier", "parent_identifier", "disk_type", ...). Values are as the image stores them:
    // a date is the library's text of it, not converted.
    virtual const char* facts() = 0;
    // The image's whole media (its virtual disk) as one readable block, owned by the caller;
    // null when it cannot be read.
    virtual rwb* media() = 0;

protected:
    ~image_info() = default;
};

// Implemented by the component for a long call of a plug-in (qv::item::locate); never released
// through the interface.
class progress {
public:
    // done out of total steps so far (total 0 when not known); false when the call is to end.
    virtual bool step(unsigned long long done, unsigned long long total) = 0;

protected:
    ~progress() = default;
};

// The contract that this header describes, as the "contract" export returns it. 1 (a plug-in
// without the export) is the release without qv::item::locate; 2 adds it; 3 adds the slots
// after it (times, mode, owner, identifier, link target, state); 4 adds qv::item::image and
// qv::image_info; 5 adds qv::item::damage.
constexpr unsigned int contract_version = 5;

// A readable block: one stream of bytes of an item.
class rwb : public destroyable {
public:
    // Name of the block; export uses it as a file name.
    virtual const char* name() = 0;
    // Kept for the slot order; the component never calls it.
    virtual void reserved() {}
    // Called with mode 1 before the first read of an export or a preview, as a hint that the
    // block is about to be read from its start; a block that needs no preparation does nothing.
    virtual void prepare(int mode) = 0;
    // Copies count bytes starting at offset into buffer; false on failure.
    virtual bool read(unsigned long long offset, void* buffer, unsigned int count) = 0;
    // Length in bytes, or qv::no_size when the block has no usable size.
    virtual unsigned long long size() = 0;

protected:
    ~rwb() = default;
};

// The description of an item that the engine asks a plug-in to open. See the "open" export for
// who owns it.
class open_info : public destroyable {
public:
    // The readable blocks of the item being opened, owned by the caller; may be null.
    virtual enumerator<rwb>* rwbs() = 0;
    // The readable blocks of the item that the opened item's find(key) yields, owned by the
    // caller; null when there is none. They stay usable after the found item is gone.
    virtual enumerator<rwb>* find_rwbs(find_key key) = 0;
    // Kept for the slot order; does nothing.
    virtual void reserved() = 0;
    // The opened item's flags().
    virtual item_flags flags() = 0;

protected:
    ~open_info() = default;
};

class icon : public destroyable {
public:
    // File name of an image in the application's icons folder; null when the icon comes as data.
    virtual const char* name() = 0;
    // Length in bytes of the image data.
    virtual unsigned int size() = 0;
    // The image data, in a format that Qt's image readers know (PNG, XPM, ...).
    virtual const unsigned char* data() = 0;

protected:
    ~icon() = default;
};

class extents : public destroyable {
public:
    virtual unsigned long long count() = 0;
    // The extent at index (0 to count()-1): key is the number of the space in which it lies,
    // first its start offset and second its length in that space; aux is the plug-in's own.
    virtual void get(unsigned long long index, unsigned int* key, unsigned int* aux,
                     unsigned long long* first, unsigned long long* second) = 0;

protected:
    ~extents() = default;
};

// Implemented by the host; receives the component's diagnostic text.
class client_callbacks {
public:
    // Passed through to the host; the component gives it no meaning. 0 without a host object.
    virtual long reserved0() = 0;
    // Passed through to the host; the component gives it no meaning.
    virtual void reserved1() = 0;
    // One piece of diagnostic text; it carries its own line ends. Valid only during the call.
    virtual void trace(const char* text) = 0;

protected:
    ~client_callbacks() = default;
};

// Given to a plug-in's "root" and "open". The plug-in may keep it while objects from that call are
// alive, but never releases it. The user-facing calls may block until the user has answered.
class callbacks : public client_callbacks {
public:
    // Asks the user for a password. True with the answer in buffer (UTF-8, at most size bytes,
    // always NUL-terminated); false when the user cancelled.
    virtual bool ask_password(const char* caption, const char* label, char* buffer,
                              std::size_t size) = 0;
    // Lets the user pick an item; the readable blocks of the picked item (owned by the caller),
    // or null.
    virtual enumerator<rwb>* browse(const char* text) = 0;
    // Returns its argument unchanged.
    virtual void* reserved5(void* arg) = 0;
    // A warning with OK and Cancel; true for OK.
    virtual bool ask_ok_cancel(const char* text) = 0;

protected:
    ~callbacks() = default;
};

class engine : public destroyable {
public:
    // The root items of all loaded plug-ins, owned by the caller; null on failure.
    virtual enumerator<item>* roots() = 0;
    // Asks the plug-ins to open item as a container; its contents, owned by the caller, or null
    // when no plug-in accepts it. item stays the caller's and must outlive the result and every
    // object obtained through it.
    virtual enumerator<item>* open(item* item) = 0;

protected:
    ~engine() = default;
};

// Thrown where the interface returned null but an object was required.
class destroyable_ptr_null : public std::exception {
public:
    const char* what() const noexcept override { return "qv pointer is null"; }
};

// Deleter of destroyable_ptr: destroy() on a non-null pointer.
struct delete_destroyable {
    void operator()(destroyable* object) const
    {
        if (object)
            object->destroy();
    }
};

// A copyable owning pointer: destroy() runs exactly once, when the last copy goes. Made from a
// null pointer it throws destroyable_ptr_null.
template <class T>
class destroyable_ptr {
public:
    explicit destroyable_ptr(T* object) : ptr_(take(object)) {}

    T* get() const noexcept { return ptr_.get(); }
    T* operator->() const noexcept { return ptr_.get(); }
    T& operator*() const noexcept { return *ptr_; }

private:
    static std::shared_ptr<T> take(T* object)
    {
        if (!object)
            throw destroyable_ptr_null();
        return std::shared_ptr<T>(object, [](T* p) { delete_destroyable()(p); });
    }

    std::shared_ptr<T> ptr_;
};

} // namespace qv

// The exports of a plug-in library, resolved by these names after the library is loaded.
extern "C" {
// "load", required: called once right after loading; false rejects the plug-in.
typedef bool (*qv_load_fn)();
// "id", optional: the plug-in's identifier, compared with qv::item::open_with().
typedef const char* (*qv_id_fn)();
// "root", optional: the plug-in's root item, owned by the host; null for none.
typedef qv::item* (*qv_root_fn)(qv::callbacks* cb);
// "open", optional: the contents of the item that info describes, owned by the host; null when
// the plug-in cannot open it. info stays valid for the whole call. On a non-null result the
// plug-in owns info and calls info->destroy() once when done with it (it may do so during the
// call; the object then lives until the call has returned). On null the engine keeps info, and
// a destroy() made during the call has no effect.
typedef qv::enumerator<qv::item>* (*qv_open_fn)(qv::open_info* info, qv::callbacks* cb);
// "unload", optional: called once when the last engine is gone; the library stays mapped.
typedef void (*qv_unload_fn)();
// "contract", optional: the qv::contract_version that the plug-in was built for. Without it the
// plug-in counts as built for version 1, and the slots added since are never called: its objects
// may lack them. Define it with QV_PLUGIN_CONTRACT.
typedef unsigned int (*qv_contract_fn)();
// "stop_probe", optional: called once right after "load" with a function that tells whether the
// user has asked the operation that the current call serves to stop (Cancel). A call that waits
// for something slow of its own (a child process, a key derivation) asks it now and then and
// gives up when it answers true; the engine otherwise notices a cancel only between calls. Ask
// it only on the thread of a call from the engine. Define the export with QV_PLUGIN_STOP_PROBE
// and ask through qv::stop_requested().
typedef void (*qv_stop_probe_fn)(bool (*asked_to_stop)());
}

// Marks a plug-in export; plug-ins are usually built with hidden visibility.
#define QV_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

// Declares function as the plug-in's "open" export. The symbol's name is that of POSIX open(2), so
// it cannot be declared under that name in a file that includes <fcntl.h>; this gives it another
// C++ name and the exported symbol "open". Use: QV_PLUGIN_OPEN(my_open); then define my_open with
// the signature of qv_open_fn.
#define QV_PLUGIN_OPEN(function)                                                               \
    QV_PLUGIN_EXPORT qv::enumerator<qv::item>* function(qv::open_info* info, qv::callbacks* cb) \
        __asm__("open")

// Defines the plug-in's "contract" export as this header's qv::contract_version; put it in one
// source file of the plug-in.
#define QV_PLUGIN_CONTRACT                                                                    \
    QV_PLUGIN_EXPORT unsigned int contract() { return qv::contract_version; }

namespace qv {
// The probe that the engine gave the plug-in's "stop_probe" export; null before, or with an
// engine that gives none. One per plug-in library.
inline bool (*&engine_stop_probe())()
{
    static bool (*probe)() = nullptr;
    return probe;
}

// True once the user has asked the operation that the current call serves to stop.
inline bool stop_requested()
{
    bool (*const probe)() = engine_stop_probe();
    return probe && probe();
}
} // namespace qv

// Defines the plug-in's "stop_probe" export, which keeps the engine's probe for
// qv::stop_requested(); put it in one source file of the plug-in.
#define QV_PLUGIN_STOP_PROBE                                                                  \
    QV_PLUGIN_EXPORT void stop_probe(bool (*asked_to_stop)())                                 \
    {                                                                                         \
        qv::engine_stop_probe() = asked_to_stop;                                              \
    }

#endif
