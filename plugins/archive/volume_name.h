// The names of the volumes of a multi-volume archive, from the name of its first volume, as the
// tools that write them name them: RAR's "name.part1.rar", "name.part2.rar", ... (the number's
// width kept) and its older "name.rar", "name.r00", "name.r01", ..., "name.r99", "name.s00", ...;
// 7-Zip's "name.7z.001", "name.7z.002", ...; and zip's "name.z01", "name.z02", ... with
// "name.zip" last (the zip may also be the volume that was opened).
#pragma once

#include <optional>
#include <string>

enum class volume_format { rar, seven_zip, zip };

class volume_name {
public:
    // The set that name begins (for zip: that name ends or begins); nothing for any other name,
    // a later volume's included.
    static std::optional<volume_name> parse(const std::string& name);

    volume_format format() const { return format_; }
    // The name of the volume at index, the first at 0. For zip: the .zNN volumes only, whose
    // last (the .zip) is last_zip_volume().
    std::string at(std::size_t index) const;
    // zip only: the name of the set's last volume.
    std::string last_zip_volume() const { return stem_ + (upper_ ? "ZIP" : "zip"); }
    // zip only: whether the opened volume is the last one.
    bool opened_last() const { return opened_last_; }

private:
    volume_name(volume_format format, std::string stem, std::string end, std::size_t width,
                bool upper)
        : format_(format), stem_(std::move(stem)), end_(std::move(end)), width_(width), upper_(upper)
    {
    }

    volume_format format_;
    std::string stem_;    // the name before the volume's number ("name.part", "name.7z.", "name.")
    std::string end_;     // after it (".rar"), or empty
    std::size_t width_;   // the digits of the number
    bool upper_;          // the extension's letters are capitals
    bool old_rar_ = false;
    bool opened_last_ = false;
};
