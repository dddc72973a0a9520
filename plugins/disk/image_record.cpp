/*
 * Presents an open image as a text of facts, built once in the constructor, and as a readable
 * block. Each block shares ownership of the source, so it can outlive the record.
 */
#include "image_record.h"

#include "image_facts.h"

namespace {

// The media of an image, clamped at its end.
class media_rwb final : public qv::rwb {
public:
    explicit media_rwb(std::shared_ptr<const byte_source> media) : media_(std::move(media)) { }

    void destroy() override { delete this; }
    const char* name() override { return "media"; }
    void prepare(int) override { }
    bool read(unsigned long long offset, void* buffer, unsigned int count) override
    {
        const unsigned long long size = media_->size();
        // The first test keeps the subtraction in the second from wrapping.
        if (offset > size || count > size - offset)
            return false;
        return media_->read_as_stored(offset, static_cast<char*>(buffer), count);
    }
    unsigned long long size() override { return media_->size(); }

private:
    ~media_rwb() = default;

    std::shared_ptr<const byte_source> media_;
};

} // namespace

image_record::image_record(std::shared_ptr<const byte_source> media) : media_(std::move(media))
{
    image_facts facts = media_->facts();
    // Added last, so a media_size that the container records itself wins, because facts_text keeps
    // the first of a name.
    facts.emplace_back("media_size", std::to_string(media_->size()));
    facts_ = facts_text(facts);
}

qv::rwb* image_record::media()
{
    return new media_rwb(media_);
}
