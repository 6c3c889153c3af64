#!/usr/bin/env python3
"""The benchmarks of scripts/bench: each figure side by side with its reference
in the same run (a warm-up pair, then interleaved pairs), wall time, CPU time
(user + system of the process and the children it waited for) and peak memory,
then build/bench/report.md, report.json (read back as the previous report by
the next run) and report.png.

Run through scripts/bench, which builds the programs first; see its usage.
"""
import argparse
import json
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

TOP = os.path.realpath(os.path.join(os.path.dirname(__file__), "..", ".."))
MIB = 1024 * 1024
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


# ---------------------------------------------------------------- measuring


class Sample:
    """One run: wall and CPU seconds, peak resident KiB, and extra figures."""

    def __init__(self, wall, cpu, peak, user=0.0, system=0.0, switches=0, extra=None):
        self.wall, self.cpu, self.peak = wall, cpu, peak
        self.user, self.system, self.switches = user, system, switches
        self.extra = extra or {}


MEASURE_RUN = os.path.join(TOP, "build", "bench-linux", "bench", "measure_run")
MEASURE_OUT = os.path.join(tempfile.gettempdir(), "tarvolen-bench-measure-%d" % os.getpid())


def run_measured(argv, cwd=None, env=None, stdout=subprocess.DEVNULL, timeout=600):
    """Runs one program to its end through measure_run (see there why); its
    figures include the children it reaped."""
    subprocess.run([MEASURE_RUN, MEASURE_OUT] + argv, cwd=cwd, env=env, stdout=stdout,
                   stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL, timeout=timeout)
    with open(MEASURE_OUT) as result:
        code, wall, user, system, peak, switches = result.read().split()
    os.remove(MEASURE_OUT)
    if int(code) != 0:
        raise RuntimeError("%s exited with %s" % (" ".join(argv), code))
    return Sample(float(wall), float(user) + float(system), int(peak), float(user), float(system),
                  int(switches))


def summed(samples):
    """Several runs counted as one (the 1,000 small downloads)."""
    return Sample(sum(s.wall for s in samples), sum(s.cpu for s in samples),
                  max(s.peak for s in samples), sum(s.user for s in samples),
                  sum(s.system for s in samples), sum(s.switches for s in samples))


def process_tree(root):
    """The process and all its descendants, from /proc."""
    parents = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/stat" % entry) as stat:
                    fields = stat.read().rsplit(")", 1)[1].split()
                parents.setdefault(int(fields[1]), []).append(int(entry))
            except (OSError, IndexError):
                pass
    tree, todo = [], [root]
    while todo:
        pid = todo.pop()
        tree.append(pid)
        todo.extend(parents.get(pid, []))
    return tree


def process_name(pid):
    try:
        with open("/proc/%d/comm" % pid) as comm:
            return comm.read().strip()
    except OSError:
        return "?"


def tree_pss(root):
    """Proportional set size summed over the tree, KiB; and per process."""
    total, parts = 0, []
    for pid in process_tree(root):
        try:
            with open("/proc/%d/smaps_rollup" % pid) as rollup:
                for line in rollup:
                    if line.startswith("Pss:"):
                        kib = int(line.split()[1])
                        total += kib
                        parts.append((process_name(pid), kib))
        except OSError:
            pass
    return total, parts


def tree_cpu(root):
    """CPU seconds and context switches of each process of the tree so far."""
    result = {}
    for pid in process_tree(root):
        try:
            with open("/proc/%d/stat" % pid) as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
            switches = 0
            with open("/proc/%d/status" % pid) as status:
                for line in status:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        switches += int(line.split()[1])
            result[pid] = (process_name(pid), (int(fields[11]) + int(fields[12])) / CLOCK_TICKS,
                           switches)
        except (OSError, IndexError):
            pass
    return result


def stop_tree(process):
    try:
        os.killpg(process.pid, signal.SIGTERM)
    except ProcessLookupError:
        return
    try:
        process.wait(5)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()
    # WebKit's helpers may outlive the program by a moment.
    for _ in range(50):
        try:
            os.killpg(process.pid, 0)
        except ProcessLookupError:
            return
        time.sleep(0.1)
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass


# ------------------------------------------------------------------ results


class NotMeasured:
    def __init__(self, reason):
        self.reason = reason


class Row:
    """One line of the report: a figure against its reference and its goal.

    goal: ("ratio", limit) - figure / reference at most limit;
          ("below", limit) - the figure itself below limit; None - no goal.

    ratios: the figure / reference of each interleaved pair; where given, the
    row's ratio is their median and its range their min and max, so a figure
    is only ever divided by the reference measured beside it.
    """

    def __init__(self, group, name, unit, figure, reference=None, goal=None, reason="",
                 figure_range=None, reference_range=None, reference_name="", ratios=None):
        self.group, self.name, self.unit = group, name, unit
        self.figure, self.reference, self.goal = figure, reference, goal
        self.reason = reason
        self.figure_range, self.reference_range = figure_range, reference_range
        self.reference_name = reference_name
        self.ratios = ratios

    def ratio(self):
        if isinstance(self.figure, NotMeasured):
            return None
        if self.ratios:
            return statistics.median(self.ratios)
        if not self.reference:
            return None
        return self.figure / self.reference

    def ratio_text(self):
        if self.ratio() is None:
            return ""
        if self.ratios and len(self.ratios) > 1:
            return "%.2f / %.2f / %.2f" % (min(self.ratios), self.ratio(), max(self.ratios))
        return "%.2f" % self.ratio()

    def met(self):
        if self.goal is None or isinstance(self.figure, NotMeasured):
            return None
        kind, limit = self.goal
        if kind == "ratio" and self.reference == 0 and not self.ratios:
            # A reference of nothing (an idle process that used no clock
            # tick) is met only by nothing.
            return self.figure <= 0
        if kind == "ratio":
            return self.ratio() is not None and self.ratio() <= limit
        return self.figure < limit

    def goal_text(self):
        if self.goal is None:
            return ""
        kind, limit = self.goal
        return "<= %.2f x" % limit if kind == "ratio" else "< %s" % format_value(limit, self.unit)

    def to_json(self):
        return {"group": self.group, "name": self.name, "unit": self.unit,
                "figure": None if isinstance(self.figure, NotMeasured) else self.figure,
                "reference": self.reference, "ratio": self.ratio(),
                "pair_ratios": self.ratios, "met": self.met()}


def format_value(value, unit):
    if value is None:
        return ""
    if unit == "s":
        return "%.3f s" % value if value < 10 else "%.1f s" % value
    if unit == "ms":
        return "%.2f ms" % value
    if unit == "us":
        return "%.2f µs" % value
    if unit == "MiB":
        return "%.1f MiB" % value
    if unit == "MB":
        return "%.2f MB" % (value / 1e6)
    if unit == "%":
        return "%.2f %%" % value
    return "%g %s" % (value, unit)


def median_range(values):
    return statistics.median(values), (min(values), max(values))


def pair_ratios(figures, references, value=lambda sample: sample):
    """figure / reference of each pair, in the order the pairs ran."""
    return [value(f) / value(r) for f, r in zip(figures, references) if value(r)]


