#!/bin/sh
# The man page formats without a groff warning (all warnings on, every one a failure).
# Usage: check_man_page.sh <quarvel.1>
set -eu
warnings=$(groff -man -Tutf8 -ww -z "$1" 2>&1) || { echo "$warnings"; exit 1; }
[ -z "$warnings" ] || { echo "$warnings"; exit 1; }
