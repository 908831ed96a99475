#!/usr/bin/python3
"""Brindlewood's benchmark: each figure against a baseline measured in the same run.

Runs alternate between the program and its baseline; each figure is the median of the runs.
  1. start-up in English, German and Arabic: exec until the "Brindlewood" window is mapped, and
     resident memory then, against the floor: the same toolkit's dialog with the same controls and
     texts in the same locale (bench/floor_dialog); and, in the C locale, against a bare dialog of
     the same size with nothing or one label in it;
  2. waiting: CPU used while a stand-in downloader sleeps, against a bare dialog whose gauge is
     pulsed the same way for the same time;
  3. a real download (yt-dlp, from 127.0.0.1) through the dialog, against yt-dlp run alone with
     the same arguments, and the fixed cost of a click with a downloader that ends at once;
  4. a loud downloader (40 MB of progress lines): time until the dialog is back, against the
     stand-in run alone, and the rise of the program's peak memory.
Usage: bench.py BUILD_DIR [--runs N] [--startup-runs N] [--wait-seconds S] [--download-mb M] [--only PART]
LOCPATH names the folder of the locales start-up is measured in.
"""
import argparse
import http.server
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

MIB = 1024 * 1024


def run_json(command, env=None):
    """The JSON line a measuring program prints last. The dialogs end with status 255, as the
    program does, so the status is not checked."""
    result = subprocess.run(command, env=env, stdout=subprocess.PIPE, text=True)
    lines = result.stdout.strip().splitlines()
    if not lines:
        raise RuntimeError(f"{command[0]} printed nothing (status {result.returncode})")
    return json.loads(lines[-1])


def write_script(folder, name, text):
    path = os.path.join(folder, name)
    with open(path, "w") as script:
        script.write(text)
    os.chmod(path, 0o755)
    return path


def with_path_first(folder):
    env = dict(os.environ)
    env["PATH"] = folder + ":" + env["PATH"]
    return env


def alternate(runs, *measurements):
    """Calls the measurements by turns, after one unmeasured warm-up of each, and returns each
    one's samples. The order rotates every round, so that a drift of the machine weighs on all
    of them alike."""
    for measure in measurements:
        measure()
    results = tuple([] for _ in measurements)
    for round_number in range(runs):
        for offset in range(len(measurements)):
            index = (round_number + offset) % len(measurements)
            results[index].append(measurements[index]())
    return results


def median(samples, key):
    return statistics.median(sample[key] for sample in samples)


def spread(samples, key):
    """The interquartile range over the median: how much the same measurement moves by itself."""
    values = [sample[key] for sample in samples]
    if len(values) < 2:
        return 0.0
    quartiles = statistics.quantiles(values, n=4)
    return (quartiles[2] - quartiles[0]) / statistics.median(values)


# The languages start-up is measured in: each locale made without root in the folder LOCPATH names
# (bench/run.sh makes them with scripts/make-locales.sh).
STARTUP_LOCALES = (("English", "en_US.UTF-8"), ("German", "de_DE.UTF-8"), ("Arabic", "ar_EG.UTF-8"))


def in_locale(locale):
    """The environment of a session started in this locale: LANG alone chooses the language."""
    env = {name: value for name, value in os.environ.items()
           if name not in ("LC_ALL", "LC_MESSAGES", "LANGUAGE")}
    env["LANG"] = locale
    return env


def startup(build, runs):
    """The program against the floor (bench/floor_dialog: the same window, the same texts from the same
    catalogue, and nothing else) in each language, all measured by turns in one rotation."""
    probe = os.path.join(build, "bench", "startup_probe")
    program = os.path.join(build, "brindlewood")
    floor = os.path.join(build, "bench", "floor_dialog")
    if not os.path.isfile(os.path.join(os.environ.get("LOCPATH", ""), STARTUP_LOCALES[1][1], "LC_CTYPE")):
        raise RuntimeError("LOCPATH names no folder with the locales made by scripts/make-locales.sh")
    measurements = []
    for _, locale in STARTUP_LOCALES:
        env = in_locale(locale)
        measurements += [lambda env=env: run_json([probe, program], env=env),
                         lambda env=env: run_json([probe, floor], env=env)]
    samples = alternate(runs, *measurements)
    rows = []
    for index, (language, _) in enumerate(STARTUP_LOCALES):
        ours, base = samples[2 * index], samples[2 * index + 1]
        rows += [
            (f"start-up in {language}: exec to window mapped (ms)", 1000 * median(ours, "startup"),
             1000 * median(base, "startup"), 1.04, spread(base, "startup")),
            (f"start-up in {language}: resident memory (MiB)", median(ours, "rss_kib") / 1024,
             median(base, "rss_kib") / 1024, 1.02, spread(base, "rss_kib")),
        ]
    return rows


