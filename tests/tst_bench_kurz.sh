#!/usr/bin/env bash
# Every step of scripts/bench in its short form, against a small company on a server of its own:
# the fill, the station's paths beside their floors, the memory run in its own process, the scale
# table, concurrent stations and the reports. Only that each step completes is checked; the
# figures of a debug-free but tiny run say nothing (they are the benchmark's, in Release).
# Aufruf: tst_bench_kurz.sh BUILDVERZEICHNIS INSTANZVERZEICHNIS
set -euo pipefail

repo=$(cd "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/.." && pwd)
build=${1:?Aufruf: tst_bench_kurz.sh BUILDVERZEICHNIS INSTANZVERZEICHNIS}
instanz=${2:?Aufruf: tst_bench_kurz.sh BUILDVERZEICHNIS INSTANZVERZEICHNIS}
testdb=$repo/scripts/testdb

fehler() {
    echo "FEHLER: $*" >&2
    exit 1
}

"$testdb" start "$instanz" >/dev/null
trap '"$testdb" destroy "$instanz" >/dev/null; rm -rf "$XDG_STATE_HOME"' EXIT
port=$(<"$instanz/port")
passwort=pruefer-geheim
zugang=(--hostname 127.0.0.1 --port "$port" --username pruefer --passwort-stdin)
# The stations' journals: the run's own, never the user's.
export XDG_STATE_HOME=$instanz-zustand
rm -rf "$XDG_STATE_HOME"
mkdir -p "$XDG_STATE_HOME"

"$testdb" schema "$instanz" BENCH_KURZ >/dev/null
"$build/teststation-bench" "${zugang[@]}" --datenbank BENCH_KURZ --fuellen 120 \
    --messungen 2000 <<<"$passwort" 2>/dev/null || fehler "das Füllen der kleinen Firma misslingt"

tabelle=$("$build/teststation-bench" "${zugang[@]}" --datenbank BENCH_KURZ \
    --skala BENCH_KURZ,BENCH_KURZ,BENCH_KURZ --wiederholungen 3 --kurz \
    --programme "$build" <<<"$passwort") || fehler "teststation-bench --kurz bricht ab"
for zeile in 'Board fill against the machine' 'Line to row' 'Start-up' 'Peak memory' \
    'Resident memory growth' 'Scale: board fill' 'Badge look-up at' '| 20 |'; do
    grep -qF -- "$zeile" <<<"$tabelle" || fehler "die Tabelle ohne die Zeile '$zeile':
$tabelle"
done

berichte=$(QT_QPA_PLATFORM=offscreen "$build/teststation-berichtszeit" "${zugang[@]}" \
    --datenbank BENCH_KURZ --wiederholungen 1 <<<"$passwort") ||
    fehler "teststation-berichtszeit bricht ab"
grep -qF '| Tagesbericht |' <<<"$berichte" || fehler "die Berichtszeiten ohne Tagesbericht:
$berichte"
echo "$tabelle"
echo "$berichte"