class Bench:
    def __init__(self, options):
        self.options = options
        self.rows = []
        self.notes = []
        self.bench_dir = os.path.join(TOP, "build", "bench")
        self.work = tempfile.mkdtemp(prefix="tarvolen-bench-", dir="/tmp")
        self.linux = os.path.join(TOP, "build", "bench-linux")
        self.windows = os.path.join(TOP, "build", "bench-windows")
        self.site = None
        self.display = None
        self.helpers = []
        self.scratch_folders = []

    # ------------------------------------------------------- common pieces

    def log(self, text):
        print("bench: " + text, flush=True)

    def pairs(self, figure, reference, reps=None, warmup=None):
        """Runs warm-up pairs, then interleaved pairs; the samples of each."""
        reps = self.options.reps if reps is None else reps
        warmup = self.options.warmup if warmup is None else warmup
        for _ in range(warmup):
            figure()
            reference()
        figures, references = [], []
        for _ in range(reps):
            figures.append(figure())
            references.append(reference())
        return figures, references

    def add_triplet(self, group, name, figures, references, reference_name, goals, detail=None):
        """Rows of wall time, CPU time and peak memory of one pair of programs."""
        for unit, key, label, scale in (("s", "wall", "wall time", 1), ("s", "cpu", "CPU time", 1),
                                        ("MiB", "peak", "peak memory", 1 / 1024)):
            goal = goals.get(key)
            fig, fig_range = median_range([getattr(s, key) * scale for s in figures])
            ref, ref_range = median_range([getattr(s, key) * scale for s in references])
            row = Row(group, "%s: %s" % (name, label), unit, fig, ref, goal,
                      figure_range=fig_range, reference_range=ref_range,
                      reference_name=reference_name,
                      ratios=pair_ratios(figures, references, lambda s: getattr(s, key)))
            if row.met() is False:
                row.reason = detail(key, figures, references) if detail else ""
            self.rows.append(row)

    def start_site(self):
        files = os.path.join(self.work, "files")
        os.makedirs(files, exist_ok=True)
        self.site_log = os.path.join(self.work, "site.log")
        open(self.site_log, "w").close()
        self.site = subprocess.Popen([sys.executable, os.path.join(TOP, "tests/bench/bench_site.py"),
                                      str(self.options.port), files, self.site_log],
                                     start_new_session=True)
        self.site_url = "http://127.0.0.1:%d" % self.options.port
        for _ in range(200):
            if subprocess.call(["curl", "-s", "-o", "/dev/null", self.site_url + "/ping"]) == 0:
                return files
            time.sleep(0.05)
        raise RuntimeError("the bench server did not start on port %d" % self.options.port)

    def site_lines(self):
        with open(self.site_log) as log:
            return [line.rstrip("\n").split(" ", 1) for line in log if " " in line]

    def start_display(self):
        number = self.options.display.lstrip(":")
        xvfb = subprocess.Popen(["Xvfb", ":" + number, "-screen", "0", "1920x1080x24", "-nolisten",
                                 "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                start_new_session=True)
        self.helpers.append(xvfb)
        os.environ["DISPLAY"] = ":" + number
        for _ in range(100):
            if subprocess.call(["xdpyinfo"], stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL) == 0:
                break
            time.sleep(0.05)
        else:
            raise RuntimeError("Xvfb did not start on :%s (busy?)" % number)
        wm = subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              start_new_session=True)
        self.helpers.append(wm)
        for _ in range(100):
            out = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                 capture_output=True, text=True).stdout
            if "window id" in out:
                break
            time.sleep(0.05)
        subprocess.call(["xsetroot", "-solid", "#2b4a6f"])
        self.display = ":" + number

    def private_env(self, name):
        """Per-user folders of one run only, so every start is a first start."""
        home = tempfile.mkdtemp(prefix=name + "-", dir=self.work)
        env = dict(os.environ)
        for variable, sub in (("HOME", ""), ("XDG_DATA_HOME", "data"), ("XDG_CACHE_HOME", "cache"),
                              ("XDG_CONFIG_HOME", "config"), ("TMPDIR", "tmp")):
            path = os.path.join(home, sub)
            os.makedirs(path, exist_ok=True)
            env[variable] = path
        return env, home

    def shipped_linux_program(self):
        return os.path.join(self.bench_dir, "ship", "linux", "xqvantel")

    def copy_shipped_linux_program(self, folder):
        """The shipped program and the screen module it loads from beside it."""
        shutil.copy2(self.shipped_linux_program(), folder)
        shutil.copy2(os.path.join(self.bench_dir, "ship", "linux", "xqvantel-screen.so"), folder)

    def cleanup(self):
        for process in [self.site] + self.helpers[::-1]:
            if process is not None and process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                    process.wait(5)
                except (ProcessLookupError, subprocess.TimeoutExpired):
                    pass
        shutil.rmtree(self.work, ignore_errors=True)
        for folder in self.scratch_folders:
            shutil.rmtree(folder, ignore_errors=True)

    # ------------------------------------------------------------ downloads

    def download_folders(self):
        """(name, folder) of each kind of file system the downloads write to:
        tmpfs (memory) and disk. The files' own writes differ by a factor of
        two between them, so each is a row of its own."""
        folders = []
        if os.path.isdir("/dev/shm") and filesystem_type("/dev/shm") == "tmpfs":
            folders.append(("tmpfs", tempfile.mkdtemp(prefix="tarvolen-bench-", dir="/dev/shm")))
        disk = os.path.join(self.bench_dir, "disk-out")
        os.makedirs(disk, exist_ok=True)
        kind = filesystem_type(disk)
        if kind not in ("tmpfs", "ramfs"):
            folders.append(("disk (%s)" % kind, disk))
        self.scratch_folders += [folder for _, folder in folders]
        return folders

    def bench_downloads(self, files):
        xqfetch = os.path.join(self.linux, "xqfetch")
        folders = self.download_folders()
        out = folders[0][1]

        def fetch(argv_of, name, size, out=out):
            def run():
                dest = os.path.join(out, "f.bin")
                sample = run_measured(argv_of(self.site_url + "/" + name, dest))
                got = os.path.getsize(dest)
                os.remove(dest)
                if got != size:
                    raise RuntimeError("%s: %d bytes of %d" % (name, got, size))
                return sample
            return run

        ours = lambda url, dest: [xqfetch, url, dest]
        curl = lambda url, dest: ["curl", "-s", "-o", dest, url]
        for size_mib in self.options.sizes:
            name = "body-%d.bin" % size_mib
            make_file(os.path.join(files, name), size_mib * MIB)
            for kind, folder in folders:
                self.log("download %d MiB to %s: xqfetch against curl" % (size_mib, kind))
                figures, references = self.pairs(fetch(ours, name, size_mib * MIB, folder),
                                                 fetch(curl, name, size_mib * MIB, folder))
                self.add_triplet("Downloads (Linux)", "%s MiB to %s" % (size_mib, kind), figures,
                                 references, "curl -s -o",
                                 {"wall": ("ratio", 1.1), "cpu": ("ratio", 1.1),
                                  "peak": ("ratio", 1.5)}, cpu_detail)
            os.remove(os.path.join(files, name))

        # A body that trickles in (4 bytes, one each 250 ms): the client
        # waits for it and does not spin.
        def trickle(argv_of):
            def run():
                dest = os.path.join(out, "t.bin")
                sample = run_measured(argv_of(self.site_url + "/bench/trickle", dest))
                os.remove(dest)
                return sample
            return run

        self.log("a trickling body: xqfetch against curl")
        figures, references = self.pairs(trickle(ours), trickle(curl), reps=2, warmup=0)
        cpu = statistics.median(s.cpu for s in figures)
        self.rows.append(Row("Downloads (Linux)", "4 bytes trickling over 1 s: CPU time", "s", cpu,
                             statistics.median(s.cpu for s in references), ("below", 0.05),
                             reason=cpu_detail("cpu", figures, references),
                             reference_name="curl -s -o",
                             ratios=pair_ratios(figures, references, lambda s: s.cpu)))

        count = self.options.files
        small = os.path.join(files, "small")
        os.makedirs(small, exist_ok=True)
        for i in range(count):
            make_file(os.path.join(small, "%d.bin" % i), 4096)

        def many(argv_of):
            def run():
                samples = []
                for i in range(count):
                    samples.append(fetch(argv_of, "small/%d.bin" % i, 4096)())
                return summed(samples)
            return run

        self.log("%d files of 4 KiB, one process each: xqfetch against curl" % count)
        figures, references = self.pairs(many(ours), many(curl), reps=self.options.file_reps,
                                         warmup=min(1, self.options.warmup))
        self.add_triplet("Downloads (Linux)", "%d files of 4 KiB" % count, figures, references,
                         "curl -s -o", {"wall": ("ratio", 1.1), "cpu": ("ratio", 1.1),
                                        "peak": ("ratio", 1.5)}, cpu_detail)
        shutil.rmtree(small)

    def bench_wine_downloads(self, files):
        exe = os.path.join(self.windows, "xqfetch.exe")
        loader = "/usr/lib/wine/wine64"
        if not os.path.exists(loader):
            loader = shutil.which("wine64") or shutil.which("wine")
        if not os.path.exists(exe) or loader is None:
            self.rows.append(Row("Downloads (Windows build under Wine, indication)", "xqfetch.exe",
                                 "s", NotMeasured("no Windows build or no Wine")))
            return
        env = dict(os.environ, WINEDEBUG="-all", WINEPREFIX=os.path.join(self.work, "wine"),
                   WINEDLLOVERRIDES="mshtml=d;winemenubuilder.exe=d")
        env.pop("DISPLAY", None)
        subprocess.call([loader, "wineboot", "-i"], env=env, stdout=subprocess.DEVNULL,
                        stderr=subprocess.DEVNULL)
        # A server that stays, so each run pays for the program, not for
        # starting Wine's server.
        server = os.path.join(os.path.dirname(loader), "wineserver")
        persistent = subprocess.Popen([server, "-p", "-f"], env=env, start_new_session=True,
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.helpers.append(persistent)
        out = os.path.join(self.work, "out")
        os.makedirs(out, exist_ok=True)
        xqfetch = os.path.join(self.linux, "xqfetch")
        for size_mib in self.options.wine_sizes:
            name = "wine-%d.bin" % size_mib
            make_file(os.path.join(files, name), size_mib * MIB)
            url = self.site_url + "/" + name
            dest = os.path.join(out, "w.bin")

            def windows():
                sample = run_measured([loader, exe, url, "Z:" + dest.replace("/", "\\")], env=env)
                os.remove(dest)
                return sample

            def linux():
                sample = run_measured([xqfetch, url, dest])
                os.remove(dest)
                return sample

            self.log("download %d MiB: xqfetch.exe under Wine against the Linux xqfetch" % size_mib)
            figures, references = self.pairs(windows, linux)
            self.add_triplet("Downloads (Windows build under Wine, indication)",
                             "%d MiB" % size_mib, figures, references, "Linux xqfetch", {})
            os.remove(os.path.join(files, name))

    # ---------------------------------------------------- the devsite itself

    def bench_devsite(self, files):
        """curl on the devsite's files and generated bodies against curl on the
        bench server, and the devsite's own memory while it serves."""
        devsite = os.path.join(self.linux, "devsite")
        size_mib = self.options.devsite_size
        name = "devsite-%d.bin" % size_mib
        make_file(os.path.join(files, name), size_mib * MIB)
        routes = os.path.join(self.work, "routes.txt")
        with open(routes, "w") as out:
            out.write("/generated size=%d\n" % (size_mib * MIB))
        log = os.path.join(self.work, "devsite.out")
        with open(log, "w") as out:
            site = subprocess.Popen([devsite, "--port", "0", "--files", files, "--routes", routes],
                                    stdout=out, stderr=subprocess.STDOUT, start_new_session=True)
        try:
            port = None
            for _ in range(100):
                with open(log) as text:
                    words = text.read().split()
                port = next((w for w in words if w.isdigit()), None)
                if port:
                    break
                time.sleep(0.05)
            if port is None:
                raise RuntimeError("the devsite printed no port")
            dest = os.path.join(self.work, "d.bin")

            def curl_of(url):
                def run():
                    before = tree_cpu(site.pid).get(site.pid, ("", 0.0, 0))[1]
                    sample = run_measured(["curl", "-s", "-o", dest, url])
                    after = tree_cpu(site.pid).get(site.pid, ("", 0.0, 0))[1]
                    sample.extra["server_cpu"] = after - before
                    sample.extra["server_rss"] = resident_kib(site.pid)
                    os.remove(dest)
                    return sample
                return run

            for label, path in (("file", "/" + name), ("generated body", "/generated")):
                self.log("devsite %s of %d MiB against the bench server" % (label, size_mib))
                figures, references = self.pairs(
                    curl_of("http://127.0.0.1:%s%s" % (port, path)),
                    curl_of(self.site_url + "/" + name))
                fig, fig_range = median_range([s.wall for s in figures])
                ref, ref_range = median_range([s.wall for s in references])
                row = Row("Devsite", "%s of %d MiB through curl: wall time" % (label, size_mib), "s",
                          fig, ref, ("ratio", 1.1), figure_range=fig_range,
                          reference_range=ref_range, reference_name="bench server (sendfile)",
                          ratios=pair_ratios(figures, references, lambda s: s.wall))
                if row.met() is False:
                    row.reason = "devsite CPU %.2f s per download" % statistics.median(
                        s.extra["server_cpu"] for s in figures)
                self.rows.append(row)
                self.rows.append(Row("Devsite", "%s of %d MiB: devsite resident after it" %
                                     (label, size_mib), "MiB",
                                     max(s.extra["server_rss"] for s in figures) / 1024, None,
                                     ("below", 64)))
        finally:
            stop_tree(site)
            os.remove(os.path.join(files, name))

    # ------------------------------------------------------------ report mode

    def bench_report_mode(self):
        program = self.shipped_linux_program()
        urls = []

        def launcher():
            env, home = self.private_env("report")
            folder = os.path.join(home, "program")
            os.makedirs(folder)
            self.copy_shipped_linux_program(folder)
            before = len(self.site_lines())
            sample = run_measured([os.path.join(folder, "xqvantel"), "/setupsucc"], cwd=folder,
                                  env=env)
            lines = self.site_lines()[before:]
            stats = [path for _, path in lines if "istat" in path]
            if not stats:
                raise RuntimeError("report mode sent no statistics request")
            urls.append(self.site_url + stats[-1])
            shutil.rmtree(home)
            return sample

        def curl():
            return run_measured(["curl", "-s", "-o", "/dev/null", urls[-1]])

        self.log("report mode (/setupsucc) against curl of the same address")
        figures, references = self.pairs(launcher, curl)
        self.add_triplet("Report mode", "/setupsucc", figures, references, "curl of the same address",
                         {"wall": ("ratio", 3.0)}, cpu_detail)
        # The floor: the same shared libraries loaded, nothing run.
        floor = os.path.join(self.linux, "bench", "libraries_only")
        floors, _ = self.pairs(lambda: run_measured([floor]), curl)
        floor_wall = statistics.median(s.wall for s in floors)
        floor_peak = statistics.median(s.peak for s in floors) / 1024
        self.add_triplet("Report mode", "the program's libraries alone (start, exit)", floors,
                         references, "curl of the same address", {})
        peak = statistics.median(s.peak for s in figures) / 1024
        row = Row("Report mode", "/setupsucc: peak memory, absolute", "MiB", peak, None,
                  ("below", 20))
        why = ("loading the program's %d shared libraries alone takes "
               "%.3f s and %.1f MiB (row above), against curl's %.3f s and %.1f MiB" % (
                   count_libraries(program), floor_wall, floor_peak,
                   statistics.median(s.wall for s in references),
                   statistics.median(s.peak for s in references) / 1024))
        if row.met() is False:
            row.reason = why
        self.rows.append(row)
        for existing in self.rows:
            if existing.group == "Report mode" and existing.name == "/setupsucc: wall time" and \
                    existing.met() is False:
                existing.reason = why + "; " + existing.reason

    # ----------------------------------------------------- machine identifier

    def bench_machine_info(self):
        machine_info = os.path.join(self.linux, "machine-info")
        for target in self.options.process_counts:
            sleepers = None
            now = count_processes()
            if target > now:
                sleepers = spawn_sleepers(target - now)
            try:
                count = count_processes()
                self.log("machine-info against ps -e at %d processes" % count)
                figures, references = self.pairs(lambda: run_measured([machine_info]),
                                                 lambda: run_measured(["ps", "-e"]))
                self.add_triplet("Machine identifier", "%d processes" % count, figures, references,
                                 "ps -e", {"wall": ("ratio", 1.1), "cpu": ("ratio", 1.1)},
                                 cpu_detail)
            finally:
                if sleepers is not None:
                    stop_tree(sleepers)

    # ------------------------------------------------------------ program size

    def bench_sizes(self, previous):
        previous_rows = {(r["group"], r["name"]): r for r in previous.get("rows", [])}
        ship = os.path.join(self.bench_dir, "ship")
        entries = [("Linux program, shipped", os.path.join(ship, "linux", "xqvantel"), None),
                   ("Linux program, built (with debug information)",
                    os.path.join(self.linux, "xqvantel"), None),
                   ("Linux screen module, shipped",
                    os.path.join(ship, "linux", "xqvantel-screen.so"), None),
                   ("Linux screen module, built (with debug information)",
                    os.path.join(self.linux, "xqvantel-screen.so"), None),
                   ("Windows exe, shipped", os.path.join(ship, "windows", "XqVantel.exe"),
                    ("below", 3e6)),
                   ("Windows exe, built", os.path.join(self.windows, "XqVantel.exe"), None)]
        for name, path, goal in entries:
            if not os.path.exists(path):
                self.rows.append(Row("Program size", name, "MB", NotMeasured("not built")))
                continue
            size = os.path.getsize(path)
            old = previous_rows.get(("Program size", name), {}).get("figure")
            self.rows.append(Row("Program size", name, "MB", size, old, goal,
                                 reference_name="previous report" if old else
                                 "no previous report"))

    # ------------------------------------------------------------ login screen

    def start_watcher(self, maps_file):
        """x11_map_watch writing to maps_file, once it watches."""
        with open(maps_file, "w") as maps_out:
            watcher = subprocess.Popen([os.path.join(self.linux, "tests", "x11_map_watch")],
                                       stdout=maps_out, stderr=subprocess.DEVNULL,
                                       start_new_session=True)
        for _ in range(200):
            with open(maps_file) as maps:
                if "ready" in maps.read():
                    break
            time.sleep(0.01)
        return watcher

    def login_run(self, kind, idle_seconds=0):
        """One start: seconds to the page shown, PSS once settled, idle CPU."""
        env, home = self.private_env(kind)
        if kind == "launcher":
            folder = os.path.join(home, "program")
            os.makedirs(folder)
            self.copy_shipped_linux_program(folder)
            argv, cwd, title, windows = [os.path.join(folder, "xqvantel")], folder, "Tarvolen", 2
        else:
            argv = [os.path.join(self.linux, "bench", "bare_webkit_window"),
                    self.site_url + "/controller/client.php?bench=reference"]
            cwd, title, windows = home, "bench reference", 1
        maps_file = os.path.join(home, "maps.txt")
        watcher = self.start_watcher(maps_file)
        before = len(self.site_lines())
        start = time.monotonic()
        process = subprocess.Popen(argv, cwd=cwd, env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, start_new_session=True)
        try:
            loaded = mapped = None
            deadline = start + 60
            while time.monotonic() < deadline and (loaded is None or mapped is None):
                time.sleep(0.01)
                if loaded is None:
                    for when, path in self.site_lines()[before:]:
                        if path.startswith("/bench/loaded"):
                            loaded = float(when)
                if mapped is None:
                    seen = {}
                    for when, window in read_maps(maps_file, title):
                        seen.setdefault(window, when)
                    if len(seen) >= windows:
                        mapped = sorted(seen.values())[windows - 1]
                if process.poll() is not None:
                    raise RuntimeError("%s ended early" % kind)
            if loaded is None or mapped is None:
                raise RuntimeError("%s: the page was not shown within 60 s (loaded %s, mapped %s)" %
                                   (kind, loaded, mapped))
            shown = max(loaded, mapped) - start
            requested = next(float(when) for when, path in self.site_lines()[before:]
                             if path.startswith("/controller/client.php"))
            time.sleep(self.options.settle)
            pss, parts = tree_pss(process.pid)
            sample = Sample(shown, 0, 0, extra={"pss": pss, "parts": parts,
                                                "requested": requested - start,
                                                "loaded": loaded - start, "mapped": mapped - start})
            if idle_seconds > 0:
                sample.extra["idle"], sample.extra["wakeups"] = idle_cpu(process.pid,
                                                                         idle_seconds)
            return sample
        finally:
            stop_tree(process)
            stop_tree(watcher)
            shutil.rmtree(home, ignore_errors=True)

    def bench_login(self):
        self.log("login page shown: the launcher against a bare WebKitGTK window")
        figures, references = self.pairs(lambda: self.login_run("launcher"),
                                         lambda: self.login_run("reference"),
                                         reps=self.options.gui_reps)
        fig, fig_range = median_range([s.wall for s in figures])
        ref, ref_range = median_range([s.wall for s in references])
        row = Row("Login screen", "start to login page shown", "s", fig, ref, ("ratio", 1.00),
                  figure_range=fig_range, reference_range=ref_range,
                  reference_name="bare WebKitGTK window",
                  ratios=pair_ratios(figures, references, lambda s: s.wall))
        if row.met() is False:
            row.reason = ("launcher: page requested at %.3f s, load finished at %.3f s, both "
                          "windows mapped at %.3f s; reference: %.3f s, %.3f s and %.3f s "
                          "(medians)" % tuple(statistics.median(s.extra[key] for s in samples)
                                              for samples in (figures, references)
                                              for key in ("requested", "loaded", "mapped")))
        self.rows.append(row)
        self.add_step_rows("Login screen", "start", figures, references,
                           (("requested", "the page's request"), ("loaded", "the page's load event"),
                            ("mapped", "the windows mapped")), "bare WebKitGTK window")
        fig, fig_range = median_range([s.extra["pss"] / 1024 for s in figures])
        ref, ref_range = median_range([s.extra["pss"] / 1024 for s in references])
        row = Row("Login screen", "memory on the login screen (PSS of the process tree)", "MiB",
                  fig, ref, ("ratio", 1.00), figure_range=fig_range, reference_range=ref_range,
                  reference_name="bare WebKitGTK window",
                  ratios=pair_ratios(figures, references, lambda s: s.extra["pss"]))
        row.reason = "launcher: %s; reference: %s" % (parts_text(figures[-1].extra["parts"]),
                                                     parts_text(references[-1].extra["parts"]))
        if row.met() is not False:
            self.notes.append("Login screen memory by process: " + row.reason)
            row.reason = ""
        self.rows.append(row)

        self.log("idle CPU on the login screen over %d s" % self.options.idle_seconds)
        ours = self.login_run("launcher", self.options.idle_seconds)
        theirs = self.login_run("reference", self.options.idle_seconds)
        row = Row("Idle CPU", "login screen, %d s" % self.options.idle_seconds, "%",
                  ours.extra["idle"], theirs.extra["idle"], ("ratio", 1.00),
                  reference_name="bare WebKitGTK window")
        row.reason = "wake-ups per second and CPU by process: " + wakeups_text(
            ours.extra["wakeups"])
        if row.met() is not False:
            self.notes.append("Idle login screen, " + row.reason)
            row.reason = ""
        self.rows.append(row)

    # ------------------------------------------------------------ game window

    def site_get(self, path):
        subprocess.run(["curl", "-s", "-o", "/dev/null", self.site_url + path], check=True)

    def wait_for(self, condition, seconds, what, process=None):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            value = condition()
            if value is not None:
                return value
            if process is not None and process.poll() is not None:
                raise RuntimeError("ended early, waiting for %s" % what)
            time.sleep(0.01)
        raise RuntimeError("no %s within %d s" % (what, seconds))

    def beacon_time(self, before, name):
        for when, path in self.site_lines()[before:]:
            if path.startswith(name):
                return float(when)
        return None

    def hide_in_tray(self, kind, process, game_frame, maps_file):
        """The launcher: a tray host on the display, then a click on the game
        window's tray button; the reference: its window unmapped. Returns once
        the window is unmapped (which the launcher does only when its icon
        was added: without one it minimises)."""
        client = client_window(game_frame)
        if kind == "launcher":
            tray = subprocess.Popen(["trayer", "--edge", "bottom", "--align", "right",
                                     "--widthtype", "request", "--height", "24",
                                     "--SetDockType", "true", "--SetPartialStrut", "false"],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                    start_new_session=True)
            self.helpers.append(tray)
            # trayer owns the tray selection once its panel is mapped.
            self.wait_for(lambda: True if "panel" in open(maps_file).read() else None, 10,
                          "trayer's panel")
            time.sleep(0.5)
            geometry = window_geometry(game_frame)
            # The title bar's buttons from the right edge: close 27, maximise
            # 27, minimise 28, then the tray button, 27 wide, at the top.
            x = geometry["x"] + geometry["width"] - 27 - 27 - 28 - 14
            y = geometry["y"] + 10
            subprocess.run(["xdotool", "mousemove", str(x), str(y)], check=True)
            time.sleep(0.3)
            subprocess.run(["xdotool", "click", "1"], check=True)
        if kind != "launcher":
            subprocess.run(["xdotool", "windowunmap", client], check=True)
        self.wait_for(lambda: True if not window_mapped(client) else None, 10,
                      "%s window unmapped" % kind, process)
        # Minimised (no tray icon taken) is unmapped too, but iconic.
        state = subprocess.run(["xprop", "-id", client, "WM_STATE"], capture_output=True,
                               text=True).stdout
        if "Iconic" in state:
            raise RuntimeError("%s: the window was minimised, not hidden in the tray" % kind)

    def game_run(self, kind, idle_seconds=0):
        """One start with the login page following its enter link by itself:
        seconds from that navigation to the game page shown (its load event
        and the window it shows in mapped), PSS in the game once settled, and
        idle CPU in the game and hidden in the tray. kind: "launcher",
        "reference" (the bare window opening the link in a new window) or
        "same-view" (the bare window following the link itself)."""
        env, home = self.private_env("game-" + kind)
        if kind == "launcher":
            folder = os.path.join(home, "program")
            os.makedirs(folder)
            self.copy_shipped_linux_program(folder)
            argv, cwd, title = [os.path.join(folder, "xqvantel")], folder, "Tarvolen"
        else:
            argv = [os.path.join(self.linux, "bench", "bare_webkit_window"),
                    self.site_url + "/controller/client.php?bench=" + kind]
            if kind == "reference":
                argv.insert(1, "--new-window")
            cwd, title = home, "bench reference"
        maps_file = os.path.join(home, "maps.txt")
        watcher = self.start_watcher(maps_file)
        before = len(self.site_lines())
        process = subprocess.Popen(argv, cwd=cwd, env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, start_new_session=True)
        try:
            entering = self.wait_for(lambda: self.beacon_time(before, "/bench/entering"), 60,
                                     "enter-game navigation", process)
            loaded = self.wait_for(lambda: self.beacon_time(before, "/bench/game-loaded"), 60,
                                   "game page load", process)
            if kind != "same-view":
                # The game window: a window of the program's title mapped
                # after the navigation began, not one of the login screen's.
                def game_window():
                    maps = read_maps(maps_file, title)
                    earlier = {w for when, w in maps if when < entering}
                    later = [(when, w) for when, w in maps if when >= entering and w not in earlier]
                    return later[0] if later else None
                mapped, frame = self.wait_for(game_window, 60, "game window mapped", process)
            else:
                mapped, frame = read_maps(maps_file, title)[0]
            shown = max(loaded, mapped) - entering
            requested = self.beacon_time(before, "/controller/enter.php")
            time.sleep(self.options.settle)
            pss, parts = tree_pss(process.pid)
            sample = Sample(shown, 0, 0, extra={"pss": pss, "parts": parts,
                                                "requested": requested - entering,
                                                "loaded": loaded - entering,
                                                "mapped": mapped - entering})
            if idle_seconds > 0:
                sample.extra["idle"], sample.extra["wakeups"] = idle_cpu(process.pid,
                                                                         idle_seconds)
                self.hide_in_tray(kind, process, frame, maps_file)
                time.sleep(self.options.settle)
                sample.extra["tray_idle"], sample.extra["tray_wakeups"] = idle_cpu(
                    process.pid, idle_seconds)
            return sample
        finally:
            stop_tree(process)
            stop_tree(watcher)
            for helper in [h for h in self.helpers if h.args[0] == "trayer"]:
                stop_tree(helper)
                self.helpers.remove(helper)
            shutil.rmtree(home, ignore_errors=True)

    def bench_game(self):
        self.site_get("/bench/auto-enter?1")
        try:
            self.log("enter-game to game page shown: the launcher against a bare WebKitGTK "
                     "window following the same link in a new window, and in its own view")
            for _ in range(self.options.warmup):
                for kind in ("launcher", "reference", "same-view"):
                    self.game_run(kind)
            figures, references, same_view = [], [], []
            for _ in range(self.options.gui_reps):
                figures.append(self.game_run("launcher"))
                references.append(self.game_run("reference"))
                same_view.append(self.game_run("same-view"))
            self.add_game_rows(figures, references, same_view)
            self.log("idle CPU in the game and hidden in the tray over %d s each" %
                     self.options.idle_seconds)
            ours = self.game_run("launcher", self.options.idle_seconds)
            theirs = self.game_run("reference", self.options.idle_seconds)
            for state, key in (("in the game", "idle"), ("hidden in the tray", "tray_idle")):
                row = Row("Idle CPU", "%s, %d s" % (state, self.options.idle_seconds), "%",
                          ours.extra[key], theirs.extra[key], ("ratio", 1.00),
                          reference_name="bare WebKitGTK window" +
                          (" (unmapped)" if key == "tray_idle" else ""))
                row.reason = "wake-ups per second and CPU by process: " + wakeups_text(
                    ours.extra[key.replace("idle", "wakeups")])
                if row.met() is not False:
                    self.notes.append("Idle %s, %s" % (state, row.reason))
                    row.reason = ""
                self.rows.append(row)
        finally:
            self.site_get("/bench/auto-enter?0")

    def add_step_rows(self, group, start, figures, references, steps, reference_name):
        """Indication rows of the steps a shown page is made of, each pair's
        launcher against the reference run beside it."""
        for key, label in steps:
            fig, fig_range = median_range([s.extra[key] for s in figures])
            ref, ref_range = median_range([s.extra[key] for s in references])
            self.rows.append(Row(group, "%s to %s (indication)" % (start, label), "s", fig, ref,
                                 figure_range=fig_range, reference_range=ref_range,
                                 reference_name=reference_name,
                                 ratios=pair_ratios(figures, references,
                                                    lambda sample: sample.extra[key])))

    def add_game_rows(self, figures, references, same_view):
        fig, fig_range = median_range([s.wall for s in figures])
        ref, ref_range = median_range([s.wall for s in references])
        row = Row("Game window", "enter-game to game page shown", "s", fig, ref, ("ratio", 1.00),
                  figure_range=fig_range, reference_range=ref_range,
                  reference_name="bare WebKitGTK window opening the link in a new window",
                  ratios=pair_ratios(figures, references, lambda s: s.wall))
        why = ("launcher: game page requested at %.3f s, loaded at %.3f s, game window mapped "
               "at %.3f s; reference: %.3f s, %.3f s and %.3f s (medians, from the navigation)" %
               tuple(statistics.median(s.extra[key] for s in samples)
                     for samples in (figures, references)
                     for key in ("requested", "loaded", "mapped")))
        if row.met() is False:
            # The request leaves once the program has built the window and
            # view it loads in; the rest is the engine's.
            row.reason = why + ("; the launcher's share is the time to the request, which "
                                "the engine sends once the game window and its view are built")
        else:
            self.notes.append("Enter-game, " + why)
        self.rows.append(row)
        self.add_step_rows("Game window", "enter-game", figures, references,
                           (("requested", "the game page's request"),
                            ("mapped", "the game window mapped")),
                           "bare WebKitGTK window opening the link in a new window")
        ref, ref_range = median_range([s.wall for s in same_view])
        self.rows.append(Row("Game window", "enter-game to game page shown, against a navigation "
                             "in the same view (indication)", "s", fig, ref,
                             figure_range=fig_range, reference_range=ref_range,
                             reference_name="bare WebKitGTK window following the link itself",
                             ratios=pair_ratios(figures, same_view, lambda s: s.wall)))
        fig, fig_range = median_range([s.extra["pss"] / 1024 for s in figures])
        ref, ref_range = median_range([s.extra["pss"] / 1024 for s in references])
        row = Row("Game window", "memory in the game (PSS of the process tree)", "MiB", fig, ref,
                  ("ratio", 1.00), figure_range=fig_range, reference_range=ref_range,
                  reference_name="bare WebKitGTK window",
                  ratios=pair_ratios(figures, references, lambda s: s.extra["pss"]))
        row.reason = "launcher: %s; reference: %s" % (parts_text(figures[-1].extra["parts"]),
                                                     parts_text(references[-1].extra["parts"]))
        if row.met() is not False:
            self.notes.append("Game memory by process: " + row.reason)
            row.reason = ""
        self.rows.append(row)

    # --------------------------------------------- rounds in and out of the game

    def ui_memory(self, pid, stderr_path):
        """The UI process's anonymous resident KiB and its allocator's bytes in
        use and taken from the system (glibc's malloc_stats, called through
        gdb on the shipped program, which has no hook of its own; it writes
        to the program's standard error)."""
        anonymous = 0
        with open("/proc/%d/status" % pid) as status:
            for line in status:
                if line.startswith("RssAnon:"):
                    anonymous = int(line.split()[1])
        subprocess.run(["gdb", "-nx", "-batch", "-p", str(pid), "-iex", "set auto-solib-add off",
                        "-ex", "sharedlibrary libc.so", "-ex", "call (void)malloc_stats()",
                        "-ex", "detach"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=120)
        with open(stderr_path) as text:
            lines = text.read().splitlines()
        total = max(i for i, line in enumerate(lines) if line.startswith("Total (incl. mmap)"))
        figures = {}
        for line in lines[total + 1:total + 3]:
            name, _, value = line.partition("=")
            figures[name.strip()] = int(value)
        return {"anonymous": anonymous, "in_use": figures["in use bytes"] / 1024,
                "system": figures["system bytes"] / 1024}

    def bench_rounds(self):
        """Rounds of entering the game and going back to the login screen in
        one run (the pages do both by themselves): the UI process's memory
        after rounds 1, 10, 20 and the last, sampled on the login screen
        while it waits to enter again."""
        rounds = self.options.rounds
        if shutil.which("gdb") is None:
            self.rows.append(Row("Game window", "%d rounds of entering and leaving" % rounds,
                                 "MiB", NotMeasured("gdb is not installed")))
            return
        checkpoints = sorted({1, 10, 20, rounds} & set(range(1, rounds + 1)))
        env, home = self.private_env("rounds")
        folder = os.path.join(home, "program")
        os.makedirs(folder)
        self.copy_shipped_linux_program(folder)
        stderr_path = os.path.join(home, "stderr.txt")
        self.site_get("/bench/auto-enter?1")
        self.site_get("/bench/auto-return?1")
        before = len(self.site_lines())
        with open(stderr_path, "w") as errors:
            process = subprocess.Popen([os.path.join(folder, "xqvantel")], cwd=folder, env=env,
                                       stdout=subprocess.DEVNULL, stderr=errors,
                                       start_new_session=True)
        samples = {}
        try:
            self.log("%d rounds of entering the game and going back to the login screen" % rounds)

            def login_loads():
                return sum(1 for _, path in self.site_lines()[before:]
                           if path.startswith("/bench/loaded"))

            for n in range(1, rounds + 1):
                # Round n ends with the login page loaded for the (n + 1)th time.
                self.wait_for(lambda: True if login_loads() > n else None, 60,
                              "the login page after round %d" % n, process)
                if n in checkpoints:
                    # The game window goes at the loop's next message.
                    time.sleep(0.5)
                    samples[n] = self.ui_memory(process.pid, stderr_path)
        finally:
            stop_tree(process)
            self.site_get("/bench/auto-return?0")
            self.site_get("/bench/auto-enter?0")
            shutil.rmtree(home, ignore_errors=True)
        first, last = samples[checkpoints[0]], samples[checkpoints[-1]]
        values = lambda key: " / ".join("%.1f" % (samples[n][key] / 1024) for n in checkpoints)
        detail = ("after rounds %s: allocator in use %s MiB, taken from the system %s MiB; "
                  "anonymous resident %s MiB" % (" / ".join(map(str, checkpoints)),
                                                  values("in_use"), values("system"),
                                                  values("anonymous")))
        row = Row("Game window", "%d rounds of entering and leaving: UI process's allocator, "
                  "growth after round 1" % rounds, "MiB",
                  (last["in_use"] - first["in_use"]) / 1024, None, ("below", 1.0))
        row.reason = detail
        self.rows.append(row)
        self.rows.append(Row("Game window", "%d rounds of entering and leaving: UI process's "
                             "anonymous resident memory, growth after round 1 (indication)" %
                             rounds, "MiB", (last["anonymous"] - first["anonymous"]) / 1024))
        self.notes.append("Rounds of entering and leaving the game, " + detail)

    # ------------------------------------------------------- core hot paths

    def bench_core(self, previous):
        program = os.path.join(self.linux, "bench", "core_benchmarks")
        if not os.path.exists(program):
            self.notes.append("Core benchmarks: Google Benchmark not found, not built.")
            return
        self.log("core hot paths (Google Benchmark)")
        output = subprocess.run([program, "--benchmark_format=json",
                                 "--benchmark_repetitions=%d" % max(self.options.reps, 2),
                                 "--benchmark_min_time=%s" % self.options.core_min_time],
                                capture_output=True, text=True, check=True).stdout
        results = json.loads(output)["benchmarks"]
        previous_rows = {(r["group"], r["name"]): r for r in previous.get("rows", [])}
        for result in results:
            if result.get("aggregate_name") != "median":
                continue
            name = result["run_name"]
            unit = result["time_unit"]
            scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3}[unit]
            value = result["real_time"] * scale
            old = previous_rows.get(("Core hot paths", name), {}).get("figure")
            self.rows.append(Row("Core hot paths", name, "us", value, old,
                                 reference_name="previous report" if old else
                                 "no previous report"))

    # ----------------------------------------------------------------- report

    def write_report(self, previous_found):
        os.makedirs(self.bench_dir, exist_ok=True)
        machine = "%d cores (%s), %s" % (os.cpu_count(), cpu_model(),
                                         time.strftime("%Y-%m-%d %H:%M UTC", time.gmtime()))
        load = "load average %.2f at the start, %.2f at the end" % (
            getattr(self, "load_at_start", os.getloadavg())[0], os.getloadavg()[0])
        kind = ("**quick run: %d pairs everywhere, %d s of idle CPU; not a full run**" % (
            self.options.reps, self.options.idle_seconds) if self.options.quick else "full run")
        if self.options.only:
            kind += " of the groups %s only" % self.options.only
        lines = ["# Benchmark report", "",
                 "Machine: %s; %s. %s. Each figure is the median of %d interleaved pairs "
                 "(%d for the login screen and the game window) after %d warm-up pair(s), its "
                 "range min to max; the ratio is taken pair by pair (figure / the reference run "
                 "beside it): min / median / max of those, and the goal is judged on their "
                 "median." % (machine, load, kind, self.options.reps, self.options.gui_reps,
                              self.options.warmup),
                 "", "| Group | Figure | Measured (range) | Reference (range) | "
                 "Ratio (pairs: min / median / max) | Goal | Met |",
                 "|---|---|---|---|---|---|---|"]
        for row in self.rows:
            if isinstance(row.figure, NotMeasured):
                lines.append("| %s | %s | not measured: %s | | | %s | |" % (
                    row.group, row.name, row.figure.reason, row.goal_text()))
                continue
            figure = format_value(row.figure, row.unit)
            if row.figure_range:
                figure += " (%s–%s)" % tuple(format_value(v, row.unit) for v in row.figure_range)
            reference = ""
            if row.reference is not None:
                reference = format_value(row.reference, row.unit)
                if row.reference_range:
                    reference += " (%s–%s)" % tuple(format_value(v, row.unit)
                                                    for v in row.reference_range)
            if row.reference_name:
                reference = (reference + " " if reference else "") + row.reference_name
            ratio = row.ratio_text()
            met = {True: "yes", False: "**no**", None: ""}[row.met()]
            lines.append("| %s | %s | %s | %s | %s | %s | %s |" % (
                row.group, row.name, figure, reference, ratio, row.goal_text(), met))
        unmet = [row for row in self.rows if row.met() is False]
        if unmet:
            lines += ["", "## Goals not met, and why (measured)", ""]
            for row in unmet:
                lines.append("- %s, %s: %s" % (row.group, row.name, row.reason or "see above"))
        if self.notes:
            lines += ["", "## Notes", ""] + ["- " + note for note in self.notes]
        lines += ["", "Chart: report.png. Previous report: %s." % (
            "found, its figures are the references of the size and core rows" if previous_found
            else "none")]
        with open(os.path.join(self.bench_dir, "report.md"), "w") as out:
            out.write("\n".join(lines) + "\n")
        with open(os.path.join(self.bench_dir, "report.json"), "w") as out:
            json.dump({"machine": machine, "load": load, "quick": self.options.quick,
                       "pairs": self.options.reps, "gui_pairs": self.options.gui_reps,
                       "rows": [row.to_json() for row in self.rows]}, out, indent=1)
        draw_chart(self.rows, os.path.join(self.bench_dir, "report.png"), machine)
        print("\n".join(lines))


def cpu_detail(key, figures, references):
    """Where the time of the slower side went: user and system CPU, switches."""
    def describe(samples):
        return "user %.3f s, system %.3f s, %d context switches, peak %.1f MiB" % (
            statistics.median(s.user for s in samples), statistics.median(s.system for s in samples),
            statistics.median(s.switches for s in samples),
            statistics.median(s.peak for s in samples) / 1024)
    return "ours: %s; reference: %s" % (describe(figures), describe(references))


def parts_text(parts):
    merged = {}
    for name, kib in parts:
        merged[name] = merged.get(name, 0) + kib
    return ", ".join("%s %.0f MiB" % (name, kib / 1024) for name, kib in
                     sorted(merged.items(), key=lambda item: -item[1]))


def idle_cpu(root, seconds):
    """CPU of the process tree over seconds, % of one core; and per process
    (name, context switches per second, % of one core), most wake-ups first."""
    first = tree_cpu(root)
    time.sleep(seconds)
    last = tree_cpu(root)
    # Counted in whole clock ticks: a sum of per-process seconds would round
    # differently for the same ticks spread over other processes, and an
    # idle figure equal to its reference would come out just above it.
    ticks = sum(round((last[p][1] - first[p][1]) * CLOCK_TICKS) for p in last if p in first)
    used = ticks / CLOCK_TICKS
    wakeups = sorted(((last[p][0], (last[p][2] - first[p][2]) / seconds,
                       (last[p][1] - first[p][1]) / seconds * 100) for p in last if p in first),
                     key=lambda item: -item[1])
    return used / seconds * 100, wakeups


def wakeups_text(wakeups):
    return ", ".join("%s %.1f/s %.2f %%" % item for item in wakeups)


def read_maps(maps_file, title):
    """(seconds, window) of each mapping of a window titled title, in order."""
    found = []
    with open(maps_file) as maps:
        for line in maps:
            parts = line.rstrip("\n").split(" ", 2)
            if len(parts) == 3 and parts[2] == title:
                found.append((float(parts[0]), parts[1]))
    return found


def window_geometry(window):
    """Absolute position and size of an X window, from xwininfo."""
    text = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True,
                          check=True).stdout
    keys = {"Absolute upper-left X": "x", "Absolute upper-left Y": "y", "Width": "width",
            "Height": "height"}
    geometry = {}
    for line in text.splitlines():
        name, _, value = line.strip().partition(":")
        if name in keys:
            geometry[keys[name]] = int(value)
    return geometry