def bare_startup(build, runs):
    """The toolkit's own cost of text: the program in the C locale against a dialog with nothing in it
    and one with a label."""
    probe = os.path.join(build, "bench", "startup_probe")
    program = os.path.join(build, "brindlewood")
    bare = os.path.join(build, "bench", "bare_dialog")
    env = in_locale("C.UTF-8")
    # The bare dialog shows no text, so it never starts the font machinery; the labelled one does.
    ours, floor, labelled = alternate(runs, lambda: run_json([probe, program], env=env),
                                      lambda: run_json([probe, bare], env=env),
                                      lambda: run_json([probe, bare, "--label"], env=env))
    return [
        ("start-up against a bare dialog (ms)", 1000 * median(ours, "startup"), 1000 * median(floor, "startup"),
         None, spread(floor, "startup")),
        ("start-up against a bare dialog (MiB)", median(ours, "rss_kib") / 1024, median(floor, "rss_kib") / 1024,
         None, spread(floor, "rss_kib")),
        ("  the same against a bare dialog with a label (ms)", 1000 * median(ours, "startup"),
         1000 * median(labelled, "startup"), None, spread(labelled, "startup")),
        ("  the same against a bare dialog with a label (MiB)", median(ours, "rss_kib") / 1024,
         median(labelled, "rss_kib") / 1024, None, spread(labelled, "rss_kib")),
    ]


def waiting(build, runs, seconds, work):
    standins = os.path.join(work, "sleeping")
    os.makedirs(standins)
    write_script(standins, "yt-dlp", f"#!/bin/sh\nsleep {seconds}\n")
    harness = os.path.join(build, "bench", "dialog_harness")
    bare = os.path.join(build, "bench", "bare_dialog")
    ours, floor, with_controls = alternate(
        runs,
        lambda: run_json([harness, work, "abcd"], env=with_path_first(standins)),
        lambda: run_json([bare, "--pulse", str(seconds)]),
        # The program's controls around the same pulsed gauge: only the way of waiting differs.
        lambda: run_json([bare, "--pulse", str(seconds), "--controls"]))
    for sample in ours:
        assert not sample["messages"], sample["messages"]
    return [
        (f"waiting {seconds:g} s: CPU used (ms)", 1000 * median(ours, "cpu"), 1000 * median(floor, "cpu"), 1.1,
         spread(floor, "cpu")),
        ("  the same against a pulsed gauge among the same controls", 1000 * median(ours, "cpu"),
         1000 * median(with_controls, "cpu"), None, spread(with_controls, "cpu")),
    ]


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def copyfile(self, source, outputfile):
        # Sent by the kernel: a server busy copying in Python would compete with the downloader
        # for the processor and blur the comparison.
        outputfile.flush()
        self.connection.sendfile(source)


