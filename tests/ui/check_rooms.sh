#!/usr/bin/env bash
# Every #include "ui/..." in ui/ runs the allowed way: a file of room R
# includes headers of R and of the rooms R names in ui/CMakeLists.txt, and a
# plain file includes no Qt and plain files only. calc/ includes no ui/ at all.
# usage: check_rooms.sh <source dir> <rooms.txt from the build tree>
set -u
src=$1
manifest=$2
declare -A allowed plain
while read -r kind rest; do
  case $kind in
    room)
      room=${rest%%:*}
      allowed[$room]="${allowed[$room]:-} $room ${rest#*:}"
      ;;
    plain)
      for file in $rest; do plain[$file]=1; done
      ;;
  esac
done <"$manifest"

faults=0
fault() {
  echo "$1" >&2
  faults=$((faults + 1))
}

cd "$src" || exit 2
while IFS= read -r file; do
  rel=${file#ui/}
  room=${rel%%/*}
  if [[ $rel != */* || -z ${allowed[$room]+set} ]]; then
    fault "$file: not in a room of ui/CMakeLists.txt"
    continue
  fi
  while IFS=: read -r line text; do
    [[ $text =~ \"([^\"]*)\" ]] || continue
    target=${BASH_REMATCH[1]}
    if [[ $target == ui/* ]]; then
      to=${target#ui/}
      to=${to%%/*}
      if [[ $target != ui/*/* || " ${allowed[$room]} " != *" $to "* ]]; then
        fault "$file:$line: room $room may not include $target (allowed:${allowed[$room]})"
      elif [[ -n ${plain[$file]:-} && -z ${plain[$target]:-} ]]; then
        fault "$file:$line: plain file includes $target, which is not plain"
      fi
    fi
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file")
  if [[ -n ${plain[$file]:-} ]] && grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]Q' "$file" >/dev/null; then
    fault "$file: plain, yet includes Qt: $(grep -nE '#[[:space:]]*include[[:space:]]*[<"]Q' "$file" | head -1)"
  fi
done < <(find ui -name '*.h' -o -name '*.cpp' | sort)

while IFS= read -r hit; do
  fault "$hit: calc/ includes the windows"
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"ui/' calc)

if ((faults > 0)); then
  echo "$faults include(s) run the wrong way" >&2
  exit 1
fi
echo "every ui/ include runs the allowed way"
