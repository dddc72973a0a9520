// A qcow image's file as a block whose header names no backing file: libqcow refuses to read an
// image that names one until it is given it, and reads the clusters that are not the image's own
// as zeros when there is none.
#pragma once

#include "container_context.h"

block_ptr without_backing_file(block_ptr qcow);
