#!/usr/bin/env python3
"""Plays Falconte against Fairy-Max in the real xboard GUI, headless under Xvfb, and checks that
every game ended normally: no forfeit, no loss on time, no false claim, no engine crash, every
Falconte move announced in a form xboard reads, thinking output in the saved PGN.

Usage: xboardMatch.py BUILD_DIR OUT_DIR [GAMES] [--uci]. Exit status 0 when every check passes.
Without --uci Falconte speaks xboard's protocol, 40 moves in 1 minute. With --uci it is a UCI
engine behind polyglot, as xboard loads UCI engines, at 1 minute + 1 second with pondering on;
polyglot's log of the UCI dialogue then gives the engine's own view of its thinking times.
The PGN, xboard's debug log (and polyglot's) and the engine's exit log stay in OUT_DIR."""

import os
import re
import shutil
import subprocess
import sys

XBOARD = shutil.which("xboard") or "/usr/games/xboard"
FAIRYMAX = shutil.which("fairymax") or "/usr/games/fairymax"
SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MATCH_SECONDS = 1500  # two games at 40 moves in 1 minute take well under this
UCI_MATCH_SECONDS = 1800  # two games at 1 minute + 1 second: at most 2 x 2 x (1 + ~2) minutes


def run_match(build_dir, out_dir, games, uci):
    # Laid out as installed: the program with its settings and book in one folder.
    engine_dir = os.path.join(out_dir, "engine")
    program_dir = os.path.join(engine_dir, "bin")
    os.makedirs(program_dir, exist_ok=True)
    for source in (os.path.join(build_dir, "falconte"), os.path.join(build_dir, "Start.obk"),
                   os.path.join(SOURCE_DIR, "docs", "Falconte.cfg")):
        if os.path.exists(source):
            shutil.copy2(source, program_dir)
    # xboard does not notice an engine that dies mid-game, so this wrapper (named after the
    # engine, which names it in the PGN) records how each run ended. It ignores SIGTERM so that
    # it outlives xboard's shutdown signal and sees the exit status.
    exit_log = os.path.join(out_dir, "engine-exit.log")
    wrapper = os.path.join(engine_dir, "falconte")
    with open(wrapper, "w") as f:
        f.write("#!/bin/sh\ntrap '' TERM\n"
                f"echo start >> '{exit_log}'\n"
                f"./bin/falconte {'uci' if uci else 'xboard'}\n"
                f"echo \"exit $?\" >> '{exit_log}'\n")
    os.chmod(wrapper, 0o755)
    for name in ("games.pgn", "xboard.log", "engine-exit.log", "polyglot.log"):
        path = os.path.join(out_dir, name)
        if os.path.exists(path):
            os.remove(path)
    if uci:
        # xboard's own way with a UCI engine: polyglot between them (a flag without a value).
        adapter = ('polyglot -noini -ec "%fcp" -ed "%fd" -log true -lf "'
                   + os.path.join(out_dir, "polyglot.log") + '"')
        first = ["-fcp", "./falconte", "-fd", engine_dir, "-fUCI", "-adapterCommand", adapter]
        clock = ["-tc", "1", "-inc", "1", "-ponder"]
    else:
        first = ["-fcp", "./falconte", "-fd", engine_dir]
        clock = ["-tc", "1", "-mps", "40"]
    command = ["xvfb-run", "-a", XBOARD] + first + [
               "-scp", FAIRYMAX,
               "-mg", str(games)] + clock + [
               "-sgf", os.path.join(out_dir, "games.pgn"),
               "-xexit", "-noGUI", "-autoCallFlag", "true", "-testClaims", "true",
               "-matchPause", "2000", "-saveSettingsOnExit", "false",
               "-debug", "-nameOfDebugFile", os.path.join(out_dir, "xboard.log")]
    # Debian puts the games and polyglot in /usr/games; xboard looks for polyglot on the PATH and
    # waits for ever when it is not there.
    environment = dict(os.environ, PATH=os.environ.get("PATH", "") + ":/usr/games")
    if uci and not shutil.which("polyglot", path=environment["PATH"]):
        return "polyglot is not installed"
    with open(os.path.join(out_dir, "xboard-output.txt"), "w") as out:
        try:
            subprocess.run(command, stdout=out, stderr=subprocess.STDOUT, cwd=out_dir, env=environment,
                           timeout=UCI_MATCH_SECONDS if uci else MATCH_SECONDS, check=False)
        except subprocess.TimeoutExpired:
            return f"xboard did not finish within {UCI_MATCH_SECONDS if uci else MATCH_SECONDS} s"
    return None


