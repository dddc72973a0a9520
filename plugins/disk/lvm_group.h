// A volume group as its physical volumes in one image describe it: its logical volumes, each as
// the ranges of the image that hold it, or the reason why it cannot be read here.
#pragma once

#include "lvm_label.h"

#include <string>
#include <vector>

// A physical volume found in the image: [start, start + length) holds it.
struct lvm_physical {
    unsigned long long start;
    unsigned long long length;
    lvm_label label;
};

// length bytes of the logical volume from logical on lie at outer in the image.
struct lvm_piece {
    unsigned long long logical;
    unsigned long long length;
    unsigned long long outer;
};

struct lvm_logical {
    std::string name;
    unsigned long long size = 0;
    // Sorted by logical, without gaps; empty when the volume cannot be read.
    std::vector<lvm_piece> pieces;
    // Why the volume cannot be read here ("striped", ...); empty when it can.
    std::string refusal;
};

struct lvm_group {
    std::string name;
    std::string id;
    // The physical volumes of this image that belong to the group, as indexes into the list
    // that the groups were made from.
    std::vector<std::size_t> members;
    // Where each member's extents begin and end in the image (its metadata lies before them).
    std::vector<std::pair<unsigned long long, unsigned long long>> data;
    // The visible logical volumes, in the order of the text.
    std::vector<lvm_logical> volumes;
};

// The volume groups of the physical volumes: one per group that the texts of their metadata areas
// describe (its newest text), with the volumes that the image holds.
std::vector<lvm_group> lvm_groups(const std::vector<lvm_physical>& physical);
