// `quarvel --verify-image PATH`: what the disk image that PATH names says of itself, then the
// verify of the hashes it stores of its media, without a window or a dialog. The facts and the
// verdict go to standard output, and the verdict is the exit status.
#pragma once

#include "verify_status.h"

#include <QString>

class main_window;

// Runs the verify through the explorer of window (create_explorer has made it; it is never
// shown) on the image at path (absolute and clean) and prints each fact as "name TAB value"
// (escaped as the plug-ins give them), then the verdict; returns the exit status.
int verify_image_at(main_window& window, const QString& path);
