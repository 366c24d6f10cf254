# shellcheck shell=bash
# The recipes of the default sound set, sourced by generate.sh after lib.sh.
#
# render NAME OUT writes the WAV of one sound: NAME is a pack sound without ".ogg" ("userhit17"), or
# "alphabet/c" / "numbers/7" for the spoken letters and digits. Sounds the game waits for (hits, screams,
# laughs, taunts, restores, deaths, start, end, exit, drum roll) are kept short so that play stays snappy.

# ---- machine and superweapon hums --------------------------------------------------------------------

snd_computerstart() {
  gen -c2 "$1" synth 1.4 sine 55/220 square 27.5/110 remix 1v0.8,2v0.15 lowpass 1500 tremolo 8 30 \
    fade q 0.05 -0 0.3 norm -1
}

# Four seconds hold whole cycles of every tone and of the tremolo; rendering from 2 s on lets the filter
# settle, so the cut loops cleanly under the whole game.
snd_computerrun() {
  gen -c3 "$1" synth 8 sawtooth 55 sine 110 sine 165 remix 1v0.5,2v0.4,3v0.15 lowpass 500 \
    tremolo 0.5 25 trim 2 4 norm -6
}

snd_computerstop() {
  gen -c2 "$1" synth 1.5 sine 110/30 sawtooth 55-15 remix 1v0.8,2v0.3 lowpass 600 fade q 0 -0 1.2 norm -1
}

# The superweapon's charge: played once when charging starts, it sweeps up for the 90 s of the charge,
# holds through the ready time and winds down from 300 s on, which is where firing the weapon moves it.
# The sweeps start and end on whole cycles (40->110 Hz over 90 s is 6750 cycles), so the joins are
# click-free.
snd_userweaponrun() {
  local w=$1
  gen -c2 "$w.charge.wav" synth 90 sine 40:110 sine 80:220 remix 1v0.7,2v0.3
  gen -c2 "$w.ready.wav" synth 210 sine 110 sine 220 remix 1v0.7,2v0.3
  gen -c2 "$w.down.wav" synth 3 sine 110:30 sine 220:60 remix 1v0.7,2v0.3 fade q 0 -0 2.5
  concat "$w" "$w.charge.wav" "$w.ready.wav" "$w.down.wav" -- tremolo 3 15 lowpass 1000 gain -8
  rm -f "$w".*.wav
}

snd_userweaponready() { arp "$1" bell 0.08 1.2 3 0 4 7 12 16 19 24; }

snd_userweaponpowerdown() {
  gen -c2 "$1" synth 1.8 sawtooth 440-40 sine 220/20 remix 1v0.6,2v0.5 lowpass 1500 tremolo 12 40 \
    fade q 0 -0 1.2 norm -1
}

snd_userweaponattack() {
  local w=$1
  gen -c2 "$w.beam.wav" synth 1.2 sawtooth 3000-150 square 1500-75 remix 1v0.6,2v0.3 flanger \
    lowpass 5000 fade l 0.005 -0 1.2
  gen "$w.burst.wav" synth 0.15 whitenoise highpass 1000 fade l 0.001 -0 0.15
  mix "$w" "$w.beam.wav" "$w.burst.wav" -- norm -1
  rm -f "$w".*.wav
}

snd_userweaponhit() {
  local w=$1
  gen "$w.zap.wav" synth 0.35 sine 2000/200 fade l 0.002 -0 0.35
  boom "$w.boom.wav" 400 1.6 0.2
  mix "$w" "$w.zap.wav" "$w.boom.wav" -- norm -1
  rm -f "$w".*.wav
}

# ---- weapons --------------------------------------------------------------------------------------

# gun OUT LOWPASS LENGTH REVERB: a sharp crack over a body of noise that dies away fast; the opponent's
# shot is duller and more reverberant, as if from across the room.
gun() {
  local w=$1 lowpass=$2 length=$3 room=$4
  gen "$w.crack.wav" synth 0.012 whitenoise
  gen -c2 "$w.body.wav" synth "$length" whitenoise brownnoise remix 1v0.6,2v0.8 lowpass "$lowpass" \
    fade l 0.001 -0 "$length"
  mix "$w" "$w.crack.wav" "$w.body.wav" -- overdrive 10 pad 0 0.3 reverb "$room" norm -1
  rm -f "$w".*.wav
}
snd_usergun() { gun "$1" 3500 0.45 30; }
snd_computergun() { gun "$1" 2200 0.6 60; }

