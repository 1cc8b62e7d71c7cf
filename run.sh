#!/usr/bin/env bash
# Installs what is missing, builds and starts Emblemist.
# Until the designer window lands this runs emblemist-cli: on the sample logo by default, or
# with the arguments given (./run.sh info my.qzl --json).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh >&2
scripts/build.sh >&2
if [ $# -eq 0 ]; then
    set -- info examples/sample.qzl --json
fi
exec build/bin/emblemist-cli "$@"
