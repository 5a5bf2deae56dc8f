#!/usr/bin/env python3
"""Fails when two source folders include each other, directly or round a loop.

A folder is the directory of a source file under src/ (src/platform/core, src/world, ...);
an edge A -> B is an #include "B/..." in a file of A. Usage: folder_graph.py [SRC] [--print]
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def folder_graph(src):
    folders = set()
    for root, _dirs, names in os.walk(src):
        if any(n.endswith(('.h', '.cpp')) for n in names):
            folders.add(os.path.relpath(root, src))
    edges = {f: {} for f in folders}
    for f in folders:
        for name in os.listdir(os.path.join(src, f)):
            if not name.endswith(('.h', '.cpp')):
                continue
            with open(os.path.join(src, f, name), encoding='utf-8') as fh:
                for inc in INCLUDE.findall(fh.read()):
                    target = os.path.dirname(inc)
                    if target in folders and target != f:
                        edges[f].setdefault(target, f'{f}/{name}: {inc}')
    return edges


def find_cycle(edges):
    state = {}
    stack = []

    def visit(f):
        state[f] = 'open'
        stack.append(f)
        for g in sorted(edges[f]):
            if state.get(g) == 'open':
                return stack[stack.index(g):] + [g]
            if g not in state:
                found = visit(g)
                if found:
                    return found
        stack.pop()
        state[f] = 'done'
        return None

    for f in sorted(edges):
        if f not in state:
            found = visit(f)
            if found:
                return found
    return None


def main():
    args = [a for a in sys.argv[1:] if not a.startswith('--')]
    src = args[0] if args else os.path.join(os.path.dirname(__file__), '..', 'src')
    edges = folder_graph(src)
    if '--print' in sys.argv:
        for f in sorted(edges):
            print(f, '->', ' '.join(sorted(edges[f])) or '-')
    cycle = find_cycle(edges)
    if cycle:
        print('folder cycle: ' + ' -> '.join(cycle), file=sys.stderr)
        for a, b in zip(cycle, cycle[1:]):
            print('  ' + edges[a][b], file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
