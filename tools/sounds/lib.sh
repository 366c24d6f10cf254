# shellcheck shell=bash
# Building blocks of the default sound set, sourced by generate.sh.
#
# Every intermediate file is 16-bit mono WAV at 44100 Hz; only the final step encodes to Ogg Vorbis.
# sox always runs with -R so that its noise generators and dither start from the same seed on every
# build: two builds from the same recipes give the same bytes. Notes are counted in semitones from
# A4 (440 Hz), the way sox's "%n" notation counts them, so a tune moves to another key by adding a number.

readonly RATE=44100

sx() { sox -R -V1 "$@"; }

# calc EXPR: floating-point arithmetic for times and lengths.
calc() { awk "BEGIN { printf \"%.6g\", $* }"; }

# gen [-cN] OUT EFFECT...: synthesise from nothing. With -cN the synth effect makes N tones side by side,
# one per channel, and the effects must end in a remix that brings them down to one channel.
gen() {
  local channels=1
  [[ $1 == -c* ]] && { channels=${1#-c}; shift; }
  local out=$1
  shift
  sx -r "$RATE" -c "$channels" -n -b 16 -c 1 "$out" "$@"
}

# fx IN OUT EFFECT...: process one file.
fx() {
  local in=$1 out=$2
  shift 2
  sx "$in" -b 16 -r "$RATE" -c 1 "$out" "$@"
}

# mix OUT INPUT... [-- EFFECT...]: play the inputs together; concat: one after the other. The words
# before "--" are inputs (sox file options allowed), those after are effects.
mix() { combine -m "$@"; }
concat() { combine "" "$@"; }
combine() {
  local mode=$1 out=$2
  shift 2
  local inputs=()
  while (($#)) && [[ $1 != -- ]]; do
    inputs+=("$1")
    shift
  done
  (($#)) && shift
  # sox refuses to mix a single input; balancing (each input at 1/n) keeps the sum from clipping.
  if [[ $mode == -m && ${#inputs[@]} -gt 1 ]]; then
    sx -m "${inputs[@]}" -b 16 -r "$RATE" -c 1 "$out" "$@"
  else
    sx "${inputs[@]}" -b 16 -r "$RATE" -c 1 "$out" "$@"
  fi
}

# speak OUT VOICE PITCH SPEED TEXT [EFFECT...]: espeak-ng, cut to the voice (no lead-in or trailing
# silence, so a sound that is waited for ends when the voice does), then the effects.
speak() {
  local out=$1 voice=$2 pitch=$3 speed=$4 text=$5
  shift 5
  espeak-ng -v "$voice" -p "$pitch" -s "$speed" -w "$out.voice.wav" "$text"
  # Trimmed in a pass of its own: after "silence" sox no longer knows the length that fades need.
  fx "$out.voice.wav" "$out.trim.wav" silence 1 0.005 0.5% reverse silence 1 0.005 0.5% reverse
  fx "$out.trim.wav" "$out" "$@"
  rm -f "$out.voice.wav" "$out.trim.wav"
}

# tone OUT TIMBRE N LEN: one note N (semitones from A4) lasting LEN seconds, envelope included.
tone() {
  local out=$1 timbre=$2 n=$3 len=$4
  local up12="%$((n + 12))" up19="%$((n + 19))" up24="%$((n + 24))"
  case $timbre in
    sine) gen "$out" synth "$len" sine "%$n" fade q 0.01 -0 "$(calc "$len * 0.3")" ;;
    triangle) gen "$out" synth "$len" triangle "%$n" fade q 0.01 -0 0.05 ;;
    pluck) gen "$out" synth "$len" pluck "%$n" fade t 0 -0 0.02 ;;
    bell)
      gen -c2 "$out" synth "$len" sine "%$n" sine "$up24" remix 1v0.8,2v0.15 \
        fade h 0.004 -0 "$(calc "$len - 0.004")"
      ;;
    marimba)
      gen -c2 "$out" synth "$len" sine "%$n" sine "$up19" remix 1v0.8,2v0.25 \
        fade l 0.002 -0 "$(calc "$len - 0.002")"
      ;;
    soft)
      gen -c2 "$out" synth "$len" sine "%$n" triangle "$up12" remix 1v0.8,2v0.15 \
        fade h "$(calc "$len * 0.3")" -0 "$(calc "$len * 0.4")"
      ;;
    organ)
      gen -c3 "$out" synth "$len" sine "%$n" sine "$up12" sine "$up19" remix 1v0.6,2v0.3,3v0.15 \
        fade q 0.02 -0 "$(calc "$len * 0.3")"
      ;;
    saw) gen "$out" synth "$len" sawtooth "%$n" lowpass 1100 fade q 0.005 -0 0.04 ;;
    square) gen "$out" synth "$len" square "%$n" lowpass 2400 fade q 0.005 -0 0.04 ;;
    brass)
      gen -c2 "$out" synth "$len" sawtooth "%$n" square "$up12" remix 1v0.7,2v0.2 lowpass 1800 \
        fade q 0.03 -0 "$(calc "$len * 0.3")"
      ;;
    wobble) gen "$out" synth "$len" sawtooth "%$n" lowpass 1500 tremolo 6 45 fade q 0.02 -0 0.08 ;;
    *)
      echo "unknown timbre $timbre" >&2
      return 1
      ;;
  esac
}

