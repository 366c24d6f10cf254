#!/bin/sh
# Runs every fuzz target of a build for a bounded time each and fails on any finding: a crash, a
# sanitizer report, a leak or an input that takes too long. Each target starts from its seeds in
# tests/fuzz/corpus/ and keeps what it learns in BUILD/corpus/; findings land in BUILD/findings/, logs
# in BUILD/logs/.
#   run.sh BUILD SECONDS [TARGET...]     e.g. run.sh build/fuzz 180 key_decoder
set -u
build=$1
seconds=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
seeds=$here/corpus
export LSAN_OPTIONS="suppressions=$here/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
targets=${*:-$(find "$build" -maxdepth 1 -type f -perm -u+x -name 'fuzz_*' -printf '%f\n' | sed 's/^fuzz_//' | sort)}
failed=""
for target in $targets; do
  corpus=$build/corpus/$target
  findings=$build/findings/$target
  log=$build/logs/$target.log
  mkdir -p "$corpus" "$findings" "$build/logs"
  echo "fuzz_$target: $seconds s"
  if "$build/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$findings/" "$corpus" "$seeds/$target" >"$log" 2>&1; then
    grep -E '^stat::number_of_executed_units|^#[0-9]+.*DONE' "$log" | tail -2
  else
    echo "fuzz_$target FAILED: see $log and $findings"
    tail -30 "$log"
    failed="$failed $target"
  fi
done
[ -z "$failed" ] || { echo "fuzzing found problems in:$failed"; exit 1; }
