#!/usr/bin/env python3
"""Fails when the build, a test, the demo, the package or CI calls a program that no package of
scripts/install-deps.sh brings.

The programs are found where they are named: CMake's find_program, the command words of the
shell scripts (and the Makefile's recipes), `command -v NAME` probes for optional tools, and the
commands that the C++ tests hand to the shell. Each is looked up on this machine's PATH and its
package asked of dpkg (`dpkg -S`); that package must be one of the list, something one of them
pulls in, or part of Debian's essential base, which every machine has. A program that is not on
this machine at all is reported too: nothing in the list brought it. The benchmarks are left out:
they install the peers they compare against themselves.

Usage: scripts/check-deps.py [REPO]   (prints each program with its package; exit 1 on a gap)
"""
import os
import re
import shutil
import subprocess
import sys

REPO = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
SCANNED = (".ci/", "Makefile", "cmake/", "scripts/", "tests/", "examples/", "apps/", "lib/", "gui/", "fuzz/",
           "desktop/", "CMakeLists.txt")

# The standard PATH of a Debian machine: a program only elsewhere (/usr/local, a home folder) was
# not installed by a package.
SYSTEM_PATH = "/usr/sbin:/usr/bin:/sbin:/bin"
SHELL_WORDS = {
    "if", "then", "else", "elif", "fi", "for", "while", "until", "do", "done", "case", "esac", "in",
    "function", "select", "time", "!", "{", "}", "[[", "]]", "return", "local", "export", "declare",
    "readonly", "set", "shift", "trap", "exit", "cd", "echo", "printf", "read", "mapfile", "source", ".",
    "eval", "exec", "wait", "kill", "true", "false", "test", "[", "break", "continue", "unset", "type",
    "command", "builtin", "ulimit", "umask", "pushd", "popd", "let", "shopt", "getopts", "hash", "jobs",
}
# Words after which the next word is itself a command.
PREFIXES = {"sudo", "exec", "time", "timeout", "env", "nice", "xargs", "command", "!", "then", "do", "else"}


def tracked_files():
    out = subprocess.run(["git", "-C", REPO, "ls-files"], capture_output=True, text=True, check=True).stdout
    return [f for f in out.splitlines() if f.startswith(SCANNED) and os.path.isfile(os.path.join(REPO, f))]


def listed_packages():
    text = open(os.path.join(REPO, "scripts/install-deps.sh")).read()
    body = re.search(r"^packages=\((.*?)^\)", text, re.S | re.M).group(1)
    return {w for line in body.splitlines() for w in line.split("#")[0].split()}


def installed_packages():
    """name -> (essential or required, names it depends on or provides)."""
    out = subprocess.run(["dpkg-query", "-W", "-f", "${Package}\t${Essential}\t${Priority}\t${Depends}, "
                          "${Pre-Depends}\t${Provides}\t${db:Status-Abbrev}\n"],
                         capture_output=True, text=True, check=True).stdout
    packages, providers = {}, {}
    for line in out.splitlines():
        name, essential, priority, depends, provides, status = line.split("\t")
        if not status.startswith("ii"):
            continue
        wanted = set()
        for alternative in depends.split(","):
            wanted.update(re.sub(r"\(.*?\)|:\S+", "", a).strip() for a in alternative.split("|"))
        packages[name] = (essential == "yes" or priority == "required", wanted - {""})
        for p in provides.split(","):
            p = re.sub(r"\(.*?\)", "", p).strip()
            if p:
                providers.setdefault(p, set()).add(name)
    return packages, providers


def closure(roots, packages, providers):
    seen, todo = set(), list(roots)
    while todo:
        name = todo.pop()
        if name in seen:
            continue
        seen.add(name)
        for dep in (packages[name][1] if name in packages else ()):
            todo.extend({dep} | providers.get(dep, set()))
    return seen


def owning_package(path):
    """The package that ships path, following links (alternatives) until dpkg knows one."""
    for _ in range(8):
        # /bin is /usr/bin merged: a package may ship either spelling.
        for spelling in (path, path[4:] if path.startswith("/usr/") else "/usr" + path):
            owner = subprocess.run(["dpkg", "-S", spelling], capture_output=True, text=True)
            if owner.returncode == 0:
                return owner.stdout.split(":")[0].split(",")[0].strip()
        if not os.path.islink(path):
            return None
        path = os.path.join(os.path.dirname(path), os.readlink(path))
    return None


def alternatives(name):
    """The programs that the alternatives system may point name at."""
    out = subprocess.run(["update-alternatives", "--list", name], capture_output=True, text=True)
    return out.stdout.split() if out.returncode == 0 else []


def strip_heredocs(lines):
    """The lines of a shell script without the bodies of its here-documents."""
    kept, end = [], None
    for line in lines:
        if end is not None:
            if line.strip() == end:
                end = None
            continue
        m = re.search(r"<<-?\s*['\"]?(\w+)['\"]?", line)
        if m and "<<<" not in line:
            end = m.group(1)
        kept.append(line)
    return kept


