#include "volume_probe.h"

#include "apfs_pool.h"
#include "locked_volume.h"

probed_volume probe_volume(const std::shared_ptr<tsk_image>& image, unsigned long long start,
                           unsigned long long length, const std::string& where)
{
    pool_listing pool = open_pool(image, start);
    if (pool.volumes)
        return {std::move(pool.volumes), pool.end};
    volume_lock lock = lock_at(*image, start);
    if (lock.kind == lock_kind::none)
        return {};
    return {std::make_shared<locked_volume>(image, start, length, std::move(lock), where),
            start + length};
}
