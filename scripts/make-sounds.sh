#!/usr/bin/env bash
# Synthesises the game's sounds into content/addressables/Sound/ with SoX. The generated files are
# committed; run this again only to change them. Needs `sox` (Debian: apt-get install sox
# libsox-fmt-base), which the build itself never needs.
#
#   ClearSE   the stage-clear jingle: a quick rising arpeggio of bells into a held C major chord
#   ClickSE   the button click: a short soft wooden tock
#   MainBGM   a looping 19.2 s track: I-vi-IV-V with a warm pad, plucked arpeggios, a round bass and a
#             bell melody; rendered twice through the reverb and cut from the second pass, so the
#             reverb tail of the end carries over the loop point without a seam
set -euo pipefail

if ! command -v sox >/dev/null 2>&1; then
  echo "make-sounds.sh needs SoX: apt-get install sox libsox-fmt-base" >&2
  exit 1
fi

root=$(cd "$(dirname "$0")/.." && pwd)
se="$root/content/addressables/Sound/SE"
bgm="$root/content/addressables/Sound/BGM"
mkdir -p "$se" "$bgm"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
rate=44100
# The same noise for the plucks on every run, so regenerating changes only what was edited.
export SOX_OPTS="-R"
n=0

calc() { awk "BEGIN { printf \"%.4f\", $* }"; }

# new <var>: a fresh temporary file name in the variable.
new() {
  n=$((n + 1))
  printf -v "$1" '%s/%04d.wav' "$tmp" "$n"
}

# bell <out> <semitones from A4> <seconds> <gain>: a sine with a soft octave and twelfth, struck and
# decaying like a small glockenspiel bar.
bell() {
  local out=$1 s=$2 d=$3 g=$4 a b c
  new a; new b; new c
  sox -n -r $rate -c 1 "$a" synth "$d" sine %"$s"
  sox -n -r $rate -c 1 "$b" synth "$d" sine %$((s + 12))
  sox -n -r $rate -c 1 "$c" synth "$d" sine %$((s + 19))
  sox -m -v 1 "$a" -v 0.3 "$b" -v 0.08 "$c" "$out" fade l 0.004 "$d" "$(calc "$d * 0.97")" vol "$g"
}

# pluck <out> <semitones> <seconds> <gain>: a plucked string, softened a little.
pluck() {
  local out=$1 s=$2 d=$3 g=$4
  sox -n -r $rate -c 1 "$out" synth "$d" pluck %"$s" lowpass 3500 fade l 0.003 "$d" "$(calc "$d * 0.8")" vol "$g"
}

# bass <out> <semitones> <seconds> <gain>: a round sine bass with a little triangle for presence.
bass() {
  local out=$1 s=$2 d=$3 g=$4 a b
  new a; new b
  sox -n -r $rate -c 1 "$a" synth "$d" sine %"$s"
  sox -n -r $rate -c 1 "$b" synth "$d" triangle %$((s + 12))
  sox -m -v 1 "$a" -v 0.25 "$b" "$out" lowpass 900 fade l 0.01 "$d" "$(calc "$d * 0.9")" vol "$g"
}

# pad <out> <seconds> <gain> <semitones...>: a chord of detuned triangles with a slow swell.
pad() {
  local out=$1 d=$2 g=$3
  shift 3
  local parts=() p s
  for s in "$@"; do
    new p
    sox -n -r $rate -c 1 "$p" synth "$d" triangle %"$s" triangle %"$s" remix 1 lowpass 1200
    parts+=("$p")
    new p
    sox -n -r $rate -c 1 "$p" synth "$d" sine %"$s" pitch 6
    parts+=("$p")
  done
  sox -m "${parts[@]}" "$out" fade h "$(calc "$d * 0.3")" "$d" "$(calc "$d * 0.4")" vol "$g"
}

# at <list var> <file> <start seconds>: queues the file to sound at the start time.
at() {
  local -n list=$1
  local out
  new out
  sox "$2" "$out" pad "$3"
  list+=("$out")
}

