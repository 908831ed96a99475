#!/usr/bin/env bash
# The installer speaks the Chinese of the user's region: Traditional in Taiwan, Hong Kong and Macau's
# display languages, Simplified in mainland China's and Singapore's, judged by the licence page's
# title (Modern UI's text in each). Where Windows' language has no file of its own NSIS takes the
# first of the same primary language, which would give Hong Kong Simplified Chinese.
# Usage: check-installer-chinese.sh INSTALLER.exe WINDOW_TEXTS.exe LOCALES
#   (inside the suite's display and Wine prefix; LOCALES: where the locales are made)
set -euo pipefail
installer="$1"
window_texts="$2"
locales="$3"
bash "$(dirname "$0")/../../scripts/make-locales.sh" "$locales" zh_TW zh_HK zh_CN zh_SG
work="$(mktemp -d)"
running=""
end() {
  [[ -z "$running" ]] || kill "$running" 2>/dev/null || true
  rm -rf "$work"
}
trap end EXIT
screen_file="$(wine winepath -w "$work/screen.txt" 2>/dev/null | tr -d '\r')"

traditional="授權協議"
simplified="许可证协议"
failed=0
for row in "zh_TW|$traditional" "zh_HK|$traditional" "zh_CN|$simplified" "zh_SG|$simplified"; do
  IFS='|' read -r locale expected <<< "$row"
  LC_ALL="$locale.UTF-8" LOCPATH="$locales" wine "$installer" >/dev/null 2>&1 &
  running=$!
  shown=""
  for _ in $(seq 100); do
    rm -f "$work/screen.txt"
    wine "$window_texts" dump "$screen_file"
    shown="$(grep -o -m1 "$traditional\|$simplified\|License Agreement" "$work/screen.txt" 2>/dev/null || true)"
    [[ -n "$shown" ]] && break
    sleep 0.2
  done
  kill "$running" 2>/dev/null || true
  wait "$running" 2>/dev/null || true
  running=""
  if [[ "$shown" == "$expected" ]]; then
    echo "$locale: the licence page is titled $shown"
  else
    echo "$locale: the licence page is titled '${shown:-nothing}', not $expected"
    failed=1
  fi
done
exit "$failed"
