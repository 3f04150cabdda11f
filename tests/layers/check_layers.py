#!/usr/bin/env python3
"""Checks that the sources include only what their library links.

Reads every add_library() and target_link_libraries() of src/*/CMakeLists.txt,
then fails when a source file
  - is listed in no library (or in two),
  - includes a header of a library its own library does not link, directly or
    through the libraries it links,
  - includes a Qt Widgets or WebEngine header while its library does not link
    that Qt module,
or when the includes between the files of src/ run in a circle, or between its
units (a header and its source together: unit A uses unit B when A.h or A.cpp
includes B.h).

--self-test runs the check on a copy of src/ with a planted unit circle and
fails unless the check finds it.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

QT_MODULE_OF_HEADER = [
    (re.compile(r'^QWebEngine'), 'Qt6::WebEngineCore'),
    (re.compile(r'^(QApplication|QWidget|QDialog|QMainWindow|QMenu|QMessageBox|QPushButton|QLabel|QLineEdit|'
                r'QComboBox|QListWidget|QTableWidget|QTreeWidget|QGroupBox|QCheckBox|QRadioButton|QToolButton|'
                r'QAbstractButton|QAbstractItemView|QHeaderView|QLayout|QBoxLayout|QHBoxLayout|QVBoxLayout|'
                r'QGridLayout|QFormLayout|QStyle|QStyleFactory|QStyleOption\w*|QStylePainter|QStyledItemDelegate|'
                r'QScrollBar|QPlainTextEdit|QTextEdit|QProgressBar|QStatusBar|QTabWidget|QSplitter|QFileDialog|'
                r'QInputDialog|QSpinBox|QButtonGroup|QWidgetAction|QAction|QScrollArea|QFrame)$'), 'Qt6::Widgets'),
]


def parse_cmake(path):
    text = re.sub(r'#[^\n]*', '', open(path, encoding='utf-8').read())
    libraries = {}
    links = {}
    for name, body in re.findall(r'add_library\(\s*(\S+)\s+STATIC\s+([^)]*)\)', text):
        libraries[name] = body.split()
    for name, body in re.findall(r'target_link_libraries\(\s*(\S+)\s+([^)]*)\)', text):
        links.setdefault(name, []).extend(w for w in body.split() if w not in ('PUBLIC', 'PRIVATE', 'INTERFACE'))
    return libraries, links


def circles(graph):
    """Each circle a depth-first walk of graph (node -> nodes it uses) meets, as 'a -> b -> a'."""
    state = {}
    stack = []
    found = []

    def walk(node):
        state[node] = 'open'
        stack.append(node)
        for other in graph.get(node, []):
            if state.get(other) == 'open':
                found.append(' -> '.join(stack[stack.index(other):] + [other]))
            elif other not in state:
                walk(other)
        stack.pop()
        state[node] = 'done'

    for node in sorted(graph):
        if node not in state:
            walk(node)
    return found


def main(root):
    src = os.path.join(root, 'src')
    library_of = {}
    links = {}
    problems = []
    for folder in sorted(os.listdir(src)):
        cmake = os.path.join(src, folder, 'CMakeLists.txt')
        if not os.path.isfile(cmake):
            continue
        libraries, folder_links = parse_cmake(cmake)
        links.update(folder_links)
        for library, files in libraries.items():
            for f in files:
                key = folder + '/' + f
                if key in library_of:
                    problems.append(f'{key} is listed in {library_of[key]} and {library}')
                library_of[key] = library

    def reach(library, seen=None):
        seen = set() if seen is None else seen
        for dep in links.get(library, []):
            if dep not in seen:
                seen.add(dep)
                reach(dep, seen)
        return seen

    includes = {}
    for folder in sorted(os.listdir(src)):
        path = os.path.join(src, folder)
        if not os.path.isdir(path):
            continue
        for name in sorted(os.listdir(path)):
            if not name.endswith(('.cpp', '.h')):
                continue
            key = folder + '/' + name
            text = open(os.path.join(path, name), encoding='utf-8').read()
            includes[key] = re.findall(r'^\s*#\s*include\s+"([^"]+)"', text, re.M)
            library = library_of.get(key)
            if library is None:
                if not (folder == 'shell' and name == 'code.cpp'):
                    problems.append(f'{key} is listed in no library')
                continue
            allowed = reach(library)
            for header in includes[key]:
                other = library_of.get(header)
                if other is None:
                    if '/' in header:
                        problems.append(f'{key} includes {header}, which no library lists')
                    continue
                if other != library and other not in allowed:
                    problems.append(f'{key} ({library}) includes {header} ({other}), which {library} does not link')
            for qt_header in re.findall(r'^\s*#\s*include\s+<(Q\w+)>', text, re.M):
                for pattern, module in QT_MODULE_OF_HEADER:
                    if pattern.match(qt_header) and module not in allowed:
                        problems.append(f'{key} ({library}) includes <{qt_header}> without linking {module}')

    # Circles between files, then between units (a header and its source together).
    problems.extend('include circle: ' + c for c in circles(
        {node: [h for h in headers if h in includes] for node, headers in includes.items()}))

    def unit_of(key):
        return os.path.splitext(key)[0]

    uses = {}
    for key, headers in includes.items():
        unit = unit_of(key)
        used = uses.setdefault(unit, set())
        for header in headers:
            if header in includes and unit_of(header) != unit:
                used.add(unit_of(header))
    problems.extend('unit circle: ' + c for c in circles({u: sorted(used) for u, used in uses.items()}))

    for p in problems:
        print(p)
    print(f'{len(library_of)} files in {len(set(library_of.values()))} libraries, {len(problems)} problems')
    return 1 if problems else 0


def self_test(root):
    """Plants two units in core that use each other through their sources only."""
    with tempfile.TemporaryDirectory() as tmp:
        shutil.copytree(os.path.join(root, 'src'), os.path.join(tmp, 'src'))
        core = os.path.join(tmp, 'src', 'core')
        for name, other in (('PlantA', 'PlantB'), ('PlantB', 'PlantA')):
            open(os.path.join(core, name + '.h'), 'w').write('#pragma once\n')
            open(os.path.join(core, name + '.cpp'), 'w').write(
                f'#include "core/{name}.h"\n#include "core/{other}.h"\n')
        with open(os.path.join(core, 'CMakeLists.txt'), 'a') as cmake:
            cmake.write('add_library(coder_plant STATIC PlantA.cpp PlantA.h PlantB.cpp PlantB.h)\n'
                        'target_link_libraries(coder_plant PUBLIC coder_core)\n')
        run = subprocess.run([sys.executable, os.path.abspath(__file__), tmp], capture_output=True, text=True)
    print(run.stdout, end='')
    if run.returncode == 0 or 'unit circle: core/PlantA -> core/PlantB -> core/PlantA' not in run.stdout:
        print('self-test: the planted unit circle core/PlantA <-> core/PlantB was not found')
        return 1
    print('self-test: the planted unit circle was found')
    return 0


if __name__ == '__main__':
    args = sys.argv[1:]
    if args[:1] == ['--self-test']:
        sys.exit(self_test(args[1] if len(args) > 1 else os.path.join(os.path.dirname(__file__), '..', '..')))
    sys.exit(main(args[0] if args else os.path.join(os.path.dirname(__file__), '..', '..')))
