#!/usr/bin/env python3
"""Plays autopilot matches with the game's own match runner and sums up how they ended.

Each seed is one fresh profile (its own scratch data folder) that plays `--matches N` matches
in a row, so the levels it reaches are the ones a new player meets: the next level after a
win, the same one after a fail or a timeout. The runs go in parallel, one process each.

    python3 tools/balance_run.py --game build/bench/stackarena --seeds 1-100 --matches 3

prints one line per level played and the totals: how many matches ended by a win or a fail,
how many of them within 120 game seconds, and the win share. `--lines FILE` keeps every
match line (prefixed with its seed) for a closer look.
"""

import argparse
import concurrent.futures
import os
import re
import subprocess
import sys
import tempfile

LINE = re.compile(
    r'^match (\d+)\s+level (\d+) "([^"]*)"\s+bots (\d+)\s+(win|fail|timeout)\s+'
    r'knock-outs (\d+)\s+time ([0-9.]+) s\s+hash ([0-9a-f]+)$')


def seed_range(text):
    first, _, last = text.partition('-')
    try:
        lo, hi = int(first), int(last or first)
    except ValueError:
        raise argparse.ArgumentTypeError(f'seeds: expected N or N-M, got {text!r}')
    if lo < 0 or hi < lo:
        raise argparse.ArgumentTypeError(f'seeds: empty or negative range {text!r}')
    return range(lo, hi + 1)


def play(game, seed, args):
    with tempfile.TemporaryDirectory(prefix='balance-') as data:
        cmd = [game, '--headless', '--matches', str(args.matches), '--seed', str(seed),
               '--bots', str(args.bots), '--match-time', str(args.match_time), '--data-dir', data]
        if args.assets:
            cmd += ['--assets', args.assets]
        env = dict(os.environ, SDL_AUDIODRIVER='dummy', SDL_VIDEODRIVER='offscreen')
        run = subprocess.run(cmd, capture_output=True, text=True, env=env)
    if run.returncode != 0:
        raise RuntimeError(f'seed {seed}: {" ".join(cmd)} exited {run.returncode}: '
                           f'{run.stderr.strip().splitlines()[-1:] or ""}')
    matches = []
    for line in run.stdout.splitlines():
        m = LINE.match(line)
        if m:
            matches.append({'seed': seed, 'level': int(m.group(2)), 'name': m.group(3),
                            'result': m.group(5), 'knockouts': int(m.group(6)),
                            'time': float(m.group(7)), 'line': line})
    if len(matches) != args.matches:
        raise RuntimeError(f'seed {seed}: expected {args.matches} match lines, read {len(matches)}')
    return matches


def summary(label, matches, quick):
    n = len(matches)
    if n == 0:
        return f'{label:<18} no matches'
    ended = [m for m in matches if m['result'] != 'timeout']
    wins = sum(1 for m in matches if m['result'] == 'win')
    fails = sum(1 for m in matches if m['result'] == 'fail')
    fast = sum(1 for m in ended if m['time'] <= quick)
    mean = sum(m['time'] for m in ended) / len(ended) if ended else 0.0
    return (f'{label:<18} {n:4d} matches  ended {100.0 * len(ended) / n:5.1f} %  '
            f'within {quick:.0f} s {100.0 * fast / n:5.1f} %  wins {wins:3d} ({100.0 * wins / n:4.1f} %)  '
            f'fails {fails:3d}  timeouts {n - len(ended):3d}  mean end {mean:6.1f} s')


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('--game', required=True, help='the stackarena executable')
    parser.add_argument('--assets', help='asset folder (default: the one the game finds)')
    parser.add_argument('--seeds', type=seed_range, default=seed_range('1-100'))
    parser.add_argument('--matches', type=int, default=3, help='matches per seed (default 3)')
    parser.add_argument('--bots', type=int, default=10)
    parser.add_argument('--match-time', type=float, default=180.0)
    parser.add_argument('--quick', type=float, default=120.0, help='the "ended early" bound in game s')
    parser.add_argument('--jobs', type=int, default=4)
    parser.add_argument('--lines', help='write every match line, prefixed with its seed, here')
    args = parser.parse_args()
    if args.matches < 1:
        parser.error('--matches must be 1 or more')

    results = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        futures = {pool.submit(play, args.game, seed, args): seed for seed in args.seeds}
        for future in concurrent.futures.as_completed(futures):
            try:
                results.extend(future.result())
            except RuntimeError as error:
                sys.exit(f'balance_run: {error}')
    results.sort(key=lambda m: (m['seed'], m['line']))

    if args.lines:
        with open(args.lines, 'w', encoding='utf-8') as out:
            for m in results:
                out.write(f'seed {m["seed"]:4d}  {m["line"]}\n')
    for level in sorted({m['level'] for m in results}):
        played = [m for m in results if m['level'] == level]
        print(summary(f'level {level + 1} {played[0]["name"]}', played, args.quick))
    first = [m for m in results if m['line'].startswith('match 1 ')]
    print(summary('first matches', first, args.quick))
    print(summary('all', results, args.quick))


if __name__ == '__main__':
    main()
