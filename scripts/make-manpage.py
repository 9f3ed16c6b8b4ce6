#!/usr/bin/env python3
"""Writes the manual page zavdepot(1) and the bash completion from the texts the command line's --help
prints, so both follow the one command table.

    make-manpage.py ZAVDEPOT [OUT]               write the page (to standard output without OUT)
    make-manpage.py ZAVDEPOT --check PAGE        exit 1 (and show the difference) when PAGE is not what the
                                                 help texts give, so the page and --help never drift apart
    make-manpage.py ZAVDEPOT --completion OUT    write the bash completion script

The command table, every command's description, usage, arguments and options come from --help of the
program and of each command (nested commands included); only the sections around them are written here.
"""
import difflib
import re
import subprocess
import sys
import tempfile

COLUMN = re.compile(r"^  (\S.*?)(?:\s{2,}(.*))?$")


def help_text(binary, words):
    out = subprocess.run([binary, *words, "--help"], capture_output=True, text=True, check=True,
                         env={"PATH": "/usr/bin:/bin", "LC_ALL": "C"})
    return out.stdout


def parse(text):
    """Splits a help text into its description, usage line and sections of (term, text) rows."""
    lines = text.rstrip("\n").split("\n")
    description, usage, sections, current = [], "", {}, None
    for line in lines:
        if line.startswith("Usage: "):
            usage = line[len("Usage: "):]
        elif line.endswith(":") and not line.startswith(" "):
            current = line[:-1]
            sections[current] = []
        elif current is None:
            if line:
                description.append(line)
        elif line.strip():
            if not line.startswith("    "):
                # A row: the term in the first 30 columns, its text after them (or after two spaces).
                if len(line) > 30 and line[29] == " " and line[30] != " ":
                    sections[current].append([line[2:29].strip(), line[30:].strip()])
                else:
                    m = COLUMN.match(line)
                    sections[current].append([m.group(1), m.group(2) or ""])
            elif sections[current]:  # a description carried on to the next line
                sections[current][-1][1] = (sections[current][-1][1] + " " + line.strip()).strip()
    return " ".join(description), usage, sections


def esc(text):
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\\&" + text if text.startswith((".", "'")) else text


def rows(section):
    out = []
    for term, text in section:
        if term.startswith("-h,--help"):
            continue
        out += [".TP", "\\fB" + esc(term) + "\\fR", esc(text)]
    return out


def commands(binary, words, sections):
    out = []
    for name, _ in sections.get("Subcommands", []):
        path = words + [name]
        description, usage, subsections = parse(help_text(binary, path))
        out += [".SS " + esc(" ".join(path)), esc(description), ".PP", "\\fIUsage:\\fR " + esc(usage)]
        for title in ("Positionals", "Options"):
            body = rows(subsections.get(title, []))
            if body:
                out += [".PP", title.replace("Positionals", "Arguments") + ":", ".RS"] + body + [".RE"]
        out += commands(binary, path, subsections)
    return out


