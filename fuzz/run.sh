#!/usr/bin/env bash
# Runs one libFuzzer target for a given time: fuzz/run.sh BUILD NAME SECONDS
# New corpus entries go to BUILD/fuzz-corpus/NAME (the seed corpus in the
# repository is only read); a finding is saved under BUILD/fuzz-findings/NAME/
# and should be copied to fuzz/findings/NAME/ once it is mended, so that it
# runs as a test from then on.
set -euo pipefail
build=$1 name=$2 seconds=$3
here=$(cd "$(dirname "$0")" && pwd)
work="$build/fuzz-corpus/$name"
findings="$build/fuzz-findings/$name"
mkdir -p "$work" "$findings"
seeds=("$here/corpus/$name")
[ -d "$here/findings/$name" ] && seeds+=("$here/findings/$name")
echo "fuzz: $name for ${seconds}s"
# Stderr of the target is closed (the frame cache reports every skipped frame);
# libFuzzer and the sanitizers still report through their own copy of it.
exec "$build/bin/fuzz_$name" -max_total_time="$seconds" -print_final_stats=1 -close_fd_mask=2 \
  -max_len=4096 -artifact_prefix="$findings/" "$work" "${seeds[@]}"
