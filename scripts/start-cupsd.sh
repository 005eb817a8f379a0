#!/bin/bash
# Starts a private CUPS scheduler for tests: loopback only, everything under
# one folder, no authentication, no browsing. Prints the scheduler's process id.
# Usage: start-cupsd.sh FOLDER PORT [OWNER_PID]
# Stop it with: kill "$(cat FOLDER/cupsd.pid)". With OWNER_PID the scheduler
# also stops within a second of that process ending, a crashed test included.
set -euo pipefail

dir=${1:?folder}
port=${2:?port}
cupsd=${CUPSD:-/usr/sbin/cupsd}
[ -x "$cupsd" ] || { echo "cupsd not installed ($cupsd)" >&2; exit 2; }

mkdir -p "$dir"/{spool/tmp,cache,state,log,tmp}
# The backends run as the unprivileged user and must reach the job files.
chmod 0755 "$dir"
chmod 1777 "$dir/tmp" "$dir/spool/tmp"

cat >"$dir/cupsd.conf" <<CONF
Listen 127.0.0.1:$port
LogLevel info
Browsing No
BrowseLocalProtocols none
DefaultShared No
WebInterface No
DefaultAuthType None
PreserveJobHistory Yes
JobRetryLimit 0
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
CONF

cat >"$dir/cups-files.conf" <<CONF
ServerRoot $dir
RequestRoot $dir/spool
TempDir $dir/tmp
CacheDir $dir/cache
StateDir $dir/state
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
User lp
Group lp
SystemGroup root
Sandboxing Relaxed
CONF

"$cupsd" -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" </dev/null >"$dir/log/cupsd.out" 2>&1 &
pid=$!
echo "$pid" >"$dir/cupsd.pid"
if [ -n "${3:-}" ]; then
  owner=$3
  (while kill -0 "$owner" 2>/dev/null && kill -0 "$pid" 2>/dev/null; do sleep 1; done
   kill "$pid" 2>/dev/null || true) </dev/null >/dev/null 2>&1 &
fi

# Ready when the scheduler answers on its port.
for _ in $(seq 1 100); do
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "cupsd exited; see $dir/log" >&2
        cat "$dir/log/cupsd.out" "$dir/log/error_log" >&2 2>/dev/null || true
        exit 1
    fi
    # lpstat -r exits 0 either way: read its answer.
    if [ "$(lpstat -h "127.0.0.1:$port" -r 2>/dev/null)" = "scheduler is running" ]; then
        echo "$pid"
        exit 0
    fi
    sleep 0.1
done
echo "cupsd did not answer on port $port" >&2
kill "$pid" 2>/dev/null || true
exit 1