# whip OUT SWISH HIGHPASS: the swish of the lash building up, then the crack, long and rough enough to
# be heard over the music.
whip() {
  local w=$1 swish=$2 highpass=$3
  gen "$w.swish.wav" synth "$swish" pinknoise highpass "$highpass" fade q "$(calc "$swish - 0.04")" -0 0.04 \
    gain -4
  gen -c2 "$w.crack.wav" synth 0.09 whitenoise pinknoise remix 1v0.8,2v0.6 highpass 1800 overdrive 30 \
    fade l 0 -0 0.09
  concat "$w" "$w.swish.wav" "$w.crack.wav" -- pad 0 0.25 reverb 30 norm -1
  rm -f "$w".*.wav
}
snd_userwhip() { whip "$1" 0.25 1200; }
snd_computerwhip() { whip "$1" 0.3 900; }

# load OUT CLICK CLACK GAP: the two mechanical clicks of a gun being loaded, each with the thump of
# the metal behind it.
load() {
  local w=$1 click=$2 clack=$3 gap=$4
  gen -c3 "$w.click.wav" synth 0.06 whitenoise sine "$click" sine 220 remix 1v0.7,2v0.5,3v0.6 highpass 600 \
    overdrive 10 fade l 0.001 -0 0.06 pad 0 "$gap"
  gen -c3 "$w.clack.wav" synth 0.1 whitenoise sine "$clack" sine 160 remix 1v0.8,2v0.5,3v0.7 lowpass 3000 \
    overdrive 10 fade l 0.001 -0 0.1 pad 0 0.1
  concat "$w" "$w.click.wav" "$w.clack.wav" -- norm -1
  rm -f "$w".*.wav
}
snd_userload() { load "$1" 3200 1400 0.12; }
snd_computerload() { load "$1" 2800 1200 0.15; }

# A bullet whining off into the distance.
snd_miss() {
  gen -c2 "$1" synth 0.7 sine 2800:900 whitenoise remix 1v0.7,2v0.08 tremolo 30 20 fade l 0.002 -0 0.7 \
    norm -1
}

# boom OUT LOWPASS LENGTH DELAY: an explosion, starting after DELAY seconds.
boom() {
  local w=$1 lowpass=$2 length=$3 delay=$4
  gen -c2 "$w" synth "$length" brownnoise whitenoise remix 1v1,2v0.3 lowpass "$lowpass" overdrive 25 \
    lowpass "$((lowpass * 2))" fade l 0.005 -0 "$length" pad "$delay" 0.4 reverb 50 norm -1
}

snd_userbomb() {
  local w=$1
  gen "$w.fuse.wav" synth 0.6 whitenoise highpass 3000 tremolo 25 60 fade q 0.05 -0 0.05 gain -10
  boom "$w.boom.wav" 350 1.8 0
  concat "$w" "$w.fuse.wav" "$w.boom.wav" -- norm -1
  rm -f "$w".*.wav
}

snd_computerbomb() {
  local w=$1
  gen "$w.fall.wav" synth 1.0 sine 2000/600 fade q 0.05 -0 0.1 gain -8
  boom "$w.boom.wav" 250 1.8 0
  concat "$w" "$w.fall.wav" "$w.boom.wav" -- norm -1
  rm -f "$w".*.wav
}

# A dog's two barks: a falling buzzy tone with breath, pushed through a mouth-like band.
snd_dog() {
  local w=$1
  gen -c2 "$w.1.wav" synth 0.16 sawtooth 420:300 pinknoise remix 1v0.7,2v0.5 bandpass 900 2q overdrive 18 \
    fade q 0.01 -0 0.12 pad 0 0.12
  gen -c2 "$w.2.wav" synth 0.18 sawtooth 380:260 pinknoise remix 1v0.7,2v0.5 bandpass 850 2q overdrive 18 \
    fade q 0.01 -0 0.14
  concat "$w" "$w.1.wav" "$w.2.wav" -- norm -1
  rm -f "$w".*.wav
}