def client_window(frame):
    """The innermost window of a window manager's frame that has a name."""
    text = subprocess.run(["xwininfo", "-tree", "-id", frame], capture_output=True, text=True,
                          check=True).stdout
    client = frame
    for line in text.splitlines():
        words = line.split()
        if words and words[0].startswith("0x") and '"' in line and "(has no name)" not in line:
            client = words[0]
    return client


def window_mapped(window):
    text = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True).stdout
    return "IsViewable" in text or "IsUnviewable" in text


def resident_kib(pid):
    try:
        with open("/proc/%d/status" % pid) as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def filesystem_type(path):
    return subprocess.run(["stat", "-f", "-c", "%T", path], capture_output=True,
                          text=True).stdout.strip() or "unknown"


def count_libraries(program):
    output = subprocess.run(["ldd", program], capture_output=True, text=True).stdout
    return sum(1 for line in output.splitlines() if "=>" in line)


def make_file(path, size):
    if os.path.exists(path) and os.path.getsize(path) == size:
        return
    block = os.urandom(min(size, 4 * MIB))
    with open(path, "wb") as out:
        left = size
        while left > 0:
            out.write(block[:min(left, len(block))])
            left -= min(left, len(block))


def count_processes():
    return sum(1 for entry in os.listdir("/proc") if entry.isdigit())


