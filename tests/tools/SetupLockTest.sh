#!/usr/bin/env bash
# tools/setup.sh waits while another install holds the package manager's lock, and gives up
# with a clear line once the wait is over. apt-get and dpkg-query are stand-ins on PATH.
set -euo pipefail
SETUP="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
cat > "$work/bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
exit 1
STUB
cat > "$work/bin/apt-get" <<'STUB'
#!/usr/bin/env bash
# fails as a locked apt does until LOCKED_CALLS calls have been made
count=$(( $(cat "$STATE" 2>/dev/null || echo 0) + 1 ))
echo "$count" > "$STATE"
if [ "$count" -le "$LOCKED_CALLS" ]; then
  echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (apt-get)" >&2
  exit 100
fi
echo "apt-get $*"
STUB
chmod +x "$work/bin/"*
export PATH="$work/bin:$PATH" STATE="$work/calls" SETUP_LOCK_POLL_SECONDS=0.1
# bash's id is not on PATH; the script runs as whoever runs the test, root needs no sudo
if [ "$(id -u)" -ne 0 ] && ! command -v sudo >/dev/null; then
  echo "skipped: neither root nor sudo"; exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
  printf '#!/usr/bin/env bash\n"$@"\n' > "$work/bin/sudo"; chmod +x "$work/bin/sudo"
fi

# held for three attempts, then free: the setup waits, says so once, and finishes
out="$(LOCKED_CALLS=3 SETUP_LOCK_WAIT_SECONDS=30 bash "$SETUP" 2>&1)" || { echo "failed: $out"; exit 1; }
[ "$(grep -c 'waiting up to 30 s' <<<"$out")" -eq 1 ] || { echo "no single waiting line: $out"; exit 1; }
grep -q "setup: done" <<<"$out" || { echo "did not finish: $out"; exit 1; }

# held for good: it gives up after the wait with a line saying why
rm -f "$STATE"
if out="$(LOCKED_CALLS=1000 SETUP_LOCK_WAIT_SECONDS=1 bash "$SETUP" 2>&1)"; then
  echo "succeeded although locked: $out"; exit 1
fi
grep -q "stayed locked for 1 s" <<<"$out" || { echo "no give-up line: $out"; exit 1; }

# other failures are not waited for
rm -f "$STATE"
cat > "$work/bin/apt-get" <<'STUB'
#!/usr/bin/env bash
echo "E: Unable to locate package nope" >&2; exit 100
STUB
start=$(date +%s)
if LOCKED_CALLS=0 SETUP_LOCK_WAIT_SECONDS=30 bash "$SETUP" >/dev/null 2>&1; then echo "ignored a failure"; exit 1; fi
[ $(( $(date +%s) - start )) -lt 5 ] || { echo "waited on a non-lock failure"; exit 1; }
echo "ok"
