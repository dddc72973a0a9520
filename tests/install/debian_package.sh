#!/usr/bin/env bash
# The Debian package as a user gets it: cpack makes it from this build, its control fields name
# the packages that the libraries need, and, unpacked into a scratch root, its quarvel lists a zip
# archive and a FAT image with the libraries, plug-ins, forms and icons of that root alone.
# Usage: debian_package.sh <build folder> <source folder> <work folder>
set -euo pipefail
build=$(realpath "$1") source=$(realpath "$2") work=$(realpath -m "$3")
# shellcheck source=install_checks.sh
. "$(dirname "$0")/install_checks.sh"

rm -rf "$work"
mkdir -p "$work/data"
export XDG_CONFIG_HOME=$work/config LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen
root=$work/root
app=$root/usr/lib/quarvel

run_logged "$work/cpack.log" cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package"
debs=("$work"/package/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb: ${debs[*]}"
deb=${debs[0]}

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
expect_same "the package name" quarvel "$(dpkg-deb -f "$deb" Package)"
expect_same "the package version" "$version" "$(dpkg-deb -f "$deb" Version)"
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "the package names no maintainer"
depends=$(dpkg-deb -I "$deb" | sed -n 's/^ Depends: //p')
for package in libqt6core6 libqt6gui6 libqt6widgets6 libqt6uitools6 libarchive libtsk libstdc++6; do
  grep -qE "(^|, )${package//+/\\+}[^ ,]* \(>= " <<<"$depends" ||
    fail "Depends has no versioned $package: $depends"
done

dpkg-deb -x "$deb" "$root"
expect_app_folder "$app" "$source"
expect_link "$root/usr/bin/quarvel" ../lib/quarvel/quarvel
[ -f "$root/usr/include/qv/item.h" ] || fail "/usr/include/qv/item.h is not in the package"
[ -n "$(find "$root/usr/lib" -path '*/cmake/QuarvelPlugin/QuarvelPluginConfig.cmake')" ] ||
  fail "the CMake package QuarvelPlugin is not in the package"
expect_runpaths "$root" "$app"
# Stripped, and with a relocatable CMake package: nothing names the machine that built it.
built_here=$(grep -rlF -e "$build" -e "$source" "$root" || true)
[ -z "$built_here" ] || fail "files of the package name the build or source folder: $built_here"

# The sample data, made here: a zip archive (the archive plug-in) and a FAT image (the disk
# image plug-in), each with a folder and a file.
data=$work/data
mkdir -p "$data/zip/docs"
printf 'hello\n' >"$data/zip/readme.txt"
(cd "$data/zip" && zip -qr "$data/sample.zip" docs readme.txt)
mkfs.vfat -C "$data/fat.img" 1440 >/dev/null
mmd -i "$data/fat.img" ::/DOCS
mcopy -i "$data/fat.img" "$data/zip/readme.txt" ::/README.TXT

# Every file that quarvel opens, one trace file per thread (-ff) so that no call is cut in two.
rows=$(quarvel_rows "$work/zip" strace -ff -qq -e trace=open,openat -e status=successful \
  -o "$work/zip.strace" "$root/usr/bin/quarvel" --jump "$data/sample.zip" --enter)
expect_same "the rows of sample.zip" $'docs\t\nreadme.txt\t6 bytes' "$rows"
rows=$(quarvel_rows "$work/fat" "$root/usr/bin/quarvel" --jump "$data/fat.img" --enter)
expect_same "the rows of fat.img" $'DOCS\t\nREADME.TXT\t6 bytes' "$rows"

opened=$(cat "$work"/zip.strace.* | sed -n 's/^open[a-z]*([^"]*"\([^"]*\)".*/\1/p' | sort -u)
# The work folder may lie in the build folder: what quarvel opens there is the package's or the
# data, and the jump lists the folders on the way to it.
from_tree=()
while IFS= read -r path; do
  case $path in "$work" | "$work"/*) continue ;; esac
  case $work/ in "$path"/*) continue ;; esac
  case $path in "$build" | "$build"/* | "$source" | "$source"/*) from_tree+=("$path") ;; esac
done <<<"$opened"
[ ${#from_tree[@]} -eq 0 ] || fail "the unpacked quarvel opened files of the build or source tree:
${from_tree[*]}"
for file in libqv_widget.so libbaselib.so plugins/localfs.so plugins/archive.so plugins/disk.so \
  ui/qv_progr.ui icons/folder.xpm icons/file.xpm; do
  grep -qxF "$app/$file" <<<"$opened" || fail "the unpacked quarvel did not open $app/$file"
done
# The plug-ins' traces name the library they come from.
for plugin in localfs archive disk; do
  grep -qF "loaded plugin $app/plugins/$plugin.so" "$work/zip.log" ||
    fail "no trace of $app/plugins/$plugin.so in $work/zip.log"
done

echo "Debian package: all checks passed"