# ---- voices ---------------------------------------------------------------------------------------

# Screams: variant of the espeak-ng voice, pitch, speed, what is cried and how far the voice jumps up
# before it falls away.
readonly SCREAMS_MALE=(
  "m3 60 120 [[a::]] 400"
  "m1 55 150 [[aU]] 500"
  "m7 50 160 ouch 300"
  "m2 70 130 yow 600"
  "m4 45 120 aargh 350"
  "m6 60 140 urgh 450"
  "m5 80 110 [[a:a:]] 700"
  "croak 50 150 [[aUtS]] 400"
)
readonly SCREAMS_FEMALE=(
  "f1 80 130 [[a::]] 500"
  "f2 85 150 [[aU]] 600"
  "f3 75 150 ouch 400"
  "f4 90 120 eek 700"
)

# scream OUT "VOICE PITCH SPEED TEXT BEND": the cry is drawn out, bends up, then falls, roughened a
# little.
scream() {
  local voice pitch speed text bend
  read -r voice pitch speed text bend <<<"$2"
  speak "$1" "en+$voice" "$pitch" "$speed" "$text" \
    tempo -s 0.65 fade q 0.005 -0 0.05 bend 0,"$bend",0.12 0,-"$((bend * 2))",0.25 overdrive 6 \
    tremolo 9 25 norm -1
}

readonly LAUGHS_MALE=(
  "m3 40 170 ha ha ha"
  "m1 30 150 ha ha ha ha"
  "m7 50 190 mwah ha ha ha"
)
readonly LAUGHS_FEMALE=(
  "f1 70 170 ha ha ha"
  "f2 80 190 he he he"
  "f3 65 160 ha ha ha ha"
  "f4 85 210 hee hee hee"
  "f5 75 180 ah ha ha ha"
)

laugh() {
  local voice pitch speed text
  read -r voice pitch speed text <<<"$2"
  speak "$1" "en+$voice" "$pitch" "$speed" "$text" tremolo 6 20 norm -1
}

taunt() { speak "$1" en+m3 55 150 "$2" norm -1; }

# ---- hits on the opponent ------------------------------------------------------------------------

readonly YELPS=("[[aU]]" ouch oof ugh aargh yow eek urgh "[[a:]]" oi)
readonly YELP_VOICES=(m3 f2 m1 f4 m7 f1 m5 f3 m2 croak f5)

# thud OUT FREQ SEED: a body blow; SEED picks a different stretch of noise for each member.
thud() {
  gen "$1.tone.wav" synth 0.35 sine "$2":35
  gen "$1.noise.wav" synth "$(calc "0.35 + $3")" brownnoise trim "$3" gain -2
  mix "$1" "$1.tone.wav" "$1.noise.wav" -- lowpass 900 fade t 0.002 -0 0.33
  rm -f "$1".*.wav
}

# crunch OUT RATE BAND LENGTH SEED: noise chopped RATE times a second, like bone or gravel giving way.
crunch() {
  local length=$4 seed=$5
  gen "$1" synth "$(calc "$length + $seed")" whitenoise synth "$(calc "$length + $seed")" square amod "$2" \
    trim "$seed" bandpass "$3" 1.5q overdrive 20 fade l 0.002 -0 "$length"
}

yelp() {
  local n=$2
  local voice=${YELP_VOICES[n % ${#YELP_VOICES[@]}]} word=${YELPS[n % ${#YELPS[@]}]}
  speak "$1" "en+$voice" "$((50 + (n * 17) % 45))" "$((140 + (n * 23) % 70))" "$word" \
    fade q 0.005 -0 0.05 bend 0,"$((300 + (n * 41) % 400))",0.1 overdrive 5
}

# userhit N: thirty-three blows, each a mix of two of a thud, a crunch and a yelp, with parameters
# stepped through by N so that no two are alike.
snd_userhit() {
  local w=$1 n=$2
  local seed freq rate band length
  seed=$(calc "($n * 7 % 30) / 10")
  freq=$((90 + (n * 13) % 80))
  rate=$((18 + (n * 11) % 40))
  band=$((800 + (n * 151) % 1800))
  length=$(calc "0.25 + ($n * 3 % 7) / 20")
  case $((n % 3)) in
    1)
      thud "$w.a.wav" "$freq" "$seed"
      yelp "$w.b.wav" "$n"
      ;;
    2)
      crunch "$w.a.wav" "$rate" "$band" "$length" "$seed"
      thud "$w.b.wav" "$freq" "$seed"
      ;;
    0)
      crunch "$w.a.wav" "$rate" "$band" "$length" "$seed"
      yelp "$w.b.wav" "$n"
      ;;
  esac
  fx "$w.b.wav" "$w.c.wav" pad 0.04
  mix "$w" "$w.a.wav" "$w.c.wav" -- trim 0 1.5 norm -1
  rm -f "$w".*.wav
}