def spawn_sleepers(count):
    """count sleeping processes in one process group, ready when it returns."""
    ready_read, ready_write = os.pipe()
    code = ("import os, signal, sys\n"
            "n, fd = int(sys.argv[1]), int(sys.argv[2])\n"
            "for _ in range(n - 1):\n"
            "    if os.fork() == 0:\n"
            "        os.close(fd)\n"
            "        signal.pause()\n"
            "        os._exit(0)\n"
            "os.write(fd, b'r')\n"
            "os.close(fd)\n"
            "signal.pause()\n")
    process = subprocess.Popen([sys.executable, "-c", code, str(count), str(ready_write)],
                               pass_fds=(ready_write,), start_new_session=True)
    os.close(ready_write)
    os.read(ready_read, 1)
    os.close(ready_read)
    return process


def cpu_model():
    try:
        with open("/proc/cpuinfo") as info:
            for line in info:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return "unknown processor"


def draw_chart(rows, path, machine):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    import matplotlib.ticker

    shown = [row for row in rows if row.ratio() is not None and row.goal is not None and
             row.goal[0] == "ratio"]
    absolute = [row for row in rows if row.goal is not None and row.goal[0] == "below" and
                not isinstance(row.figure, NotMeasured)]
    height = 1.2 + 0.32 * (len(shown) + len(absolute))
    figure, (top, bottom) = plt.subplots(2, 1, figsize=(11, max(height, 4)),
                                         gridspec_kw={"height_ratios": [max(len(shown), 1),
                                                                        max(len(absolute), 1)]})
    labels = ["%s: %s" % (row.group, row.name) for row in shown]
    values = [row.ratio() for row in shown]
    colours = ["#2e7d32" if row.met() else "#c62828" for row in shown]
    top.barh(range(len(shown)), values, color=colours)
    for index, row in enumerate(shown):
        top.plot([row.goal[1]] * 2, [index - 0.4, index + 0.4], color="black", linewidth=1.5)
    top.axvline(1.0, color="grey", linewidth=0.8, linestyle=":")
    top.set_yticks(range(len(shown)))
    top.set_yticklabels(labels, fontsize=7)
    top.invert_yaxis()
    top.set_xscale("log")
    top.xaxis.set_major_formatter(matplotlib.ticker.FormatStrFormatter("%g"))
    top.xaxis.set_minor_formatter(matplotlib.ticker.NullFormatter())
    top.set_xlabel("figure / reference (log scale; black mark: goal; green: met, red: not met)")
    top.set_title("Tarvolen benchmarks, %s" % machine, fontsize=9)
    labels = ["%s: %s" % (row.group, row.name) for row in absolute]
    values = [row.figure / row.goal[1] for row in absolute]
    colours = ["#2e7d32" if row.met() else "#c62828" for row in absolute]
    bottom.barh(range(len(absolute)), values, color=colours)
    bottom.axvline(1.0, color="black", linewidth=1.5)
    bottom.set_yticks(range(len(absolute)))
    bottom.set_yticklabels(labels, fontsize=7)
    bottom.invert_yaxis()
    bottom.set_xlabel("figure / absolute limit (line: the limit)")
    figure.tight_layout()
    figure.savefig(path, dpi=110)


