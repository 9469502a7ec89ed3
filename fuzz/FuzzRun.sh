#!/bin/sh
# Runs one fuzz target for LCLIB_FUZZ_SECONDS seconds (5 by default) over its seed folders, with
# memory limits on; new inputs and crash reproducers go into the build tree, never the seeds.
# FuzzRun.sh TARGET WORKDIR SEEDDIR... [-FLAG...]   (libFuzzer takes its flags among the folders)
set -eu
target=$1
work=$2
shift 2
mkdir -p "$work/corpus" "$work/artifacts"
exec "$target" -max_total_time="${LCLIB_FUZZ_SECONDS:-5}" -rss_limit_mb=2048 -malloc_limit_mb=256 -timeout=20 \
  -print_final_stats=1 -artifact_prefix="$work/artifacts/" "$work/corpus" "$@"