# A groan that breaks and drops, then the body hitting the floor.
snd_computerdie() {
  local w=$1
  speak "$w.groan.wav" en+m7 60 90 "[[a::a::]]" tempo -s 0.7 bend 0,300,0.15 0.1,-1200,0.6 overdrive 8 \
    tremolo 7 30
  thud "$w.fall.wav" 80 0.7
  fx "$w.fall.wav" "$w.late.wav" pad "$(soxi -D "$w.groan.wav")"
  mix "$w" -v 0.5 "$w.groan.wav" -v 1.5 "$w.late.wav" -- trim 0 2.8 norm -1
  rm -f "$w".*.wav
}

# Two last heartbeats, then a tone falling away.
snd_userdie() {
  local w=$1
  drum "$w.beat.wav" k 0.35
  gen "$w.fade.wav" synth 1.4 sine 880/110 fade q 0.01 -0 1.2 gain -4
  concat "$w" "$w.beat.wav" "$w.beat.wav" "$w.fade.wav" -- norm -1
  rm -f "$w".*.wav
}

# ---- restores, warnings, bonus round, cheat prompt ------------------------------------------------

readonly RESTORE_ROOTS=(3 5 7 10)
readonly RESTORE_CHORDS=("0 4 7 12" "0 5 9 12" "0 4 7 11 14" "0 7 12 16")
# shellcheck disable=SC2086 # the chord is a list of notes
snd_computerrestore() { arp "$1" bell 0.1 0.9 "${RESTORE_ROOTS[$2 - 1]}" ${RESTORE_CHORDS[$2 - 1]}; }

snd_userrestore() {
  local w=$1
  arp "$w.chime.wav" organ 0.08 0.8 3 0 4 7 12 16 19
  gen "$w.rise.wav" synth 0.8 sine 300/1200 fade q 0.1 -0 0.3 gain -12
  mix "$w" "$w.chime.wav" "$w.rise.wav" -- tremolo 10 20 norm -1
  rm -f "$w".*.wav
}

# The warnings grow more insistent as the opponent weakens.
snd_computerhealth30() { track "$1" square 0.15 0 12 - 7:2; }
snd_computerhealth15() { track "$1" square 0.1 0 15 - 15 - 15 - 15:3; }

# note N: the bonus round's thirteen notes, a chromatic octave rising from C5.
snd_note() { tone "$1" marimba "$(($2 + 2))" 0.7; }

snd_itemclick() {
  gen -c2 "$1" synth 0.03 whitenoise sine 2200 remix 1v0.6,2v0.5 fade l 0.001 -0 0.029 norm -1
}

# One second of tick and tock, looped while the notes can be chosen.
snd_itemclock() {
  local w=$1
  gen -c2 "$w.tick.wav" synth 0.04 whitenoise sine 3000 remix 1v0.5,2v0.5 highpass 1500 \
    fade l 0.001 -0 0.039 pad 0 0.46
  gen -c2 "$w.tock.wav" synth 0.04 whitenoise sine 2000 remix 1v0.5,2v0.5 highpass 1000 \
    fade l 0.001 -0 0.039 pad 0 0.46
  concat "$w" "$w.tick.wav" "$w.tock.wav" -- norm -3
  rm -f "$w".*.wav
}

