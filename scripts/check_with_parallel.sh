#!/bin/bash
# Check a collection over ssh hosts with GNU parallel: the *.bmp names under the
# roots are cut into blocks, each block piped through pelscan-cli check --json
# on one of the hosts, the JSON lines joined in name order on standard output
# for pelscan-cli report. Every host needs pelscan-cli and the files at the same
# paths; ':' is this machine.
#
#   check_with_parallel.sh host1,host2,: /pictures | pelscan-cli report --format csv
#
# PELSCAN_CLI names the program on the hosts (default pelscan-cli);
# FILES_PER_JOB the block size (default 2000).
set -euo pipefail

if [ $# -lt 2 ]; then
  echo "usage: $0 HOSTS ROOT..." >&2
  exit 2
fi
hosts=$1
shift
cli=${PELSCAN_CLI:-pelscan-cli}

# check ends with 1 when a file has an error finding: that is a result, not a failure.
find "$@" -type f -iname '*.bmp' -print0 | LC_ALL=C sort -z |
  parallel --pipe --recend '\0' -N "${FILES_PER_JOB:-2000}" --keep-order \
    --sshlogin "$hosts" "$cli check --json -0 --files-from - || test \$? -eq 1"