# drum OUT KIND LEN: k (kick), s (snare) or h (closed hat), then silence up to LEN.
drum() {
  local out=$1 kind=$2 len=$3
  local fill=(pad 0 "$len" trim 0 "$len")
  case $kind in
    k) gen "$out" synth 0.22 sine 160:45 fade l 0.002 -0 0.22 "${fill[@]}" ;;
    s)
      gen -c2 "$out" synth 0.18 whitenoise sine 190 remix 1v0.7,2v0.4 highpass 250 fade l 0.001 -0 0.18 \
        "${fill[@]}"
      ;;
    h) gen "$out" synth 0.05 whitenoise highpass 7000 fade l 0.001 -0 0.05 "${fill[@]}" ;;
  esac
}

# voice OUT TIMBRE ROOT TOKEN LEN: what one sequencer token sounds like. A token is "-" (rest), a drum
# letter, a note in semitones above ROOT, or a chord of such notes joined by commas.
voice() {
  local out=$1 timbre=$2 root=$3 token=$4 len=$5
  case $token in
    -) gen "$out" trim 0 "$len" ;;
    [ksh]) drum "$out" "$token" "$len" ;;
    *,*)
      local parts=() notes=() i=0 n
      IFS=, read -ra notes <<<"$token"
      for n in "${notes[@]}"; do
        tone "$out.$i.wav" "$timbre" "$((root + n))" "$len"
        parts+=("$out.$i.wav")
        i=$((i + 1))
      done
      mix "$out" "${parts[@]}"
      rm -f "${parts[@]}"
      ;;
    *) tone "$out" "$timbre" "$((root + token))" "$len" ;;
  esac
}

