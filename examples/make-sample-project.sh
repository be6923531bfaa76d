#!/usr/bin/env bash
# Writes sample-local.kxrtp: the sample project with the announcement paths
# made absolute for this checkout, ready to open and export.
set -euo pipefail
cd "$(dirname "$0")"
sed "s|<FileName>mp3/|<FileName>$PWD/mp3/|" sample.kxrtp > sample-local.kxrtp
echo "$PWD/sample-local.kxrtp"