def read_games(pgn_text):
    games = []
    for block in re.split(r"\n(?=\[Event )", pgn_text.strip()):
        if not block.strip():
            continue
        tags = dict(re.findall(r'^\[(\w+) "(.*)"\]', block, re.M))
        body = "\n".join(line for line in block.splitlines() if not line.startswith("["))
        games.append((tags, body))
    return games


def moves_with_comments(body):
    """Yields (ply, comment) for every comment that follows a move; ply 1 is white's first."""
    ply = 0
    for token in re.finditer(r"\{([^}]*)\}|(\d+\.(?:\.\.)?)|(\S+)", body):
        comment, number, word = token.groups()
        if comment is not None:
            if ply:
                yield ply, comment.strip()
        elif word and not re.match(r"^(1-0|0-1|1/2-1/2|\*)$", word):
            ply += 1


BAD_REASONS = ("Forfeit", "illegal", "Illegal", "False", "flag fell", "wins on time", "crash")


def check(out_dir, games_wanted):
    problems = []
    figures = []
    pgn_path = os.path.join(out_dir, "games.pgn")
    if not os.path.exists(pgn_path):
        return ["no PGN was saved"], figures
    games = read_games(open(pgn_path, encoding="latin-1").read())
    if len(games) < games_wanted:
        problems.append(f"{len(games)} games saved, {games_wanted} wanted")
    for number, (tags, body) in enumerate(games, 1):
        falconte_white = tags.get("White", "").lower().startswith("falconte")
        result = tags.get("Result", "*")
        reason = re.findall(r"\{([^{}]*)\}\s*(?:1-0|0-1|1/2-1/2|\*)\s*$", body)
        reason = reason[-1] if reason else ""
        figures.append(f"game {number}: {tags.get('White')} - {tags.get('Black')} "
                       f"{result} {{{reason}}}")
        if result == "*":
            problems.append(f"game {number} has no result")
        if any(bad in reason for bad in BAD_REASONS):
            problems.append(f"game {number} ended abnormally: {reason}")
        # Falconte's searched moves carry its thinking as {score/depth time} comments.
        thought = [comment for ply, comment in moves_with_comments(body)
                   if (ply % 2 == 1) == falconte_white
                   and re.match(r"[+-]?\d+\.\d+/\d+", comment)]
        if not thought:
            problems.append(f"game {number}: no Falconte thinking output in the PGN")

    log_path = os.path.join(out_dir, "xboard.log")
    log = open(log_path, encoding="latin-1").read().splitlines() if os.path.exists(log_path) else []
    longest = (0, "")
    least_clock = None
    waiting_since = None
    for line in log:
        m = re.match(r"(\d+) ([<>])first : (.*)$", line)
        if not m:
            continue
        stamp, direction, text = int(m.group(1)), m.group(2), m.group(3)
        if direction == ">":
            t = re.match(r"time (-?\d+)", text)
            if t:
                clock = int(t.group(1))
                least_clock = clock if least_clock is None else min(least_clock, clock)
            # A move goes out bare, or (to polyglot) after "usermove", which xboard logs with
            # the move's own record on the same line.
            elif (text == "go" or re.match(r"^[a-h][1-8][a-h][1-8][qrbn]?$", text)
                  or text.startswith("usermove")):
                waiting_since = stamp
        else:
            if "llegal" in text:
                problems.append(f"engine claimed an illegal move: {text}")
            if re.match(r"^\d+\. \.\.\. \S+", text) or text.startswith("move "):
                if waiting_since is not None:
                    think = stamp - waiting_since
                    if think > longest[0]:
                        longest = (think, text)
                    waiting_since = None
            elif re.match(r"^\d+\. [^.]", text):
                problems.append(f"move in a form xboard does not read: {text}")
    figures.append(f"longest Falconte think: {longest[0] / 1000:.2f} s ({longest[1]})")
    if least_clock is not None:
        figures.append(f"least clock sent to Falconte: {least_clock / 100:.2f} s")

    exit_log = os.path.join(out_dir, "engine-exit.log")
    runs = open(exit_log).read().split() if os.path.exists(exit_log) else []
    if "start" not in runs:
        problems.append("Falconte was never started")
    statuses = [line.split()[-1] for line in open(exit_log) if line.startswith("exit")] \
        if os.path.exists(exit_log) else []
    for status in statuses:
        if status not in ("0", "143"):
            problems.append(f"Falconte ended with status {status}")
    figures.append(f"Falconte runs: {runs.count('start')}, exit statuses seen: {statuses}")
    return problems, figures