def page(binary):
    description, usage, sections = parse(help_text(binary, []))
    version = re.search(r"\d+\.\d+\.\d+", description).group(0)
    out = [
        '.TH ZAVDEPOT 1 "" "ZavDepot ' + version + '" "User Commands"',
        ".SH NAME",
        "zavdepot \\- route and reading conversions for handheld meter reading",
        ".SH SYNOPSIS",
        ".B zavdepot",
        "[\\fB\\-\\-home\\fR \\fIDIR\\fR] [\\fB\\-\\-yes\\fR | \\fB\\-\\-no\\fR] [\\fICOMMAND\\fR [\\fIOPTIONS\\fR]]",
        ".SH DESCRIPTION",
        esc(description),
        ".PP",
        "The office side of handheld meter reading: route files exported by a billing system become route",
        "databases for the handheld units, and the readings databases the units bring back become the",
        "host's upload, orphan and re\\-read files and reports. Every conversion reports line by line in a",
        "run log, which the command line writes to standard output; messages and the progress bar go to",
        "standard error.",
        ".PP",
        "Without a command the desktop application starts (the word \\fBNOGATE\\fR skips its login gate).",
        ".SH OPTIONS",
    ] + rows(sections.get("Options", [])) + [
        ".PP",
        "\\fB\\-\\-home\\fR, \\fB\\-\\-yes\\fR and \\fB\\-\\-no\\fR may stand before or after the command;",
        "\\fB\\-\\-help\\fR works on every command. Without \\fB\\-\\-yes\\fR or \\fB\\-\\-no\\fR a terminal is",
        "asked, and without a terminal the answer is No and the question is logged.",
        ".SH COMMANDS",
    ] + commands(binary, [], sections) + [
        ".SH FILES",
        ".TP",
        "\\fIHOME\\fR/registry.sqlite3",
        "The settings store (exchange settings, advanced handheld options, the run history's retention).",
        ".TP",
        "\\fIHOME\\fR/*.zcm, *.zrm, *.zom",
        "Conversion maps: route and re\\-read, reading, orphan.",
        ".TP",
        "\\fIHOME\\fR/hotsync/\\fIUNIT\\fR/Install/",
        "Files scheduled for the unit's next HotSync.",
        ".TP",
        "\\fI$XDG_STATE_HOME\\fR/zavdepot/\\fIYYYY\\-MM\\-DD\\fR.log (\\fI~/.local/state/zavdepot/\\fR)",
        "The run history: the run log of every conversion, install and distribution load of the day, from",
        "the desktop and the command line, each under a header line with the time, the command, the home",
        "folder and the result. Days older than 90 are removed; \\fBzavdepot registry set History KeepDays",
        "\\fIDAYS\\fR sets another number (0 keeps no history). A history that cannot be written is said",
        "once in the run log and never fails a run.",
        ".TP",
        "\\fI$XDG_CONFIG_HOME\\fR/Halvary, Inc./Marquand.conf (\\fI~/.config/Halvary, Inc./Marquand.conf\\fR)",
        "The desktop's per\\-user configuration: window positions, the file last viewed, the reports chosen",
        "last.",
        ".TP",
        "/usr/share/doc/zavdepot/guide.md",
        "The user guide, which the desktop shows with Help > Usage (F1).",
        ".TP",
        "/usr/share/doc/zavdepot/examples/demo\\-home/",
        "A demo office with maps, route files and a readings database.",
        ".SH ENVIRONMENT",
        ".TP",
        ".B ZAVDEPOT_HOME",
        "The home folder when \\fB\\-\\-home\\fR is not given; otherwise",
        "\\fI$XDG_DATA_HOME/zavdepot\\fR (\\fI~/.local/share/zavdepot\\fR).",
        ".TP",
        ".B XDG_STATE_HOME",
        "Where the run history is kept (\\fI~/.local/state\\fR when unset).",
        ".TP",
        ".BR LC_ALL \", \" LC_CTYPE \", \" LANG",
        "The terminal's character set. The program keeps its texts in Windows\\-1252: texts typed on the",
        "command line are converted from the terminal's character set (a character Windows\\-1252 cannot",
        "hold is refused), and texts printed by \\fBview\\fR, \\fBsummary\\fR, \\fBmap show\\fR and",
        "\\fBadvanced show\\fR are converted to it. The C locale is taken as UTF\\-8.",
        ".SH EXIT STATUS",
        "0 when the run succeeded, 1 when it did not (bad input gets a message, never a crash), 2 for a",
        "usage error.",
        ".SH EXAMPLES",
        "Try the demo office:",
        ".PP",
        ".nf",
        ".RS",
        "cp \\-R /usr/share/doc/zavdepot/examples/demo\\-home ~/demo",
        "cd ~/demo",
        "export ZAVDEPOT_HOME=~/demo",
        ".RE",
        ".fi",
        ".PP",
        "Routes out in the morning: convert the host's route file and schedule the database for a unit:",
        ".PP",
        ".nf",
        ".RS",
        "zavdepot route \\-\\-source routes/route\\-0412.txt \\-\\-destination RouteZAV.pdb",
        "zavdepot view RouteZAV.pdb | head",
        "zavdepot units add \"Unit 7\"",
        "zavdepot install \"Unit 7\" RouteZAV.pdb",
        ".RE",
        ".fi",
        ".PP",
        "Readings in after the unit's HotSync: the upload, orphan and re\\-read files, then how the day went",
        "and the exceptions, printed without a file in between:",
        ".PP",
        ".nf",
        ".RS",
        "zavdepot \\-\\-yes readings \\-\\-source ReadingZAV.pdb",
        "zavdepot summary ReadingZAV.pdb",
        "zavdepot report exception ReadingZAV.pdb \\-\\-pdf \\- \\-\\-title \"\\(:Ubersicht\" | lp",
        ".RE",
        ".fi",
        ".PP",
        "In a script, stop at the first run that did not complete, and see what today's runs logged:",
        ".PP",
        ".nf",
        ".RS",
        "zavdepot \\-\\-no route || exit 1",
        "less ~/.local/state/zavdepot/$(date +%F).log",
        ".RE",
        ".fi",
        ".PP",
        "Carry the whole setup to another office:",
        ".PP",
        ".nf",
        ".RS",
        "zavdepot dist write office.dst",
        "zavdepot \\-\\-home /srv/branch dist load office.dst",
        ".RE",
        ".fi",
        ".SH SEE ALSO",
        ".BR lp (1),",
        ".BR locale (7)",
        ".PP",
        "The user guide, /usr/share/doc/zavdepot/guide.md (Help > Usage in the desktop application).",
    ]
    return "\n".join(out) + "\n"