# track OUT TIMBRE STEP ROOT TOKEN...: one instrument line, each token lasting STEP seconds, or k steps
# when written TOKEN:k. Equal tokens are rendered once.
track() {
  local out=$1 timbre=$2 step=$3 root=$4
  shift 4
  local dir=$out.parts parts=() token hold part
  mkdir -p "$dir"
  for token in "$@"; do
    hold=1
    if [[ $token == *:* ]]; then
      hold=${token#*:}
      token=${token%:*}
    fi
    part="$dir/${token//,/_}x$hold.wav"
    [[ -f $part ]] || voice "$part" "$timbre" "$root" "$token" "$(calc "$step * $hold")"
    parts+=("$part")
  done
  concat "$out" "${parts[@]}"
  rm -rf "$dir"
}

# arp OUT TIMBRE SPACING RING ROOT TOKEN...: notes struck SPACING seconds apart, each left to ring for
# RING seconds over the next ones.
arp() {
  local out=$1 timbre=$2 spacing=$3 ring=$4 root=$5
  shift 5
  local parts=() i=0 token
  for token in "$@"; do
    voice "$out.$i.raw.wav" "$timbre" "$root" "$token" "$ring"
    fx "$out.$i.raw.wav" "$out.$i.wav" pad "$(calc "$i * $spacing")"
    parts+=("$out.$i.wav")
    i=$((i + 1))
  done
  mix "$out" "${parts[@]}" -- norm -1
  rm -f "$out".*.wav
}

# loop OUT LENGTH [-v WEIGHT] TRACK... [-- EFFECT...]: a seamless music loop. Each track holds its
# pattern twice; the mix is cut to the second pass, whose start already carries the tails (release,
# reverb) of the first, so the end flows into the start when the game loops it.
loop() {
  local out=$1 length=$2
  shift 2
  local tracks=()
  while (($#)) && [[ $1 != -- ]]; do
    tracks+=("$1")
    shift
  done
  (($#)) && shift
  mix "$out" "${tracks[@]}" -- "$@" trim "$length" "$length" norm -3
}

# level_of NAME: the peak and the lift of the sound's kind in the mix, from the first line of
# levels.txt whose patterns match NAME.
level_of() {
  local name=$1
  local kind measure peak lift low high rest patterns pattern
  while read -r kind measure peak lift low high rest; do
    [[ -z $kind || $kind == \#* ]] && continue
    read -ra patterns <<<"$rest"
    for pattern in "${patterns[@]}"; do
      # shellcheck disable=SC2053 # the pattern is a pattern
      [[ $name == $pattern ]] && echo "$peak $lift" && return
    done
  done <"$LEVELS"
  echo "$LEVELS gives no level for $name" >&2
  return 1
}

# level_effects NAME: the sox effects that set a sound to its level: a limiter lifts its quiet body by
# the kind's lift, then its peak is set.
level_effects() {
  local peak lift
  read -r peak lift <<<"$(level_of "$1")" || return 1
  ((lift > 0)) && echo gain -l "$lift"
  echo norm "$peak"
}

# peak_of FILE: the highest sample of a sound, in dB relative to full scale.
peak_of() {
  sx "$1" -n stat 2>&1 | awk '/^Maximum amplitude/ { hi = $3 } /^Minimum amplitude/ { lo = -$3 }
    END { p = (hi > lo) ? hi : lo; printf "%.2f", (p > 0) ? 20 * log(p) / log(10) : -200 }'
}

# encode_level NAME WAV OGG QUALITY: WAV set to the level of NAME's kind and encoded. Encoding rounds
# off the sound and can push its peak up by several dB; while it does, the sound is encoded again that
# much quieter, so the peak in the pack is the one the mix was planned with.
encode_level() {
  local name=$1 wav=$2 ogg=$3 quality=$4
  local effects peak lift over quieter=0 tries
  effects=$(level_effects "$name")
  read -r peak lift <<<"$(level_of "$name")"
  # shellcheck disable=SC2086 # a list of words
  sx "$wav" "$wav.level.wav" $effects
  encode "$wav.level.wav" "$ogg" "$quality"
  for tries in 1 2 3 4; do
    over=$(calc "$(peak_of "$ogg") - ($peak)")
    awk "BEGIN { exit !($over > 0.05) }" || break
    quieter=$(calc "$quieter + $over + 0.05")
    sx "$wav.level.wav" "$wav.lower.wav" gain "-$quieter"
    encode "$wav.lower.wav" "$ogg" "$quality"
  done
  rm -f "$wav.level.wav" "$wav.lower.wav"
}

# encode WAV OGG QUALITY: Ogg Vorbis. The stream serial number is derived from the file name so that
# the bytes do not change from one build to the next.
encode() {
  local wav=$1 ogg=$2 quality=$3
  local serial
  serial=$(($(printf %s "${ogg##*/}" | cksum | cut -d' ' -f1) % 2147483647))
  oggenc -Q -q "$quality" --serial "$serial" -o "$ogg" "$wav"
}
