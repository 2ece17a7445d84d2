# A private CUPS server for tests and the demo: a cupsd in the foreground with its own
# configuration, state, cache, spool and log directories under $work, listening on 127.0.0.1 at
# a free port and on its own domain socket. Source it with $work set to an empty directory; it
# points the CUPS client programs and library at that server (CUPS_SERVER, CUPS_SERVERROOT, HOME).
# start_server starts it, stop_server stops it; write_cupsd_conf sets the rules for /admin.

cupsd_pid=
stop_server() {
  if [ -n "$cupsd_pid" ]; then
    kill "$cupsd_pid" 2>/dev/null
    wait "$cupsd_pid" 2>/dev/null
    cupsd_pid=
  fi
}

port_in_use() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

conf=$work/conf
mkdir -p "$conf/ppd" "$work/cache" "$work/state" "$work/log" "$work/spool/tmp" "$work/run"
socket=$work/run/cups.sock
port=
for _ in $(seq 1 20); do
  candidate=$((20000 + RANDOM % 30000))
  port_in_use "$candidate" || { port=$candidate; break; }
done
[ -n "$port" ] || { echo "FAIL: no free port"; exit 1; }

# $1: the access rules for /admin, where the companion's requests go.
write_cupsd_conf() {
  cat >"$conf/cupsd.conf" <<CONF
Listen 127.0.0.1:$port
Listen $socket
LogLevel warn
AccessLogLevel all
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
$1
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
}
cat >"$conf/cups-files.conf" <<CONF
ServerRoot $conf
CacheDir $work/cache
StateDir $work/state
RequestRoot $work/spool
TempDir $work/spool/tmp
AccessLog $work/log/access_log
ErrorLog $work/log/error_log
PageLog $work/log/page_log
Printcap $work/run/printcap
FileDevice Yes
CONF

export CUPS_SERVER=127.0.0.1:$port
unset CUPS_USER CUPS_ENCRYPTION
# The client library must not see the system's or the user's client.conf.
export CUPS_SERVERROOT=$conf HOME=$work

start_server() {
  /usr/sbin/cupsd -f -c "$conf/cupsd.conf" -s "$conf/cups-files.conf" </dev/null >>"$work/log/cupsd.out" 2>&1 &
  cupsd_pid=$!
  for _ in $(seq 1 100); do
    lpstat -r 2>/dev/null | grep -q 'is running' && return 0
    kill -0 "$cupsd_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "FAIL: cupsd did not start"
  cat "$work/log/cupsd.out" "$work/log/error_log" 2>/dev/null
  exit 1
}

# How many PPDs the server has taken (CUPS-Add-Modify-Printer requests in its access log). The
# server logs a request only after its client has the answer, so a count read right after a
# client ends may miss it: first a request of our own goes through and waits for its line, which
# the server, serving one request after another, writes after every earlier one.
# (Callers run it in a command substitution, a subshell: the mark is made unique there.)
uploads() {
  local mark="/log-barrier-$(date +%s%N)-$RANDOM"
  if exec 9<>"/dev/tcp/127.0.0.1/$port"; then
    printf 'GET %s HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n' "$mark" >&9
    cat <&9 >/dev/null
    exec 9<&-
  fi
  for _ in $(seq 1 100); do
    grep -q "GET $mark " "$work/log/access_log" 2>/dev/null && break
    sleep 0.05
  done
  grep -c 'CUPS-Add-Modify-Printer' "$work/log/access_log"
}

write_cupsd_conf "  Order allow,deny
  Allow all"