def uci_budget(clock_ms, increment_ms, moves_to_go, ponder):
    """Falconte's time budget for a move and the most its doublings can make of it, in seconds,
    as it computes them from a UCI clock (hundredths of a second, whole seconds of increment)."""
    time_left = clock_ms / 10.0
    increment = increment_ms // 1000
    spread = 30 if ponder else 40
    if moves_to_go and moves_to_go < spread:
        budget = int(time_left / (moves_to_go + 1))
    else:
        budget = int(time_left / spread)
    if 600 * increment < time_left:
        budget += 100 * increment
    elif 300 * increment < time_left:
        budget += 50 * increment
    if budget > time_left * 0.5:
        budget = int(time_left * 0.5)
    # The search doubles its time while it is below min(4 budgets, a sixth of the clock).
    ceiling = max(budget, 1)
    while ceiling < min(budget * 4, time_left / 6):
        ceiling *= 2
    return budget / 100.0, ceiling / 100.0


def side_to_move(position_command):
    """'w' or 'b' for the position of a UCI "position" command."""
    words = position_command.split()
    moves = len(words) - words.index("moves") - 1 if "moves" in words else 0
    first = words[3] if len(words) > 3 and words[1] == "fen" else "w"
    return first if moves % 2 == 0 else ("b" if first == "w" else "w")


def check_uci_dialogue(path, problems, figures):
    """Reads polyglot's log of the UCI dialogue: every search ends with a well-formed bestmove,
    and the engine's longest think (from go, or from ponderhit, to bestmove) against its budget."""
    ponder = False
    side = "w"
    # Searches sent and not yet answered, oldest first: [start, go words, counts as a think]. A
    # search stopped on a ponder miss answers after the next go has gone out.
    pending = []
    longest = (0.0, 0.0, 0.0, "")
    searches = ponders = hits = 0
    for line in open(path, encoding="latin-1"):
        m = re.match(r"(\d+\.\d+) (Adapter->Engine|Engine->Adapter): (.*)$", line.rstrip("\n"))
        if not m:
            continue
        stamp, direction, text = float(m.group(1)), m.group(2), m.group(3)
        if direction == "Adapter->Engine":
            if text.startswith("setoption name Ponder value"):
                ponder = text.endswith("true")
            elif text.startswith("position"):
                side = side_to_move(text)
            elif text.startswith("go"):
                words = text.split()
                pending.append([stamp, words, "ponder" not in words])
                searches += 1
                ponders += "ponder" in words
            elif text == "ponderhit" and pending:
                pending[-1] = [stamp, pending[-1][1], True]
                hits += 1
            elif text == "stop" and pending:
                pending[-1][2] = False  # a ponder miss, or the game's end: not a think
        elif text.startswith("bestmove"):
            if not re.match(r"^bestmove ([a-h][1-8][a-h][1-8][qrbn]?|0000)"
                            r"( ponder [a-h][1-8][a-h][1-8][qrbn]?)?$", text):
                problems.append(f"malformed answer: {text}")
            searching = pending.pop(0) if pending else None
            if searching and searching[2] and stamp - searching[0] > longest[0]:
                words = searching[1]

                def value(key):
                    return int(words[words.index(key) + 1]) if key in words else 0
                budget, ceiling = uci_budget(value(side + "time"), value(side + "inc"),
                                             value("movestogo"), ponder)
                longest = (stamp - searching[0], budget, ceiling, text)
    figures.append(f"UCI searches: {searches}, ponder searches: {ponders}, ponderhits: {hits}")
    figures.append(f"longest UCI think: {longest[0]:.2f} s against a budget of {longest[1]:.2f} s "
                   f"(ceiling {longest[2]:.2f} s) ({longest[3]})")
    if ponders == 0:
        problems.append("Falconte never pondered")


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    build_dir, out_dir = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    uci = "--uci" in sys.argv[3:]
    numbers = [word for word in sys.argv[3:] if word != "--uci"]
    games = int(numbers[0]) if numbers else 2
    os.makedirs(out_dir, exist_ok=True)
    failure = run_match(build_dir, out_dir, games, uci)
    problems, figures = check(out_dir, games)
    if failure:
        problems.insert(0, failure)
    for line in figures:
        print(line)
    for line in problems:
        print("FAIL:", line)
    print(f"artefacts in {out_dir}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