def table(binary, words=None):
    """The command tree: {path: (subcommands, options, value options, positionals, choices)}."""
    words = words or []
    _, _, sections = parse(help_text(binary, words))
    options, value_options, choices = [], [], {}
    for term, _ in sections.get("Options", []):
        parts = term.split()
        names = parts[0].split(",")
        options += names
        if len(parts) > 1 and parts[1] not in ("Excludes:", "Needs:"):
            value_options += names
            m = re.search(r"\{(.*)\}", parts[1])
            if m:
                for name in names:
                    choices[name] = m.group(1).split(",")
    positionals = []
    for term, _ in sections.get("Positionals", []):
        parts = term.split()
        positionals.append(parts[0])
        m = re.search(r"\{(.*)\}", parts[1]) if len(parts) > 1 else None
        if m:
            choices[parts[0]] = m.group(1).split(",")
    subs = [name for name, _ in sections.get("Subcommands", [])]
    tree = {" ".join(words): (subs, options, value_options, positionals, choices)}
    for name in subs:
        tree.update(table(binary, words + [name]))
    return tree


# What the values of some options and arguments are, beyond the files every other one completes.
# Map names: route and re-read maps for route and reread, reading maps for readings.
VALUE_KINDS = {
    "--home": "folder",
    "route --map": "map:zcm", "reread --map": "map:zcm", "readings --map": "map:zrm",
    "map show NAME.EXT": "mapfile",
    "install UNIT": "unit",
    "units add NAME": "none", "registry get SECTION": "none", "registry get NAME": "none",
    "registry set SECTION": "none", "registry set NAME": "none", "registry set VALUE": "none",
    "registry delete SECTION": "none", "registry delete NAME": "none", "settings set NAME": "setting",
    "settings set VALUE": "none", "route --prompt": "none", "reread --prompt": "none", "report --title": "none",
}

COMPLETION_FUNCTIONS = r"""
# The home folder a command line names: --home, else $ZAVDEPOT_HOME, else the default.
_zavdepot_home() {
    local i home=""
    for ((i = 1; i < ${#COMP_WORDS[@]} - 1; i++)); do
        [[ ${COMP_WORDS[i]} == --home ]] && home=${COMP_WORDS[i + 1]}
    done
    home=${home//\\/}
    [[ $home == \~/* ]] && home=$HOME/${home#\~/}
    if [[ -n $home ]]; then
        printf '%s\n' "$home"
    elif [[ -n $ZAVDEPOT_HOME ]]; then
        printf '%s\n' "$ZAVDEPOT_HOME"
    else
        printf '%s\n' "${XDG_DATA_HOME:-$HOME/.local/share}/zavdepot"
    fi
}

# Adds to COMPREPLY each name that starts with the word being completed (its backslashes and opening
# quote aside).
_zavdepot_add() {
    local typed=${cur//\\/} name
    typed=${typed#[\"\']}
    for name in "$@"; do
        [[ $name == "$typed"* ]] && COMPREPLY+=("$name")  # quoted by bash (-o filenames)
    done
}

# The values of one kind: map names, map files, units, settings, folders, files, or none.
_zavdepot_values() {
    local kind=$1 home f names=()
    home=$(_zavdepot_home)
    case $kind in
    map:*)
        for f in "$home"/*."${kind#map:}"; do [[ -f $f ]] && f=${f##*/} && names+=("${f%.*}"); done
        _zavdepot_add "${names[@]}" ;;
    mapfile)
        for f in "$home"/*.zcm "$home"/*.zrm "$home"/*.zom; do [[ -f $f ]] && names+=("${f##*/}"); done
        _zavdepot_add "${names[@]}" ;;
    unit)
        for f in "$home"/hotsync/*/; do [[ -d $f ]] && f=${f%/} && names+=("${f##*/}"); done
        _zavdepot_add "${names[@]}" ;;
    setting) _zavdepot_add "${_zavdepot_settings[@]}" ;;
    folder) COMPREPLY+=($(compgen -d -- "$cur")) ;;
    file) COMPREPLY+=($(compgen -f -- "$cur")) ;;
    esac
}

_zavdepot() {
    local cur=${COMP_WORDS[COMP_CWORD]} path=zavdepot i w npos=0 value_of=""
    COMPREPLY=()
    for ((i = 1; i < COMP_CWORD; i++)); do
        w=${COMP_WORDS[i]}
        if [[ -n $value_of ]]; then
            value_of=""
        elif [[ $w == -* ]]; then
            [[ " ${_zavdepot_valopts[$path]} " == *" $w "* ]] && value_of=$w
        elif [[ " ${_zavdepot_subs[$path]} " == *" $w "* ]]; then
            path="$path $w"
            npos=0
        else
            npos=$((npos + 1))
        fi
    done
    if [[ -n $value_of ]]; then
        _zavdepot_value "$path" "$value_of"
    elif [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "${_zavdepot_opts[$path]}" -- "$cur"))
    else
        COMPREPLY=($(compgen -W "${_zavdepot_subs[$path]}" -- "$cur"))
        local positionals=(${_zavdepot_pos[$path]})
        if ((npos < ${#positionals[@]})); then
            _zavdepot_value "$path" "${positionals[npos]}"
        fi
    fi
}

# Completes the value of an option or argument: its choices, else its kind of value, else files.
_zavdepot_value() {
    local key="$1 $2" kind
    if [[ -n ${_zavdepot_choices[$key]} ]]; then
        COMPREPLY+=($(compgen -W "${_zavdepot_choices[$key]}" -- "$cur"))
        return
    fi
    kind=${_zavdepot_kinds[$key]:-${_zavdepot_kinds[$2]:-file}}
    _zavdepot_values "$kind"
}

complete -o filenames -F _zavdepot zavdepot
"""