# mixdown <out> <files...>: sums the files (SoX scales each by 1/count, norm restores the level).
mixdown() {
  local out=$1
  shift
  if [ $# -eq 1 ]; then cp "$1" "$out"; else sox -m "$@" "$out"; fi
}

# --- ClearSE ------------------------------------------------------------------------------------
# C6 E6 G6 C7 in quick steps, a high sparkle, then the chord with C5 beneath, held and ringing.
clear=()
i=0
for s in 15 19 22 27; do
  new f; bell "$f" $s 0.9 0.9; at clear "$f" "$(calc "$i * 0.085")"
  i=$((i + 1))
done
for s in 31 34; do
  new f; bell "$f" $s 0.5 0.35; at clear "$f" "$(calc "0.42 + ($s - 31) * 0.02")"
done
for s in 3 15 19 22 27; do
  new f; bell "$f" $s 1.4 0.8; at clear "$f" 0.36
done
new f; pluck "$f" -9 1.4 0.7; at clear "$f" 0.36
new m; mixdown "$m" "${clear[@]}"
sox -G "$m" -r 22050 -b 16 "$se/ClearSE.wav" remix 1 reverb 45 50 80 norm -1.5 trim 0 1.8 fade t 0 1.8 0.3

# --- ClickSE ------------------------------------------------------------------------------------
# A falling sine blip with a tiny bright pluck on top: reads as a soft wooden tap.
new a; sox -n -r $rate -c 1 "$a" synth 0.07 sine 1400:620 fade q 0.001 0.07 0.065
new b; sox -n -r $rate -c 1 "$b" synth 0.03 pluck %39 fade q 0.0005 0.03 0.028
new m; sox -m -v 1 "$a" -v 0.4 "$b" "$m"
sox -G "$m" -r 22050 -b 16 "$se/ClickSE.wav" lowpass 5000 reverb 10 50 20 norm -4

# --- MainBGM ------------------------------------------------------------------------------------
# 100 beats a minute, 8 bars of 2.4 s: C Am F G, twice, the second time with the bell melody.
bar=2.4
eighth=0.3
# Chord tones per bar (semitones from A4): pad triad, bass root, arpeggio pattern.
pads=("-9 -5 -2" "-12 -9 -5" "-16 -12 -9" "-14 -10 -7")
bass=(-33 -36 -28 -26)
arps=("3 7 10 15 10 7 3 7" "0 3 7 12 7 3 0 3" "-4 0 3 8 3 0 -4 0" "-2 2 5 10 5 2 -2 2")
# The melody of bars 5-8: (bar, eighth, semitones, eighths long).
melody=("4 0 15 3" "4 3 14 1" "4 4 12 2" "4 6 10 2"
        "5 0 12 4" "5 4 15 2" "5 6 19 2"
        "6 0 20 3" "6 3 19 1" "6 4 15 4"
        "7 0 14 3" "7 3 15 1" "7 4 17 2" "7 6 14 2")
layer_pad=(); layer_bass=(); layer_arp=(); layer_mel=()
for pass in 0 1; do
  for b in 0 1 2 3 4 5 6 7; do
    c=$((b % 4))
    t0=$(calc "($pass * 8 + $b) * $bar")
    # shellcheck disable=SC2086
    new f; pad "$f" "$(calc "$bar + 0.6")" 0.5 ${pads[$c]}; at layer_pad "$f" "$t0"
    new f; bass "$f" "${bass[$c]}" 1.1 0.9; at layer_bass "$f" "$t0"
    new f; bass "$f" "${bass[$c]}" 1.1 0.7; at layer_bass "$f" "$(calc "$t0 + 4 * $eighth")"
    k=0
    for s in ${arps[$c]}; do
      new f; pluck "$f" "$s" 0.8 0.55; at layer_arp "$f" "$(calc "$t0 + $k * $eighth")"
      k=$((k + 1))
    done
  done
  for note in "${melody[@]}"; do
    read -r mb me ms ml <<<"$note"
    new f; bell "$f" "$ms" "$(calc "$ml * $eighth + 0.5")" 0.8
    at layer_mel "$f" "$(calc "($pass * 8 + $mb) * $bar + $me * $eighth")"
  done
done
new lp; mixdown "$lp" "${layer_pad[@]}"
new lb; mixdown "$lb" "${layer_bass[@]}"
new la; mixdown "$la" "${layer_arp[@]}"
new lm; mixdown "$lm" "${layer_mel[@]}"
for l in "$lp" "$lb" "$la" "$lm"; do sox "$l" "$l.n.wav" norm -1; done
new m
sox -m -v 0.26 "$lp.n.wav" -v 0.28 "$lb.n.wav" -v 0.22 "$la.n.wav" -v 0.26 "$lm.n.wav" "$m"
loop=$(calc "8 * $bar")
sox -G "$m" -r $rate "$bgm/MainBGM.ogg" remix 1 1 reverb -w 40 50 90 norm -2 trim "$loop" "$loop"