def main():
    parser = argparse.ArgumentParser(prog="scripts/bench")
    parser.add_argument("--quick", action="store_true")
    parser.add_argument("--reps", type=int)
    parser.add_argument("--warmup", type=int)
    parser.add_argument("--sizes", help="download sizes in MiB, comma separated")
    parser.add_argument("--files", type=int, help="number of 4 KiB files")
    parser.add_argument("--idle-seconds", type=int)
    parser.add_argument("--processes", help="process counts of the machine identifier")
    parser.add_argument("--only", help="groups to run, comma separated: downloads, wine, devsite, "
                                       "report, machine, size, login, game, rounds, core")
    parser.add_argument("--port", type=int, default=int(os.environ.get("TARVOLEN_BENCH_PORT",
                                                                       18931)))
    parser.add_argument("--display", default=":61")
    parser.add_argument("--rounds", type=int, help="rounds in and out of the game (30)")
    options = parser.parse_args()
    quick = options.quick
    options.reps = options.reps or (2 if quick else 5)
    # The windows' figures spread most (the engine's own processes start
    # with them), so their rows take at least 7 pairs in a full run.
    options.gui_reps = options.reps if quick else max(options.reps, 7)
    options.warmup = options.warmup if options.warmup is not None else 1
    options.sizes = [int(s) for s in (options.sizes or ("1,256" if quick else "1,256,1024"))
                     .split(",")]
    options.wine_sizes = [1] if quick else [1, 64]
    options.files = options.files or (100 if quick else 1000)
    options.file_reps = 1 if quick else 3
    # One clock tick is 10 ms: over 60 s that is 0.017 % of a core, small
    # against the figures; a full run never measures idle CPU over less.
    options.idle_seconds = options.idle_seconds or (5 if quick else 60)
    if not quick:
        options.idle_seconds = max(options.idle_seconds, 60)
    options.process_counts = [int(s) for s in (options.processes or
                                               ("200,1000" if quick else "200,3000")).split(",")]
    options.devsite_size = 64 if quick else 256
    options.settle = 2 if quick else 5
    options.rounds = options.rounds or (10 if quick else 30)
    options.core_min_time = "0.05" if quick else "0.5"
    groups = set((options.only or
                  "downloads,wine,devsite,report,machine,size,login,game,rounds,core").split(","))

    previous = {}
    previous_path = os.path.join(TOP, "build", "bench", "report.json")
    if os.path.exists(previous_path):
        with open(previous_path) as old:
            previous = json.load(old)
    bench = Bench(options)
    bench.load_at_start = os.getloadavg()
    try:
        files = bench.start_site()
        if groups & {"login", "game", "rounds", "report"}:
            bench.start_display()
        if "downloads" in groups:
            bench.bench_downloads(files)
        if "wine" in groups:
            bench.bench_wine_downloads(files)
        if "devsite" in groups:
            bench.bench_devsite(files)
        if "report" in groups:
            bench.bench_report_mode()
        if "machine" in groups:
            bench.bench_machine_info()
        if "size" in groups:
            bench.bench_sizes(previous)
        if "login" in groups:
            bench.bench_login()
        if "game" in groups:
            bench.bench_game()
        if "rounds" in groups:
            bench.bench_rounds()
        if "core" in groups:
            bench.bench_core(previous)
        bench.write_report(bool(previous))
    finally:
        bench.cleanup()


if __name__ == "__main__":
    main()