snd_itemtimeout() {
  gen -c2 "$1" synth 0.9 sawtooth 110 sawtooth 117 remix 1v0.5,2v0.5 lowpass 2500 fade q 0.01 -0 0.1 norm -1
}

snd_enterch() { track "$1" sine 0.07 3 0 7 12; }
snd_exitch() { track "$1" sine 0.07 3 12 7 0; }
snd_select() { track "$1" bell 0.06 3 0 4 7 12:4; }
snd_error() {
  gen -c2 "$1" synth 0.35 square 150 square 159 remix 1v0.5,2v0.5 lowpass 2000 fade q 0.005 -0 0.05 norm -1
}
snd_type() {
  gen -c2 "$1" synth 0.035 whitenoise sine 1800 remix 1v0.7,2v0.4 highpass 800 lowpass 5000 \
    fade l 0.001 -0 0.034 norm -3
}

# ---- music and jingles ----------------------------------------------------------------------------

# calm OUT ROOT PAD LEAD BASS: four slow chords (i, VI, III, VII) under a gentle arpeggio; 12.8 s.
calm() {
  local w=$1 root=$2 pad=$3 lead=$4 bass=$5
  local chords="0,3,7 -4,0,3 3,7,10 -2,2,5"
  local notes="12 19 15 19 24 19 15 19 8 15 12 15 20 15 12 15 15 22 19 22 27 22 19 22 10 17 14 17 22 17 14 17"
  local roots="-12 -12 -16 -16 -9 -9 -14 -14"
  # shellcheck disable=SC2086 # the patterns are lists of tokens, played twice for the loop cut
  {
    track "$w.pad.wav" "$pad" 3.2 "$root" $chords $chords
    track "$w.arp.wav" "$lead" 0.4 "$root" $notes $notes
    track "$w.bass.wav" "$bass" 1.6 "$root" $roots $roots
  }
  loop "$w" 12.8 -v 0.3 "$w.pad.wav" -v 0.45 "$w.arp.wav" -v 0.25 "$w.bass.wav" -- lowpass 4000 reverb 40
  rm -f "$w".*.wav
}

# tense OUT ROOT BASS STAB: a pulsing bass that leans on the semitone above the root, stabs with a
# tritone, steady hats; 8 s.
tense() {
  local w=$1 root=$2 bass=$3 stab=$4
  local pulse="-12 -12 -12 -12 -11 -11 -12 -12 -12 -12 -12 -12 -14 -14 -11 -11"
  local stabs="12,15 - - 12,18 - - 13,16 - 12,15 - - 12,18 - 13,16 13,19 -"
  local beat="k h h h s h h h k h k h s h h h"
  # shellcheck disable=SC2086
  {
    track "$w.bass.wav" "$bass" 0.25 "$root" $pulse $pulse $pulse $pulse
    track "$w.stab.wav" "$stab" 0.5 "$root" $stabs $stabs
    track "$w.drum.wav" - 0.25 0 $beat $beat $beat $beat
  }
  loop "$w" 8 -v 0.4 "$w.bass.wav" -v 0.25 "$w.stab.wav" -v 0.35 "$w.drum.wav" -- reverb 20
  rm -f "$w".*.wav
}

# urgent OUT ROOT BASS LEAD: driving sixteenths, a siren of tritones, kick and snare on every beat; 7.68 s.
urgent() {
  local w=$1 root=$2 bass=$3 lead=$4
  local run="-12 -12 0 -12 -12 0 -12 -11 -12 -12 0 -12 -9 -11 -12 -13"
  local siren="12 18 12 18 13 19 13 19 12 18 12 18 15 21 13 19"
  local beat="k s k s k s k k"
  # shellcheck disable=SC2086
  {
    track "$w.bass.wav" "$bass" 0.12 "$root" $run $run $run $run $run $run $run $run
    track "$w.lead.wav" "$lead" 0.24 "$root" $siren $siren $siren $siren
    track "$w.drum.wav" - 0.24 0 $beat $beat $beat $beat $beat $beat $beat $beat
  }
  loop "$w" 7.68 -v 0.35 "$w.bass.wav" -v 0.3 "$w.lead.wav" -v 0.35 "$w.drum.wav" -- reverb 15
  rm -f "$w".*.wav
}

