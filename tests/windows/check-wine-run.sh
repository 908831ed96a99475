#!/usr/bin/env bash
# How the suite runs a Windows program (scripts/windows/wine-run.sh), with a stand-in for wine that
# records each start and then fails or passes as told: a run that failed because Wine could not
# start a program runs once more, any other failure stands, and CR LF line ends reach CTest as LF.
# Usage: check-wine-run.sh SOURCE_DIR
set -euo pipefail
wine_run="$1/scripts/windows/wine-run.sh"
work="$(mktemp -d "${TMPDIR:-/tmp}/check-wine-run.XXXXXX")"
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
# The stand-in answers its Nth start with the Nth line of the file "script": "pass", or
# "fail REASON".
cat > "$work/bin/wine" <<'STANDIN'
#!/usr/bin/env bash
echo start >> "$WORK/starts"
line="$(sed -n "$(wc -l < "$WORK/starts")p" "$WORK/script")"
printf 'output of %s\r\n' "$*"
[[ "$line" == pass ]] && exit 0
printf '  Which is: "%s"\r\n' "${line#fail }"
exit 1
STANDIN
chmod +x "$work/bin/wine"

wine_fault="Execution of command 'C:\\x\\youtube-dl.exe' failed (error 1359: Internal error.)"
failures=0
# Each case: what it shows, the stand-in's answers, the exit status wanted, the starts wanted.
check() {
  local what="$1" answers="$2" wanted_status="$3" wanted_starts="$4" status=0
  printf '%s\n' "$answers" > "$work/script"
  rm -f "$work/starts"
  WORK="$work" PATH="$work/bin:$PATH" bash "$wine_run" tests.exe --gtest_filter=A.B > "$work/output" 2>&1 || status=$?
  local starts
  starts="$(wc -l < "$work/starts")"
  if [[ "$status" != "$wanted_status" || "$starts" != "$wanted_starts" ]] || grep -q $'\r' "$work/output"; then
    echo "FAILED: $what: exit $status after $starts starts (wanted $wanted_status after $wanted_starts, no CR)"
    failures=$((failures + 1))
  else
    echo "ok: $what"
  fi
  sed 's/^/    /' "$work/output"
}
check "a passing run runs once" "pass" 0 1
check "a failure of the program's own stands" "fail Download failed: usage" 1 1
check "Wine failing to start a program, once" "fail $wine_fault"$'\n'"pass" 0 2
check "Wine failing to start a program, twice" "fail $wine_fault"$'\n'"fail $wine_fault" 1 2
check "a wrong result after Wine's failure stands" "fail $wine_fault"$'\n'"fail Download failed: usage" 1 2
exit $((failures > 0))
