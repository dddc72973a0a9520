// `quarvel --verify MANIFEST.csv`: every file that an export's manifest names with digests is
// read again from the manifest's folder and its MD5, SHA-1 and SHA-256 compared with the
// manifest's. Each file that is missing, changed or named outside that folder goes to standard
// error, the count to standard output.
#pragma once

#include "verify_status.h"

#include <QString>

verify_status verify_manifest(const QString& manifest_path);
