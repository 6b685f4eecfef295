#!/usr/bin/env python3
"""Fails when the modules under a folder include each other in a cycle.

A module is a header with its source (calendar/reading/event_index.h and .cpp); it depends on
every module whose header one of its files includes as "folder/name.h". Each cycle is printed
with the includes that close it. Usage: include_cycles.py SRC_FOLDER
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)\.h"', re.M)


def modules(root):
    found = {}
    for folder, _, files in os.walk(root):
        for name in files:
            if not name.endswith(('.h', '.cpp')):
                continue
            path = os.path.join(folder, name)
            module = os.path.splitext(os.path.relpath(path, root))[0]
            with open(path, encoding='utf-8', errors='replace') as text:
                found.setdefault(module, set()).update(INCLUDE.findall(text.read()))
    return {module: {m for m in uses if m in found and m != module}
            for module, uses in found.items()}


def cycles(graph):
    """The strongly connected components of more than one module (Tarjan, without recursion)."""
    index, low, on_stack, stack, result = {}, {}, set(), [], []
    for start in sorted(graph):
        if start in index:
            continue
        work = [(start, iter(sorted(graph[start])))]
        index[start] = low[start] = len(index)
        stack.append(start)
        on_stack.add(start)
        while work:
            module, edges = work[-1]
            step = next(edges, None)
            if step is not None:
                if step not in index:
                    index[step] = low[step] = len(index)
                    stack.append(step)
                    on_stack.add(step)
                    work.append((step, iter(sorted(graph[step]))))
                elif step in on_stack:
                    low[module] = min(low[module], index[step])
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[module])
            if low[module] == index[module]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == module:
                        break
                if len(component) > 1:
                    result.append(sorted(component))
    return result


def main():
    graph = modules(sys.argv[1])
    found = cycles(graph)
    for component in found:
        print('Modules that include each other:')
        for module in component:
            print(f'  {module} includes {", ".join(sorted(graph[module] & set(component)))}')
    print(f'{len(graph)} modules, {len(found)} cycles')
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main())
