#!/usr/bin/env bash
# Makes Gorvane's default sound set from nothing but sox, espeak-ng and oggenc.
#
#   tools/sounds/generate.sh OUTDIR
#
# writes OUTDIR/pack/<name>.ogg (every sound of the pack, to be sealed by `gvpack create`),
# OUTDIR/speech/alphabet/a.ogg .. z.ogg and OUTDIR/speech/numbers/0.ogg .. 9.ogg: Ogg Vorbis, mono,
# 44100 Hz. The same recipes give the same bytes on every run. SOUND_JOBS sets how many sounds are made
# at once (default 2). The recipes themselves are in recipes.sh, their building blocks in lib.sh, and
# how loud each kind of sound is in the mix in levels.txt.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
LEVELS=${LEVELS:-$here/levels.txt}
# shellcheck source=lib.sh
source "$here/lib.sh"
# shellcheck source=recipes.sh
source "$here/recipes.sh"

# The pack's sounds in the game's load order, sets expanded member by member.
pack_names() {
  local n
  printf '%s\n' computerstart computerrun computerstop itemclick itemclock itemtimeout
  for n in {1..4}; do echo "computerrestore$n"; done
  echo userrestore
  for n in {1..8}; do echo "computerhitm$n"; done
  for n in {1..4}; do echo "computerhitf$n"; done
  for n in {1..33}; do echo "userhit$n"; done
  printf '%s\n' miss dog
  for n in {1..3}; do echo "laughm$n"; done
  for n in {1..5}; do echo "laughf$n"; done
  printf '%s\n' userbomb computerbomb
  for n in {1..13}; do echo "note$n"; done
  printf '%s\n' stuff arse beast level1 level2 level3 level1o level2o level3o dr connecting end exit \
    win wino die dieo computergun usergun computerwhip computerhealth30 computerhealth15 userwhip \
    computerdie userdie enterch type select error computerload userload exitch userweaponrun \
    userweaponready userweaponpowerdown userweaponhit userweaponattack
}

speech_names() {
  local c
  for c in {a..z}; do echo "alphabet/$c"; done
  for c in {0..9}; do echo "numbers/$c"; done
}

# The five-minute superweapon hum keeps oggenc busiest, so it goes first and the rest fill the other
# core; it needs little detail and gets the lowest quality.
job_order() {
  echo userweaponrun
  pack_names | grep -vx userweaponrun
  speech_names
}

# The actions are noisy and limited: at low quality their encoded peaks would jump far above the
# level they were set to.
quality_of() {
  case $1 in
    userweaponrun) echo 0 ;;
    level*) echo 3 ;;
    *gun | *whip | *load | miss | userhit* | computerhit*) echo 6 ;;
    *) echo 2 ;;
  esac
}

# make_one WORK NAME: render one sound and encode it into WORK/out.
make_one() {
  local work=$1 name=$2
  local dest=$work/out/pack/$name.ogg
  [[ $name == */* ]] && dest=$work/out/speech/$name.ogg
  local scratch=$work/tmp/${name//\//_}
  mkdir -p "$scratch" "$(dirname "$dest")"
  render "$name" "$scratch/sound.wav"
  encode_level "$name" "$scratch/sound.wav" "$dest" "$(quality_of "$name")"
  rm -rf "$scratch"
}

main() {
  if (($# != 1)); then
    echo "usage: $0 OUTDIR" >&2
    exit 2
  fi
  local outdir=$1 tool
  for tool in sox soxi espeak-ng oggenc; do
    command -v "$tool" >/dev/null || {
      echo "$0: $tool is missing (Debian: sox libsox-fmt-all espeak-ng vorbis-tools)" >&2
      exit 1
    }
  done
  mkdir -p "$outdir"
  work=$(mktemp -d "$outdir/.generate.XXXXXX")
  trap 'rm -rf "$work"' EXIT

  job_order | xargs -P "${SOUND_JOBS:-2}" -I{} "$here/generate.sh" --one "$work" {}

  local expected made
  expected=$(job_order | wc -l)
  made=$(find "$work/out" -name '*.ogg' | wc -l)
  if ((made != expected)); then
    echo "$0: made $made sounds, expected $expected" >&2
    exit 1
  fi
  # Swap the new set in whole, so a failed run never leaves a half-old, half-new folder.
  rm -rf "$outdir/pack" "$outdir/speech"
  mv "$work/out/pack" "$work/out/speech" "$outdir/"
}

if [[ ${1:-} == --one ]]; then
  job=$3
  trap 'status=$?; ((status == 0)) || echo "generate.sh: making $job failed" >&2' EXIT
  make_one "$2" "$3"
else
  main "$@"
fi
