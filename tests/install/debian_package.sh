#!/usr/bin/env bash
# The Debian package as a user gets it: cpack makes it from this build, its control fields name
# the packages that the libraries need, and, unpacked into a scratch root, its quarvel lists the
# sample data with the libraries, plug-ins, forms and icons of that root alone.
# Usage: debian_package.sh <build folder> <source folder> <work folder>
set -euo pipefail
build=$(realpath "$1") source=$(realpath "$2") work=$(realpath -m "$3")
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/install_checks.sh"

rm -rf "$work"
mkdir -p "$work"
export XDG_CONFIG_HOME=$work/config LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen
root=$work/root
app=$root/usr/lib/quarvel

run_logged "$work/cpack.log" cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package"
debs=("$work"/package/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  fail "cpack made no single .deb: ${debs[*]}"
fi
deb=${debs[0]}

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
expect_same "the package name" quarvel "$(dpkg-deb -f "$deb" Package)"
expect_same "the package version" "$version" "$(dpkg-deb -f "$deb" Version)"
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "the package names no maintainer"
depends=$(dpkg-deb -I "$deb" | sed -n 's/^ Depends: //p')
for package in libqt6core6 libqt6gui6 libqt6widgets6 libqt6uitools6 libarchive libtsk libewf libvmdk \
  libvhdi libqcow libstdc++6; do
  grep -qE "(^|, )${package//+/\\+}[^ ,]* \(>= " <<<"$depends" ||
    fail "Depends has no versioned $package: $depends"
done

dpkg-deb -x "$deb" "$root"
expect_app_folder "$app" "$source"
expect_desktop_files "$root/usr"
expect_link "$root/usr/bin/quarvel" ../lib/quarvel/quarvel
[ -f "$root/usr/include/qv/item.h" ] || fail "/usr/include/qv/item.h is not in the package"
[ -f "$root/usr/include/qv/widget.h" ] || fail "/usr/include/qv/widget.h is not in the package"
[ -n "$(find "$root/usr/lib" -path '*/cmake/QuarvelPlugin/QuarvelPluginConfig.cmake')" ] ||
  fail "the CMake package QuarvelPlugin is not in the package"
expect_runpaths "$root" "$app"
# Stripped, and with a relocatable CMake package: nothing names the machine that built it.
built_here=$(grep -rlF -e "$build" -e "$source" "$root" || true)
[ -z "$built_here" ] || fail "files of the package name the build or source folder: $built_here"

# The sample data of scripts/make-samples: a zip holding a FAT image (the archive plug-in), a GPT
# disk image (the disk image plug-in), and a raw image split in three, whose later segments the
# disk image plug-in finds as siblings of the first through the local files plug-in.
samples=$work/samples
run_logged "$work/make-samples.log" "$source/scripts/make-samples" "$samples"
# Every file that quarvel opens, one trace file per thread (-ff) so that no call is cut in two.
rows=$(quarvel_rows "$work/nested" strace -ff -qq -e trace=open,openat -e status=successful \
  -o "$work/nested.strace" "$root/usr/bin/quarvel" --jump "$samples/nested.zip" --enter)
expect_same "the rows of nested.zip" $'floppy.img\t1.4 MiB' "$rows"
rows=$(quarvel_rows "$work/gpt" "$root/usr/bin/quarvel" --jump "$samples/gpt-disk.img" --enter)
expect_same "the rows of gpt-disk.img" $'1 data (4 MiB)\t4.0 MiB\n2 linux (4 MiB)\t4.0 MiB
Unallocated 0-2047 (1 MiB)\t1.0 MiB\nUnallocated 18432-20479 (1 MiB)\t1.0 MiB' "$rows"
rows=$(quarvel_rows "$work/split" "$root/usr/bin/quarvel" --jump "$samples/split.img.001" --enter)
expect_same "the rows of split.img.001" $'lines.txt\t2.1 MiB\nparts.txt\t112 bytes' "$rows"

opened=$(cat "$work"/nested.strace.* | sed -n 's/^open[a-z]*([^"]*"\([^"]*\)".*/\1/p' | sort -u)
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
# A file row's picture is that of its type, made only when the row is painted: folder.xpm is the
# icons folder's witness.
for file in libqv_widget.so libbaselib.so plugins/localfs.so plugins/archive.so plugins/disk.so \
  ui/qv_progr.ui icons/folder.xpm; do
  grep -qxF "$app/$file" <<<"$opened" || fail "the unpacked quarvel did not open $app/$file"
done
# The plug-ins' traces name the library they come from.
for plugin in localfs archive disk; do
  grep -qF "loaded plugin $app/plugins/$plugin.so" "$work/nested.log" ||
    fail "no trace of $app/plugins/$plugin.so in $work/nested.log"
done

echo "Debian package: all checks passed"
