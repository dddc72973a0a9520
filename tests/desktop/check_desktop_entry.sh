#!/bin/sh
# The menu entry passes desktop-file-validate without a single remark: its hints (a program shown
# twice in the menu, say) are faults a user sees too.
# Usage: check_desktop_entry.sh <quarvel.desktop>
set -eu
remarks=$(desktop-file-validate "$1" 2>&1) || { echo "$remarks"; exit 1; }
[ -z "$remarks" ] || { echo "$remarks"; exit 1; }