def completion(binary):
    tree = table(binary)
    # --home, --yes and --no may stand anywhere (help and version are the program's own).
    global_options = [o for o in tree[""][1] if o not in ("-h", "--help", "-V", "--version")]
    global_values = [o for o in tree[""][2] if o in global_options]
    out = ["# bash completion for zavdepot: commands, options, map names of the home folder and unit names.",
           "# Written by scripts/make-manpage.py from the command line's --help texts; do not edit.",
           "declare -gA _zavdepot_subs=() _zavdepot_opts=() _zavdepot_valopts=() _zavdepot_pos=()",
           "declare -gA _zavdepot_choices=() _zavdepot_kinds=()"]
    q = lambda text: "'" + text.replace("'", "'\\''") + "'"
    for words, (subs, options, value_options, positionals, choices) in tree.items():
        path = ("zavdepot " + words).strip()  # bash takes no empty key
        opts = options + [o for o in global_options if o not in options]
        values = value_options + [o for o in global_values if o not in value_options]
        out.append(f"_zavdepot_subs[{q(path)}]={q(' '.join(subs))}")
        out.append(f"_zavdepot_opts[{q(path)}]={q(' '.join(opts))}")
        out.append(f"_zavdepot_valopts[{q(path)}]={q(' '.join(values))}")
        out.append(f"_zavdepot_pos[{q(path)}]={q(' '.join(positionals))}")
        for name, values_of in choices.items():
            out.append(f"_zavdepot_choices[{q(path + ' ' + name)}]={q(' '.join(values_of))}")
    for key, kind in VALUE_KINDS.items():  # an option of any command (--home) has no command before it
        out.append(f"_zavdepot_kinds[{q(key if ' ' not in key else 'zavdepot ' + key)}]={q(kind)}")
    with tempfile.TemporaryDirectory() as home:  # the setting names, as `settings` lists them
        listed = subprocess.run([binary, "--home", home, "settings"], capture_output=True, text=True, check=True)
    names = [line.split("=", 1)[0] for line in listed.stdout.splitlines() if "=" in line]
    out.append("_zavdepot_settings=(" + " ".join(names) + ")")
    return "\n".join(out) + "\n" + COMPLETION_FUNCTIONS


def main(argv):
    if len(argv) < 2:
        sys.exit(__doc__)
    if len(argv) == 4 and argv[2] == "--completion":
        with open(argv[3], "w", encoding="utf-8") as f:
            f.write(completion(argv[1]))
        return 0
    text = page(argv[1])
    if len(argv) == 4 and argv[2] == "--check":
        with open(argv[3], encoding="utf-8") as f:
            stored = f.read()
        if stored != text:
            sys.stdout.writelines(difflib.unified_diff(stored.splitlines(True), text.splitlines(True),
                                                       argv[3], "from --help"))
            print("The manual page differs from the help texts: run scripts/make-manpage.py "
                  "build/src/zavdepot " + argv[3])
            return 1
        return 0
    if len(argv) == 3:
        with open(argv[2], "w", encoding="utf-8") as f:
            f.write(text)
    else:
        sys.stdout.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
