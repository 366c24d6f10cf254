#!/usr/bin/env bash
# Sets sounds of your own to the levels of the default mix (levels.txt), so that a pack made from them
# keeps the machine hum under the music and the shots, lashes and screams clearly above both:
#
#   tools/sounds/relevel.sh FOLDER
#
# Every FOLDER/NAME.ogg is given the level of NAME's kind, as the default set is, and rewritten in
# place as Ogg Vorbis with its channels and rate kept. Edit levels.txt (or point LEVELS at a copy) to
# choose other levels.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
LEVELS=${LEVELS:-$here/levels.txt}
# shellcheck source=lib.sh
source "$here/lib.sh"

if (($# != 1)) || [[ ! -d $1 ]]; then
  echo "usage: $0 FOLDER" >&2
  exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shopt -s nullglob
for file in "$1"/*.ogg; do
  name=$(basename "$file" .ogg)
  sx "$file" "$work/sound.wav"
  encode_level "$name" "$work/sound.wav" "$work/sound.ogg" 6
  mv "$work/sound.ogg" "$file"
  echo "$name: peak $(peak_of "$file") dBFS"
done
