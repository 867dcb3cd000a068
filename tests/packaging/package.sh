#!/usr/bin/env bash
# Checks of the Debian package, one step per CTest test.
# usage: package.sh build SCRATCH CPACK_CONFIG
#        package.sh STEP SCRATCH VERSION APP_ID EXPECTED_FILES
# "build" makes the .deb in SCRATCH/deb and unpacks it into SCRATCH/root;
# every other step reads those.
set -uo pipefail
step=$1 scratch=$2
deb_dir=$scratch/deb root=$scratch/root

fail() { echo "FAILED: $*" >&2; exit 1; }
need() {  # need COMMAND DEBIAN_PACKAGE
  command -v "$1" >/dev/null || fail "$1 is not installed (Debian package $2)"
}
the_deb() {
  local debs=("$deb_dir"/velmora_*.deb)
  [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one velmora_*.deb in $deb_dir, found: ${debs[*]}"
  echo "${debs[0]}"
}

case $step in
build)
  need cpack cmake
  need dpkg-shlibdeps dpkg-dev
  rm -rf "$scratch" && mkdir -p "$deb_dir" "$root"
  cpack --config "$3" -G DEB -B "$deb_dir" || fail "cpack could not make the package"
  deb=$(the_deb) || exit 1
  dpkg -x "$deb" "$root" || fail "dpkg -x $deb"
  dpkg-deb --info "$deb"
  ;;

lintian)
  need lintian lintian
  deb=$(the_deb) || exit 1
  out=$(lintian --tag-display-limit 0 --display-info "$deb" 2>&1)
  status=$?
  [ -n "$out" ] && echo "$out"
  grep -q '^E: ' <<<"$out" && fail "lintian reports errors"
  [ $status -eq 0 ] || fail "lintian exited with status $status"
  echo "lintian: no errors ($(grep -c '^W: ' <<<"$out") warnings)"
  ;;

contents)
  version=$3 files=$5
  deb=$(the_deb) || exit 1
  # Every shipped file, and nothing else: a stray or a missing file both show.
  got=$(cd "$root" && find . -mindepth 1 ! -type d | sed 's|^\./||' | LC_ALL=C sort)
  want=$(LC_ALL=C sort "$files")
  diff <(echo "$want") <(echo "$got") || fail "the package's files differ from $files (< expected, > shipped)"
  echo "$got"

  field() { dpkg-deb --field "$deb" "$1"; }
  bad=0
  expect() {  # expect FIELD PATTERN
    [[ $(field "$1") =~ $2 ]] || { echo "$1: '$(field "$1")' does not match /$2/" >&2; bad=1; }
  }
  expect Package '^velmora$'
  expect Version "^${version//./\\.}$"
  expect Section '^[a-z]+$'
  expect Maintainer '^Velmora developers <author@velmora\.example>$'
  expect Architecture "^$(dpkg --print-architecture)$"
  # From shlibdeps, so it is only there if the binary was really looked at.
  for dep in libc6 libstdc\\+\\+6 libqt6core6 libqt6gui6 libqt6widgets6 libjpeg62-turbo \
             qt6-qpa-plugins fonts-wine fonts-liberation fonts-dejavu-core; do
    expect Depends "(^|, )${dep}( \\(|,|$)"
  done
  expect Recommends "(^|, )qt6-wayland(,|$)"
  # The mail link needs an opener.
  expect Recommends '(^|, )xdg-utils( \(|,|$)'
  [ $bad -eq 0 ] || fail "control fields"

  # A PNG's size is in its header (width, height: big-endian at bytes 16..23).
  for png in "$root"/usr/share/icons/hicolor/*x*/apps/velmora.png; do
    dir=$(basename "$(dirname "$(dirname "$png")")")
    size=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}')
    [ "$size" = "$dir" ] || fail "$png is $size pixels, not $dir"
  done
  ;;

hardening)
  need hardening-check devscripts
  need readelf binutils
  binary=$root/usr/bin/velmora
  # Debian 12's own start files carry no CET note, so no binary linked there
  # can show control flow integrity; stack clash is not among Debian 12's flags.
  hardening-check --nocfprotection "$binary"
  status=$?
  [ $status -eq 0 ] || fail "hardening-check exited with status $status"
  out=$(hardening-check --nocfprotection "$binary")
  for feature in "Position Independent Executable" "Stack protected" "Fortify Source functions" \
                 "Read-only relocations" "Immediate binding"; do
    # "unknown" for fortify would mean no fortified call was found at all.
    grep -q "^ $feature: yes" <<<"$out" || fail "$feature is not 'yes'"
  done
  # hardening-check does not look at the stack's permissions.
  stack=$(readelf -lW "$binary" | awk '$1 == "GNU_STACK" {print $7}')
  [ "$stack" = RW ] || fail "the stack segment is '${stack:-missing}', not RW (no executable stack)"
  echo " Non-executable stack: yes"
  ;;

desktop_entry)
  need desktop-file-validate desktop-file-utils
  app_id=$4
  entry=$root/usr/share/applications/$app_id.desktop
  [ -f "$entry" ] || fail "no desktop entry at $entry"
  out=$(desktop-file-validate "$entry" 2>&1)
  status=$?
  [ -n "$out" ] && echo "$out"
  [ $status -eq 0 ] || fail "desktop-file-validate exited with status $status"
  grep -Eq '(error|warning):' <<<"$out" && fail "desktop-file-validate complains"
  value() { sed -n "s/^$1=//p" "$entry"; }
  [ -x "$root/usr/bin/$(value Exec)" ] || fail "Exec=$(value Exec) is not in the package's /usr/bin"
  [ -f "$root/usr/share/icons/hicolor/scalable/apps/$(value Icon).svg" ] ||
    fail "Icon=$(value Icon) has no scalable icon in the package"
  [[ $(value Categories) == *Office\;* ]] || fail "Categories=$(value Categories) does not put it under Office"
  echo "desktop entry: valid"
  ;;

metainfo)
  need appstreamcli appstream
  app_id=$4
  metainfo=$root/usr/share/metainfo/$app_id.metainfo.xml
  [ -f "$metainfo" ] || fail "no metainfo at $metainfo"
  appstreamcli validate --no-net --explain "$metainfo" || fail "appstreamcli validate"
  launches=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
  [ -f "$root/usr/share/applications/$launches" ] || fail "the metainfo launches '$launches', which the package does not ship"
  ;;

window_class)
  need Xvfb xvfb
  need xdotool xdotool
  need xprop x11-utils
  app_id=$4
  . "$(dirname "$0")/../e2e/xvfb.sh"
  start_xvfb || exit 1
  unset QT_QPA_PLATFORM
  log=$scratch/window_class.log
  "$root/usr/bin/velmora" >"$log" 2>&1 &
  APP_PID=$!
  win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Velmora$' | head -1)
  [ -n "$win" ] || { cat "$log"; fail "the packaged binary showed no window"; }
  # WM_CLASS(STRING) = "instance", "class": the desktop matches its class.
  class=$(xprop -id "$win" WM_CLASS | sed -n 's/.*, "\(.*\)"$/\1/p')
  wanted=$(sed -n 's/^StartupWMClass=//p' "$root/usr/share/applications/$app_id.desktop")
  [ "$class" = "$wanted" ] || fail "the window's class is '$class', the desktop entry says StartupWMClass=$wanted"
  echo "window class: $class"
  ;;

*)
  fail "unknown step $step"
  ;;
esac
