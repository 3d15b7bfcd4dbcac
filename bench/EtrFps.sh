#!/usr/bin/env bash
# Extreme Tux Racer (Debian package extremetuxracer) racing its first course under Mesa's
# software renderer, for GameBench's side-by-side figure: the same size, the same cores and
# as many raster threads as our own window round, measured in the same run.
#   bench/EtrFps.sh WIDTHxHEIGHT CORES SECONDS      e.g. bench/EtrFps.sh 540x960 13,14 10
# Prints one line, "etr fps F (N samples)", or "etr absent: WHY" when it cannot run; exit 0
# either way, so the table says what happened.
set -uo pipefail
size=${1:?size}; cores=${2:?cores}; secs=${3:-10}
w=${size%x*}; h=${size#*x}
for tool in /usr/games/etr /usr/bin/xdotool /usr/bin/xvfb-run; do
  if [[ ! -x $tool ]]; then
    echo "etr absent: $tool is not installed (apt-get install extremetuxracer xdotool xvfb)"
    exit 0
  fi
done
threads=0
IFS=, read -ra parts <<< "$cores"
for r in "${parts[@]}"; do
  case $r in *-*) threads=$(( threads + ${r#*-} - ${r%-*} + 1 ));; *) threads=$(( threads + 1 ));; esac
done
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home/.etr" "$tmp/hud"
# Full screen at the screen's own size, and no frame-rate cap.
printf '[fullscreen] 1\n[res_type] 0\n[framerate] 0\n' > "$tmp/home/.etr/options.txt"
cat > "$tmp/drive" <<'DRIVE'
#!/usr/bin/env bash
# Inside the X server: start the game, press Return through its menus into the first course,
# then count the lines the driver's HUD writes (one a second) while it races.
/usr/games/etr > "$TMPD/etr.log" 2>&1 & pid=$!
sleep 6
for i in 1 2 3 4; do xdotool key Return; sleep 1.5; done
sleep 3
a=$(wc -l < "$TMPD/hud/fps" 2>/dev/null || echo 0)
sleep "$SECS"
b=$(wc -l < "$TMPD/hud/fps" 2>/dev/null || echo 0)
echo "$a $b" > "$TMPD/lines"
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
exit 0
DRIVE
chmod +x "$tmp/drive"
# Without a sound device OpenAL needs its null driver.
HOME=$tmp/home TMPD=$tmp SECS=$secs ALSOFT_DRIVERS=null LP_NUM_THREADS=$threads \
  GALLIUM_HUD=simple,fps GALLIUM_HUD_PERIOD=1 GALLIUM_HUD_DUMP_DIR=$tmp/hud \
  taskset -c "$cores" xvfb-run -a -s "-screen 0 ${w}x${h}x24" "$tmp/drive" > /dev/null 2>&1
if [[ ! -s $tmp/lines || ! -s $tmp/hud/fps ]]; then
  echo "etr absent: it drew no frames (see its log: $(tail -n 1 "$tmp/etr.log" 2>/dev/null))"
  exit 0
fi
read -r a b < "$tmp/lines"
awk -v a="$a" -v b="$b" 'NR > a && NR <= b { s += $1; n++ }
  END { if (n) printf "etr fps %.1f (%d samples)\n", s / n, n; else print "etr absent: the course never started" }' \
  "$tmp/hud/fps"