def without_quotes_and_comments(text):
    """The script with comments dropped and every quoted string made one word, keeping only the
    command substitutions inside double quotes (they run commands too)."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if c == "\\":
            out.append(" ")
            i += 2
        elif c == "'":
            i = text.find("'", i + 1) % (n + 1) + 1
            out.append(" ARG ")
        elif c == '"':
            j, depth, inner = i + 1, 0, []
            while j < n and (text[j] != '"' or depth > 0):
                if text.startswith("$(", j):
                    depth += 1
                    inner.append("; ")
                    j += 2
                    continue
                if text[j] == ")" and depth > 0:
                    depth -= 1
                    inner.append(" ;")
                elif depth > 0:
                    inner.append(text[j])
                j += 1 + (text[j] == "\\")
            out.append(" ARG " + "".join(inner))
            i = j + 1
        elif c == "#" and (i == 0 or text[i - 1] in " \t\n;"):
            i = text.find("\n", i) % (n + 1)
        else:
            out.append(c)
            i += 1
    return "".join(out)


def shell_commands(text):
    """Command words of a shell script: the first word of each simple command."""
    names = set(re.findall(r"command -v\s+\"?([A-Za-z0-9_.+-]+)", text))
    names |= set(re.findall(r"\b(?:CC|CXX)=([a-z][a-z0-9_.+-]*)", text))  # compilers handed to CMake
    functions = set(re.findall(r"^\s*(?:function\s+)?([A-Za-z_][\w-]*)\s*\(\)", text, re.M))
    text = without_quotes_and_comments("\n".join(strip_heredocs(text.splitlines())))
    text = re.sub(r"\$\(\(.*?\)\)|\(\(.*?\)\)", " ARG ", text, flags=re.S)  # arithmetic
    text = re.sub(r"\w+=\([^)]*\)", " ", text, flags=re.S)  # array values
    for line in text.splitlines():
        for segment in re.split(r"\|\||&&|[|;&`]|\$\(|\(|\)", line):
            words = segment.split()
            while words and (re.match(r"^\w+=", words[0]) or words[0] in PREFIXES or words[0].startswith("-")
                             or re.fullmatch(r"[\d.]+[smh]?", words[0])):
                words.pop(0)
            if words and re.fullmatch(r"[a-z][a-z0-9_.+-]*", words[0]) and words[0] not in SHELL_WORDS:
                names.add(words[0])
    return names - functions


def recipe_commands(text):
    recipes = "\n".join(line[1:] for line in text.splitlines() if line.startswith("\t"))
    return shell_commands(recipes.replace("@", ""))


def cmake_programs(text):
    names = set()
    for args in re.findall(r"find_program\s*\(\s*\w+\s+([^)]*)\)", text):
        words = args.split()
        if words and words[0] == "NAMES":
            words = words[1:]
        for w in words:
            if w.isupper():
                break
            names.add(w)
    return names


def cxx_commands(text):
    """The first word of the command lines that C++ tests hand to the shell."""
    return set(re.findall(r"(?:RunCommand\([^,]*,\s*|std::system\(|=\s*)\"([a-z][a-z0-9_.+-]*) ", text))


def main():
    programs = {}
    for f in tracked_files():
        text = open(os.path.join(REPO, f), errors="replace").read()
        base = os.path.basename(f)
        if f.endswith(".sh") or f == ".ci/run" or text.startswith("#!/usr/bin/env bash"):
            found, loud = shell_commands(text), True
        elif base == "Makefile":
            found, loud = recipe_commands(text), True
        elif base == "CMakeLists.txt" or f.endswith(".cmake"):
            found, loud = cmake_programs(text), True
        elif f.startswith("tests/") and f.endswith(".cpp"):
            found, loud = cxx_commands(text), False
        else:
            continue
        for name in found:
            programs.setdefault(name, [loud, set()])
            programs[name][0] |= loud
            programs[name][1].add(f)

    listed = listed_packages()
    packages, providers = installed_packages()
    brought = closure(listed, packages, providers)
    unlisted = sorted(listed - set(packages))
    gaps = []
    for name in sorted(programs):
        loud, where = programs[name]
        path = shutil.which(name, path=SYSTEM_PATH)
        if path is None:
            if loud and not os.path.exists(os.path.join(REPO, name)):
                gaps.append(f"{name}: not on this machine (called in {', '.join(sorted(where))})")
            continue
        # A name that several packages provide through alternatives (awk) is there when any of
        # them is, whichever one this machine happens to point it at.
        candidates = [owning_package(p) for p in [path] + alternatives(name)]
        good = [c for c in candidates if c in brought or packages.get(c, (False,))[0]]
        package = candidates[0]
        if good:
            print(f"{name}: {good[0]}")
        elif package is None:
            gaps.append(f"{name}: {path} belongs to no Debian package (called in {', '.join(sorted(where))})")
        else:
            gaps.append(f"{name}: package {package} is not brought by install-deps.sh "
                        f"(called in {', '.join(sorted(where))})")
    if unlisted:
        gaps.append("install-deps.sh names packages that are not installed: " + " ".join(unlisted))
    for g in gaps:
        print("MISSING " + g)
    print(f"check-deps: {len(programs)} programs, {len(gaps)} gap(s)")
    return 1 if gaps else 0


if __name__ == "__main__":
    sys.exit(main())