class QuietServer(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        pass  # a client that hangs up early is no news here


def real_download(build, runs, megabytes, work):
    served = os.path.join(work, "served")
    os.makedirs(served)
    with open(os.path.join(served, "clip.mp4"), "wb") as clip:
        chunk = os.urandom(MIB)
        for _ in range(megabytes):
            clip.write(chunk)
    server = QuietServer(
        ("127.0.0.1", 0), lambda *a, **k: QuietHandler(*a, directory=served, **k))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = f"http://127.0.0.1:{server.server_address[1]}/clip.mp4"
    out = os.path.join(work, "out")
    env = dict(os.environ, HOME=work, XDG_CACHE_HOME=os.path.join(work, "cache"),
               XDG_CONFIG_HOME=os.path.join(work, "config"))
    harness = os.path.join(build, "bench", "dialog_harness")
    downloader = shutil.which("yt-dlp") or shutil.which("youtube-dl")

    def through_dialog():
        shutil.rmtree(out, ignore_errors=True)
        sample = run_json([harness, out, url], env=env)
        assert not sample["messages"], sample["messages"]
        assert os.path.getsize(os.path.join(out, "clip.mp4")) == megabytes * MIB
        return sample

    def alone():
        shutil.rmtree(out, ignore_errors=True)
        start = time.perf_counter()
        subprocess.run([downloader, "-o", out + "/%(title)s.%(ext)s", "--", url], env=env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return {"wall": time.perf_counter() - start}

    def alone_beside_a_pulsing_gauge():
        gauge = subprocess.Popen([os.path.join(build, "bench", "bare_dialog"), "--pulse", "600"],
                                 stdout=subprocess.DEVNULL)
        time.sleep(1)
        try:
            return alone()
        finally:
            gauge.kill()
            gauge.wait()

    # The gauge's animation takes its share of the processor from the downloader; the last baseline
    # pays the same share, which leaves what the dialog's own waiting costs.
    ours, baseline, beside_gauge = alternate(runs, through_dialog, alone, alone_beside_a_pulsing_gauge)
    server.shutdown()
    return [
        (f"real download of {megabytes} MB (s)", median(ours, "wall"), median(baseline, "wall"), 1.01,
         spread(baseline, "wall")),
        ("  the same against yt-dlp beside a pulsing gauge (s)", median(ours, "wall"),
         median(beside_gauge, "wall"), None, spread(beside_gauge, "wall")),
    ]


def instant(build, runs, work):
    """What one click costs the dialog itself, with a downloader that ends at once."""
    standins = os.path.join(work, "instant")
    os.makedirs(standins)
    script = write_script(standins, "yt-dlp", "#!/bin/sh\nexit 0\n")
    harness = os.path.join(build, "bench", "dialog_harness")

    def alone():
        start = time.perf_counter()
        subprocess.run([script, "-o", "x", "--", "abcd"])
        return {"wall": time.perf_counter() - start}

    ours, baseline = alternate(runs, lambda: run_json([harness, work, "abcd"], env=with_path_first(standins)), alone)
    return [("a downloader that ends at once: click to dialog back (ms)", 1000 * median(ours, "wall"),
             1000 * median(baseline, "wall"), None, spread(baseline, "wall"))]


LOUD_DOWNLOADER = """#!/bin/sh
# 40 MB of progress lines on standard output, warnings and an error on standard error.
yes '[download]  42.3% of  200.00MiB at   10.00MiB/s ETA 00:10' | head -c 40000000
i=0
while [ $i -lt 2000 ]; do echo "WARNING: something to say, line $i" >&2; i=$((i + 1)); done
echo "ERROR: the last word" >&2
exit 1
"""


def loud(build, runs, work):
    standins = os.path.join(work, "loud")
    os.makedirs(standins)
    script = write_script(standins, "yt-dlp", LOUD_DOWNLOADER)
    harness = os.path.join(build, "bench", "dialog_harness")

    def through_dialog():
        sample = run_json([harness, work, "abcd"], env=with_path_first(standins))
        assert sample["messages"].startswith("Download failed: ERROR: the last word"), sample["messages"]
        return sample

    def alone():
        start = time.perf_counter()
        subprocess.run([script], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return {"wall": time.perf_counter() - start}

    ours, baseline = alternate(runs, through_dialog, alone)
    return [
        ("loud downloader: time until the dialog is back (s)", median(ours, "wall"), median(baseline, "wall"), None,
         spread(baseline, "wall")),
        ("loud downloader: peak memory increase (MiB)", max(s["peak_increase_kib"] for s in ours) / 1024, None, None,
         None),
    ]


def print_table(rows):
    print(f"{'measure':<54} {'Brindlewood':>11} {'baseline':>9} {'ratio':>6} {'target':>8} {'noise':>6}")
    for name, value, baseline, target, noise in rows:
        ratio = f"{value / baseline:.3f}" if baseline else "-"
        base = f"{baseline:.2f}" if baseline is not None else "-"
        goal = f"<= {target}" if target else "-"
        noise_text = f"{100 * noise:.0f}%" if noise is not None else "-"
        print(f"{name:<54} {value:>11.2f} {base:>9} {ratio:>6} {goal:>8} {noise_text:>6}")
    print("noise: the baseline's interquartile range over its median; the peak memory figure is the"
          " largest of the runs")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build")
    parser.add_argument("--runs", type=int, default=9)
    parser.add_argument("--startup-runs", type=int, default=41)
    parser.add_argument("--wait-seconds", type=float, default=10)
    parser.add_argument("--download-mb", type=int, default=200)
    parser.add_argument("--only", choices=["startup", "bare", "waiting", "download", "instant", "loud"])
    options = parser.parse_args()
    build = os.path.abspath(options.build)
    rows = []
    # Memory-backed when there is such a folder: 200 MB written to disk per run would time the disk.
    scratch = "/dev/shm" if os.path.isdir("/dev/shm") else None
    with tempfile.TemporaryDirectory(prefix="brindlewood-bench-", dir=scratch) as work:
        parts = {
            "startup": lambda: startup(build, options.startup_runs),
            "bare": lambda: bare_startup(build, options.runs),
            "waiting": lambda: waiting(build, options.runs, options.wait_seconds, work),
            "download": lambda: real_download(build, options.runs, options.download_mb, work),
            "instant": lambda: instant(build, options.runs, work),
            "loud": lambda: loud(build, options.runs, work),
        }
        for name, part in parts.items():
            if options.only in (None, name):
                print(f"measuring {name} ...", file=sys.stderr, flush=True)
                rows += part()
    print(f"median of {options.runs} alternating runs, {options.startup_runs} for start-up in each language")
    print_table(rows)


if __name__ == "__main__":
    main()
