/*
 * Serves qv items from item_spec descriptions, and hands out icons, extents and child lists as
 * separate heap objects. make_item copies a spec into an item; children() passes the child specs
 * to an enumerator, whose next() calls make_item again, so a tree is built only as far as it is
 * read. Every object holds its own copy of what it needs and can outlive the one it came from, but
 * each must be given back through destroy(). The counters are shared by the whole process and
 * nothing here resets them, so a test compares values from before and after a step.
 */
#include "memory_items.h"

namespace {

int alive = 0;
int children_calls = 0;
int refresh_calls = 0;

// Counts itself in and out of the live objects.
struct counted {
    counted() { ++alive; }
    counted(const counted&) = delete;
    // Each destroy() deletes through the final class itself, so this runs whether or not the
    // interface has a virtual destructor.
    ~counted() { --alive; }
};

class memory_icon final : public qv::icon, counted {
public:
    explicit memory_icon(const item_spec& spec) : name_(spec.icon_name), data_(spec.icon_data) {}
    void destroy() override { delete this; }
    const char* name() override { return name_.isEmpty() ? nullptr : name_.constData(); }
    unsigned int size() override { return static_cast<unsigned int>(data_.size()); }
    const unsigned char* data() override
    {
        return reinterpret_cast<const unsigned char*>(data_.constData());
    }

private:
    QByteArray name_;
    QByteArray data_;
};

class memory_extents final : public qv::extents, counted {
public:
    explicit memory_extents(QList<extent_spec> extents) : extents_(std::move(extents)) {}
    void destroy() override { delete this; }
    unsigned long long count() override { return static_cast<unsigned long long>(extents_.size()); }
    void get(unsigned long long index, unsigned int* key, unsigned int* aux,
             unsigned long long* first, unsigned long long* second) override
    {
        // Precondition: index is below count(), since at() does no recovery for a position outside
        // the list.
        const extent_spec& extent = extents_.at(static_cast<qsizetype>(index));
        *key = extent.space;
        *aux = 0;
        *first = extent.start;
        *second = extent.length;
    }

private:
    QList<extent_spec> extents_;
};

class memory_children final : public qv::enumerator<qv::item>, counted {
public:
    memory_children(QList<item_spec> specs, int fail_after)
        : specs_(std::move(specs)), fail_after_(fail_after)
    {
    }
    void destroy() override { delete this; }
    qv::item* next() override
    {
        // Tested before the end of the list: with fail_after 2 and two specs, the third call
        // throws instead of returning null. The default -1 never matches, as next_ starts at 0 and
        // only grows. A throw leaves next_ as it was, so a further call throws again.
        if (next_ == fail_after_)
            throw std::runtime_error("enumeration failed");
        // at(), not operator[]: that would copy the list that all readings of the item share.
        return next_ < specs_.size() ? make_item(specs_.at(next_++)) : nullptr;
    }

private:
    QList<item_spec> specs_;
    int fail_after_;
    qsizetype next_ = 0;
};

class memory_item final : public qv::item, counted {
public:
    explicit memory_item(item_spec spec) : spec_(std::move(spec)) {}
    void destroy() override { delete this; }
    // The text belongs to this item's spec, so the pointer is good only until destroy().
    const char* name() override { return spec_.name.constData(); }
    qv::enumerator<qv::item>* children() override
    {
        // Counted before the test below, so calls answered with null count too.
        ++children_calls;
        if (!spec_.children)
            return nullptr;
        // An empty list still gets an enumerator, whose first next() returns null; only an unset
        // one gives null here.
        return new memory_children(*spec_.children, spec_.fail_after);
    }
    qv::icon* icon() override { return spec_.has_icon ? new memory_icon(spec_) : nullptr; }
    qv::enumerator<qv::rwb>* rwbs() override { return nullptr; }
    const char* open_with() override { return nullptr; }
    bool is_folder() override { return spec_.folder; }
    unsigned long long size() override { return spec_.size; }
    const char* modified() override
    {
        return spec_.modified.isEmpty() ? nullptr : spec_.modified.constData();
    }
    qv::extents* extents() override
    {
        return spec_.extents.isEmpty() ? nullptr : new memory_extents(spec_.extents);
    }
    qv::item_flags flags() override { return spec_.flags; }
    qv::item* find(qv::find_key) override { return nullptr; }
    void refresh() override { ++refresh_calls; }
    const char* path_pattern() override
    {
        return spec_.pattern.isEmpty() ? nullptr : spec_.pattern.constData();
    }
    bool time(qv::time_kind kind, qv::instant* at) override
    {
        // The range test comes first, so a kind above time_created never indexes times. On false,
        // *at is left untouched.
        if (kind > qv::time_created || !spec_.times[kind])
            return false;
        *at = *spec_.times[kind];
        return true;
    }
    bool mode(unsigned int* mode) override
    {
        if (spec_.mode)
            *mode = *spec_.mode;
        return spec_.mode.has_value();
    }
    bool owner(unsigned long long* user, unsigned long long* group) override
    {
        // Both or neither: a spec with only a user or only a group reports no owner and writes
        // nothing.
        if (!spec_.user || !spec_.group)
            return false;
        *user = *spec_.user;
        *group = *spec_.group;
        return true;
    }
    bool identifier(unsigned long long* number, unsigned int* sequence) override
    {
        // The number alone decides; a sequence set without one is never reported.
        if (!spec_.number)
            return false;
        *number = *spec_.number;
        *sequence = spec_.sequence;
        return true;
    }

private:
    item_spec spec_;
};

} // namespace

int memory_items_alive()
{
    return alive;
}

int memory_children_calls()
{
    return children_calls;
}

int memory_refresh_calls()
{
    return refresh_calls;
}

qv::item* make_item(const item_spec& spec)
{
    return new memory_item(spec);
}

item_spec file_spec(const char* name, unsigned long long size, const char* modified)
{
    item_spec spec;
    spec.name = name;
    spec.size = size;
    // The default "" leaves this empty, which modified() reports as null.
    spec.modified = modified;
    return spec;
}

item_spec folder_spec(const char* name, QList<item_spec> children)
{
    item_spec spec;
    spec.name = name;
    spec.folder = true;
    // Set even when the list is empty, so a folder made here always has an enumerator. Its size
    // stays at qv::no_size.
    spec.children = std::move(children);
    return spec;
}
