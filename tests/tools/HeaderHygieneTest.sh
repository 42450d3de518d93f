#!/usr/bin/env bash
# Headers never pull a whole namespace into their includers.
set -euo pipefail
root="$1"
cd "$root"
found="$(grep -rnE '^\s*using\s+namespace\b' --include='*.h' --include='*.hpp' \
           engine core data rewards services ui game behaviours app tests bench 2>/dev/null || true)"
if [ -n "$found" ]; then
  echo "using-directives in headers (qualify the names, or put the directive in the .cpp):"
  echo "$found"
  exit 1
fi
echo "ok"
