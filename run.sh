#!/usr/bin/env bash
# Installs what is missing, builds and starts Emblemist. Arguments go to the designer
# (./run.sh my.qzl opens that logo); without a display it says so and names emblemist-cli.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh >&2
scripts/build.sh >&2
exec build/bin/emblemist "$@"