snd_level1() { calm "$1" -12 soft pluck sine; }
snd_level2() { tense "$1" -17 saw square; }
snd_level3() { urgent "$1" -15 saw square; }
# Online battles sound alike but in another key and with other instruments, so a player hears at once
# which kind of game is on.
snd_level1o() { calm "$1" -7 organ bell triangle; }
snd_level2o() { tense "$1" -10 square brass; }
snd_level3o() { urgent "$1" -8 square wobble; }

# jingle OUT TIMBRE STEP ROOT TAIL TOKEN...: a short tune with a reverb tail of TAIL seconds.
jingle() {
  local w=$1 timbre=$2 step=$3 root=$4 tail=$5
  shift 5
  track "$w.tune.wav" "$timbre" "$step" "$root" "$@"
  # After reverb sox misjudges the length, so the fade's end is given in full.
  fx "$w.tune.wav" "$w" pad 0 "$tail" reverb 40 \
    fade q 0 "$(calc "$(soxi -D "$w.tune.wav") + $tail")" "$tail" norm -3
  rm -f "$w".*.wav
}

snd_win() { jingle "$1" brass 0.12 -9 0.5 12 12 12 16:2 19:2 24,19,16:8; }
snd_wino() { jingle "$1" bell 0.12 -7 0.5 12 12 12 16:2 19:2 24,19,16:8; }
snd_die() { jingle "$1" wobble 0.13 -21 0.3 7:3 6:3 5:3 4:10; }
snd_dieo() { jingle "$1" organ 0.15 -16 0.3 12:2 8:2 3:2 0:8; }
snd_end() { jingle "$1" organ 0.15 -9 0.4 7 11 14 12,16,19:10; }
snd_exit() { jingle "$1" bell 0.2 3 0.3 12 7 0:6; }

# A snare roll swelling for 1.6 s, then the crash.
snd_dr() {
  local w=$1
  gen "$w.roll.wav" synth 1.6 whitenoise synth 1.6 exp amod 20 0 0 5 20 highpass 300 lowpass 7000 \
    fade t 1.5 -0 0
  gen -c2 "$w.crash.wav" synth 0.9 whitenoise sine 60 remix 1v0.7,2v0.5 highpass 40 fade l 0.002 -0 0.9
  concat "$w" "$w.roll.wav" "$w.crash.wav" -- norm -1
  rm -f "$w".*.wav
}

# A line being dialled: a two-tone trill, then hiss; two seconds, looped while connecting.
snd_connecting() {
  local w=$1
  track "$w.trill.wav" sine 0.05 0 19 24 19 24 19 24 19 24 19 24 19 24 -:28
  gen "$w.hiss.wav" synth 2 pinknoise lowpass 3000 gain -30
  mix "$w" -v 1 "$w.trill.wav" -v 1 "$w.hiss.wav" -- norm -3
  rm -f "$w".*.wav
}

# ---- spoken letters and digits ----------------------------------------------------------------------

spoken() { speak "$1" en 50 160 "$2" norm -1; }

# ---- dispatch ---------------------------------------------------------------------------------------

render() {
  local name=$1 out=$2
  case $name in
    alphabet/* | numbers/*) spoken "$out" "${name#*/}" ;;
    computerrestore[1-4]) snd_computerrestore "$out" "${name#computerrestore}" ;;
    computerhitm[1-8]) scream "$out" "${SCREAMS_MALE[${name#computerhitm} - 1]}" ;;
    computerhitf[1-4]) scream "$out" "${SCREAMS_FEMALE[${name#computerhitf} - 1]}" ;;
    laughm[1-3]) laugh "$out" "${LAUGHS_MALE[${name#laughm} - 1]}" ;;
    laughf[1-5]) laugh "$out" "${LAUGHS_FEMALE[${name#laughf} - 1]}" ;;
    userhit*) snd_userhit "$out" "${name#userhit}" ;;
    note*) snd_note "$out" "${name#note}" ;;
    stuff) taunt "$out" "Stuff you!" ;;
    beast) taunt "$out" "Ooh, you beast!" ;;
    arse) taunt "$out" "kiss my fairy rotten arse!" ;;
    *) "snd_$name" "$out" ;;
  esac
}
